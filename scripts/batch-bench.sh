#!/usr/bin/env bash
# Batch throughput on this machine: the same batch of demo mailboxes run by
# GNU parallel with 1 and with 2 jobs at once, each run from a fresh output
# root; prints the median of the repeats as jobs per hour and MB/s (source
# bytes read per second of wall time), and the CPU seconds the run used
# (the jobs and parallel itself). The load of other work on the machine is
# printed first: wall times depend on it, CPU seconds much less.
#
#   scripts/batch-bench.sh [--mailboxes N] [--mb M] [--repeats R] [--bin DIR] [--work DIR]
set -euo pipefail

mailboxes=20
megabytes=16
repeats=3
bin=
work=
while [ $# -gt 0 ]; do
  case "$1" in
    --mailboxes) mailboxes=$2; shift 2 ;;
    --mb) megabytes=$2; shift 2 ;;
    --repeats) repeats=$2; shift 2 ;;
    --bin) bin=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) echo "batch-bench.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
source "$(dirname "$0")/batch-common.sh"
batch_find_bin
[ -n "$work" ] || work=$(mktemp -d)
mkdir -p "$work"
cd "$work"

batch_make_mailboxes "$mailboxes" 2000 "$megabytes"
bytes=$(du -cb mailboxes/*/mail.nsf | tail -n 1 | cut -f 1)
echo "Batch: $mailboxes mailboxes, $((bytes / 1000000)) MB in all; per-range split into 4 databases each;"
echo "$(nproc) cores, $repeats runs each (median shown); load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for jobs in 1 2; do
  walls=() cpus=()
  TIMEFORMAT='%U %S'
  for run in $(seq 1 "$repeats"); do
    rm -rf "out-$jobs-$run" "jobs-$jobs-$run.jsonl"
    "$bin/tessaro-split" --batch-plan "jobs-$jobs-$run.jsonl" --output-root "out-$jobs-$run" mailboxes \
      --mode per-range --range 2019-01-01..2020-12-31 --range 2021-01-01..2022-12-31 \
      --range 2023-01-01..2024-12-31 --range 2025-01-01..2026-12-31 2>/dev/null
    start=$(date +%s%N)
    cpu=$({ time parallel --will-cite --jobs "$jobs" "$bin/tessaro-split" --batch-run "jobs-$jobs-$run.jsonl" \
      --index {} ::: $(seq 0 $((mailboxes - 1))) >/dev/null 2>&1 || true; } 2>&1)
    end=$(date +%s%N)
    walls+=($(((end - start) / 1000000)))
    cpus+=("$(awk '{ print int(($1 + $2) * 1000) }' <<<"$cpu")")
    report=$("$bin/tessaro-split" --batch-report "jobs-$jobs-$run.jsonl" --json || true)
    grep -q '"notRun": 0' <<<"$report" || { echo "batch-bench.sh: run $run with $jobs jobs left jobs not run" >&2; exit 1; }
    rm -rf "out-$jobs-$run"
  done
  wall=$(printf '%s\n' "${walls[@]}" | median)
  cpu=$(printf '%s\n' "${cpus[@]}" | median)
  awk -v n="$mailboxes" -v b="$bytes" -v ms="$wall" -v cpu="$cpu" -v j="$jobs" 'BEGIN {
    printf "%d parallel job%s: %.2f s wall, %.0f jobs per hour, %.1f MB/s; %.2f CPU s\n",
           j, (j > 1 ? "s" : " "), ms / 1000, n * 3600000 / ms, b / 1000 / ms, cpu / 1000 }'
done
