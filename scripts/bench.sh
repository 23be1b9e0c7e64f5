#!/usr/bin/env bash
# The benchmark: builds the default preset, makes its mailboxes once (kept in
# build/bench-data and reused), and prints the figures beside their targets.
#   scripts/bench.sh [--repeats N] [--large]
# --large adds a mailbox of about 10 GB (made once, about 10 GB of disk for it
# and as much again while it is split); not for CI.
set -euo pipefail
cd "$(dirname "$0")/.."
repeats=3
large=0
while [ $# -gt 0 ]; do
  case "$1" in
    --repeats) repeats="$2"; shift 2 ;;
    --large) large=1; shift ;;
    *) echo "usage: scripts/bench.sh [--repeats N] [--large]" >&2; exit 2 ;;
  esac
done
bash scripts/build.sh default
bin=build/default/bin
data=build/bench-data
mkdir -p "$data"
[ -f "$data/big.nsf" ] || "$bin/tessaro-store" demo "$data/big.nsf" --mails 40000 --target-mb 1000 --seed 7
[ -f "$data/folders.nsf" ] || "$bin/tessaro-bench" --make-folder-mailbox "$data/folders.nsf"
extra=()
if [ "$large" = 1 ]; then
  [ -f "$data/huge.nsf" ] || "$bin/tessaro-store" demo "$data/huge.nsf" --mails 400000 --target-mb 10000 --seed 7
  extra=(--large "$data/huge.nsf")
fi
# The splits write their run logs here; old ones are dropped.
rm -rf "$data/xdg"
export XDG_DATA_HOME="$PWD/$data/xdg"
"$bin/tessaro-bench" "$bin" "$data/big.nsf" "$data/folders.nsf" "$data/work" --repeats "$repeats" "${extra[@]}"

# --- mail: import and export of a generated mbox of about 1 GB (tessaro-mail-bench) ---
# Generated once into build/bench-data/mail and reused; prints min and median of
# each timing, the ratios to a plain copy of the same file, and peak memory.
"$bin/tessaro-mail-bench" "$bin" "$data/mail" "${TESSARO_MAIL_BENCH_MB:-1000}" 3

# --- import of real-world layouts and of a 100 MB message (tessaro-import-bench) ---
# A tree of mbox files with dateless separators, separators without a blank line,
# CRLF and leading blank lines, a stray message file, a Maildir with flags; an
# mbox with one message of about 100 MB; then the generated mbox above. Prints
# medians, the ratio to a plain copy, and peak memory against 64 MB + 2 x the
# largest message.
"$bin/tessaro-import-bench" "$bin" "$data/import" 3 "$data/mail/mail.mbox"

# ---- The wizard at scale (see docs/benchmark.md, "The wizard's event loop") ----
# 100,000 documents in 2,000 folders from 20,000 senders, made once and kept.
# The wizard runs offscreen; every step prints the longest gap of its event loop.
[ -f "$data/wizard.nsf" ] || "$bin/tessaro-store" demo "$data/wizard.nsf" --mails 97000 --folders 2000 \
  --senders 20000 --target-mb 300 --seed 5
"$bin/tessaro-wizard-bench" "$data/wizard.nsf" "$data/work"
