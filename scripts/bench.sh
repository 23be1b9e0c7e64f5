#!/usr/bin/env bash
# The benchmark: builds the default preset, makes a mailbox of about 1 GB once
# (kept in build/bench-data and reused), and prints the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default
bin=build/default/bin
data=build/bench-data
mkdir -p "$data"
[ -f "$data/big.nsf" ] || "$bin/tessaro-store" demo "$data/big.nsf" --mails 40000 --target-mb 1000 --seed 7
[ -f "$data/small.nsf" ] || "$bin/tessaro-store" demo "$data/small.nsf" --mails 20000 --seed 11
export XDG_DATA_HOME="$PWD/$data/xdg"
"$bin/tessaro-bench" "$bin" "$data/big.nsf" "$data/small.nsf" "$data/work"

# ---- The wizard at scale (engineer "wizard"; see docs/benchmark.md, "The wizard's event loop") ----
# 100,000 documents in 2,000 folders from 20,000 senders, made once and kept.
# The wizard runs offscreen; every step prints the longest gap of its event loop.
[ -f "$data/wizard.nsf" ] || "$bin/tessaro-store" demo "$data/wizard.nsf" --mails 97000 --folders 2000 \
  --senders 20000 --target-mb 300 --seed 5
"$bin/tessaro-wizard-bench" "$data/wizard.nsf" "$data/work"
