#!/usr/bin/env bash
# A batch of many mailboxes on this machine: makes demo mailboxes (one per
# user, each named mail.nsf, as a mail server keeps them), plans a per-range
# split of each, runs the plan with GNU parallel on every core, kills the
# whole run halfway as a crash would, runs it again and prints the batch
# report. The second run redoes only what did not finish.
#
#   scripts/batch-demo.sh [--mailboxes N] [--mb M] [--jobs J] [--bin DIR] [--work DIR] [--no-kill]
#
# --jobs takes parallel's -j value (default 100%: one job per core). Without
# --bin the project is built first. Exit code 0 when every job finished (the
# demo mailboxes hold damaged documents on purpose, so each job ends with 9).
set -euo pipefail

mailboxes=20
megabytes=4
jobs=100%
bin=
work=
kill_halfway=1
while [ $# -gt 0 ]; do
  case "$1" in
    --mailboxes) mailboxes=$2; shift 2 ;;
    --mb) megabytes=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --bin) bin=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --no-kill) kill_halfway=0; shift ;;
    *) echo "batch-demo.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/batch-common.sh"
batch_find_bin
[ -n "$work" ] || work=$root/demo/batch-$(date +%Y%m%d-%H%M%S)
if [ -e "$work" ] && [ -n "$(ls -A "$work")" ]; then
  echo "batch-demo.sh: $work is not empty" >&2
  exit 2
fi
mkdir -p "$work"
cd "$work"
command -v parallel >/dev/null || { echo "batch-demo.sh: GNU parallel is missing (apt-get install parallel)" >&2; exit 2; }

echo "== $mailboxes demo mailboxes of about $megabytes MB in $work/mailboxes"
batch_make_mailboxes "$mailboxes" 200 "$megabytes"

echo "== Plan: one job per mailbox, a database per two years each"
"$bin/tessaro-split" --batch-plan jobs.jsonl --output-root out mailboxes --mode per-range \
  --range 2019-01-01..2020-12-31 --range 2021-01-01..2022-12-31 \
  --range 2023-01-01..2024-12-31 --range 2025-01-01..2026-12-31 2>&1 | tail -n 2
last=$((mailboxes - 1))

# Jobs that did not end with 0 are run again with --resume-failed: a job that
# finished (also with losses) is passed over at once by --batch-run itself.
batch=(parallel --will-cite --jobs "$jobs" --joblog joblog.txt --resume-failed
       "$bin/tessaro-split" --batch-run jobs.jsonl --index {} ::: $(seq 0 "$last"))
finished() { find out -path out/.partial -prune -o -name tessaro-job.json -print | wc -l; }
# Jobs that have begun writing (a run log, a database) and have no report yet.
running() {
  local folder count=0
  for folder in out/*/; do
    [ -e "$folder/tessaro-job.json" ] || [ -z "$(ls -A "$folder")" ] || count=$((count + 1))
  done
  echo "$count"
}

if [ "$kill_halfway" = 1 ]; then
  echo "== Run 1: parallel --jobs $jobs, killed (SIGKILL, with every job it runs) once half the jobs have"
  echo "   finished and another is writing its outputs"
  # A session of its own, so that the kill reaches parallel and every job as a
  # crash would (parallel gives each job a process group of its own).
  # Started from a subshell, so that its death by SIGKILL is not reported as news.
  leader=$(setsid "${batch[@]}" >/dev/null 2>run1.log & echo $!)
  while kill -0 "$leader" 2>/dev/null &&
    { [ "$(finished)" -lt $((mailboxes / 2)) ] || [ "$(running)" -eq 0 ]; }; do
    sleep 0.01
  done
  # Again until none is left alive (zombies wait for their reaper): a job
  # forked while the kill went round escapes it.
  pkill -KILL --session "$leader" || echo "(the run ended before the kill)"
  for _ in $(seq 100); do pkill -KILL --session "$leader" --runstates R,S,D,T || break; sleep 0.02; done
  echo "After the kill: $(finished) of $mailboxes jobs finished, $(running) with outputs begun and no report"
  "$bin/tessaro-split" --batch-report jobs.jsonl | tail -n 6 || true
  echo
fi

echo "== Run 2: the same command again"
start=$(date +%s%N)
"${batch[@]}" >/dev/null 2>run2.log || true
end=$(date +%s%N)
grep -h "moved aside\|passed over" run2.log | sed 's/^/  /' | head -n 6 || true
echo "  ($(grep -c "passed over" run2.log || true) jobs passed over, $(grep -c "moved aside" run2.log || true) unfinished outputs moved aside; run 2 took $(((end - start) / 1000000)) ms)"
echo

echo "== Batch report"
status=0
"$bin/tessaro-split" --batch-report jobs.jsonl || status=$?
# Exit code 9: every job finished; the demo mailboxes' deliberately damaged
# documents could not be saved, and each job says so.
if [ "$status" -eq 9 ] || [ "$status" -eq 0 ]; then
  echo "(Every job finished$([ "$status" -eq 9 ] && echo "; exit code 9 as expected for the demo mailboxes' damaged documents").)"
  exit 0
fi
exit "$status"
