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

# --- mail: import and export of a generated mbox of about 1 GB (tessaro-mail-bench) ---
# Generated once into build/bench-data/mail and reused; prints min and median of
# each timing, the ratios to a plain copy of the same file, and peak memory.
"$bin/tessaro-mail-bench" "$bin" "$data/mail" "${TESSARO_MAIL_BENCH_MB:-1000}" 3
