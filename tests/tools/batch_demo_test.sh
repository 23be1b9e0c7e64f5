#!/usr/bin/env bash
# scripts/batch-demo.sh on 6 small mailboxes: GNU parallel killed halfway and
# run again must leave every job finished, each output folder with one report
# and no database of a killed run in it.
#   batch_demo_test.sh BINDIR SOURCEDIR WORKDIR
set -euo pipefail
bin=$1 source=$2 work=$3
rm -rf "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

bash "$source/scripts/batch-demo.sh" --mailboxes 6 --mb 2 --bin "$bin" --work "$work" >"$work.log" 2>&1 ||
  { cat "$work.log"; fail "batch-demo.sh ended with $?"; }
cat "$work.log"
cd "$work"
report=$("$bin/tessaro-split" --batch-report jobs.jsonl --json || true)
for count in '"finishedWithLosses": 6' '"failed": 0' '"notRun": 0'; do
  grep -q "$count" <<<"$report" || fail "the batch report lacks $count"
done
[ "$(find out -path out/.partial -prune -o -name tessaro-job.json -print | wc -l)" -eq 6 ] || fail "not 6 job reports"
# Each job's folder holds the databases of one run: four ranges, never a
# killed run's leftovers beside them (those are under out/.partial).
for folder in out/*/; do
  [ "$(ls "$folder" | grep -c '\.nsf$')" -eq 4 ] || fail "$folder holds $(ls "$folder" | grep -c '\.nsf$') databases"
done
grep -q 'Run 2' "$work.log" || fail "no second run"
# Every job the kill caught halfway had its outputs moved aside by run 2.
begun=$(sed -n 's/^After the kill: .* jobs finished, \([0-9]*\) with outputs begun.*/\1/p' "$work.log")
aside=$(sed -n 's/.*, \([0-9]*\) unfinished outputs moved aside.*/\1/p' "$work.log")
[ -n "$begun" ] && [ "$begun" = "$aside" ] || fail "$begun jobs caught halfway, $aside set aside"
[ "$(ls out/.partial 2>/dev/null | wc -l)" -eq "$aside" ] || fail "out/.partial does not hold $aside folders"
echo "batch demo: ok"
