#!/usr/bin/env bash
# Interrupts a split at many moments and checks each resumed run against an
# uninterrupted one: too slow for the test suite on a large mailbox, so run by
# hand. For every delay and signal it starts the split, sends the signal after
# the delay, rolls back what a kill left (tessaro-store recover), resumes,
# verifies, and compares the set of (output in the order made, source note,
# folder) of the manifests. Prints one line per case; exit 1 when any resumed
# run differs or fails to verify.
#
#   scripts/resume-sweep.sh [--mails N] [--target-mb M] [--bin DIR] [--work DIR]
#                           [--signals "INT TERM KILL"] [--delays "0.1 0.3 ..."] -- SPLIT-OPTIONS...
#
# SPLIT-OPTIONS are tessaro-split's options without SOURCE and OUTDIR, e.g.
# `-- --mode size --size 30`. Delays are seconds; a run that ends before its
# signal is reported as such and not counted.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mails=3000
target_mb=150
bin=
work=
signals="INT TERM KILL"
delays="0.1 0.2 0.4 0.6 0.8 1.0"
while [ $# -gt 0 ]; do
  case "$1" in
    --mails) mails=$2; shift 2 ;;
    --target-mb) target_mb=$2; shift 2 ;;
    --bin) bin=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --signals) signals=$2; shift 2 ;;
    --delays) delays=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "resume-sweep: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "resume-sweep: give the split options after --" >&2; exit 2; }
split_options=("$@")
source "$root/scripts/batch-common.sh"
batch_find_bin
work=${work:-$(mktemp -d)}
mkdir -p "$work"
work=$(cd "$work" && pwd)
source_db=$work/source-$mails-$target_mb.nsf
[ -f "$source_db" ] ||
  "$bin/tessaro-store" demo "$source_db" --mails "$mails" --target-mb "$target_mb" >/dev/null
export XDG_DATA_HOME=$work/xdg

manifest_in() { ls "$1"/Manifest_*.jsonl; }

# The filed set of a manifest, one "output-index note folder" line each,
# sorted; an output a stop removed, or a name that could not be made, is left
# out of the numbering.
filed() {
  jq -r --slurp '
    reduce .[] as $r ({outputs: [], lines: []};
      if $r.record == "output" then
        (if (.outputs | index($r.path)) == null then .outputs += [$r.path] else . end)
      elif ($r.record == "closed" and $r.removed == true) or $r.record == "notMade" then .outputs -= [$r.path]
      elif $r.record == "document" then
        .lines += ["\(.outputs | index($r.output)) \($r.noteId) \($r.folder)"]
      else . end) | .lines[]' "$1" | sort
}

# The databases in folder $1 that its manifest does not name, one a line.
unnamed() {
  comm -23 <(ls "$1"/*.nsf 2>/dev/null | sort) \
    <(jq -r 'select(.record == "output") | .path' "$(manifest_in "$1")" | sort -u)
}

whole=$work/whole
rm -rf "$whole" && mkdir -p "$whole"
status=0
"$bin/tessaro-split" "${split_options[@]}" "$source_db" "$whole" --json >"$work/whole.json" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 9 ] || { echo "the uninterrupted run failed ($status)" >&2; exit 1; }
filed "$(manifest_in "$whole")" >"$work/whole.filed"
echo "uninterrupted: $(jq -c '[.outputs[].documents]' "$work/whole.json"), $(wc -l <"$work/whole.filed") filed"

differing=0
for signal in $signals; do
  for delay in $delays; do
    out=$work/out-$signal-$delay
    rm -rf "$out" && mkdir -p "$out"
    "$bin/tessaro-split" "${split_options[@]}" "$source_db" "$out" --json >/dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    kill "-$signal" "$pid" 2>/dev/null || true
    run_status=0
    wait "$pid" 2>/dev/null || run_status=$?
    manifest=$(manifest_in "$out")
    if jq -e --slurp 'last | .record == "end" and .stopped == false' "$manifest" >/dev/null; then
      # The exit code says what the manifest says, whenever a stop came (a
      # kill -9 leaves no exit code of the run's own).
      if [ "$signal" = KILL ] || [ "$run_status" -eq 0 ] || [ "$run_status" -eq 9 ]; then
        echo "$signal after ${delay}s: the run had ended"
      else
        echo "$signal after ${delay}s: the manifest says the run finished, its exit code $run_status does not"
        differing=$((differing + 1))
      fi
      continue
    fi
    for journal in "$out"/*.nsf-journal; do
      [ -e "$journal" ] && "$bin/tessaro-store" recover "${journal%-journal}" >/dev/null
    done
    status=0
    "$bin/tessaro-split" --resume "$manifest" --json >"$out.json" 2>"$out.err" || status=$?
    verified=0
    "$bin/tessaro-split" --verify "$manifest" >"$out.verify" || verified=$?
    filed "$manifest" >"$out.filed"
    same=yes
    cmp -s "$work/whole.filed" "$out.filed" || same=no
    [ -z "$(unnamed "$out")" ] || same="no (databases the manifest does not name: $(unnamed "$out" | xargs))"
    echo "$signal after ${delay}s: resume exit $status, verify exit $verified," \
      "outputs $(jq -c '[.outputs[].documents]' "$out.json" 2>/dev/null || echo '?'), same as uninterrupted: $same"
    if [ "$same" != yes ] || [ "$verified" -ne 0 ]; then differing=$((differing + 1)); fi
  done
done
echo "$differing case(s) differ; work folder $work"
[ "$differing" -eq 0 ]
