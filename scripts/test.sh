#!/usr/bin/env bash
# Builds and runs every test of one preset: default (or ci in CI), asan, tsan,
# fuzz (a short run of each fuzz target: the mail parser and the store's decoders).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-$([ "${CI:-}" = "true" ] && echo ci || echo default)}
bash scripts/build.sh "$preset"
ctest --preset "$preset"
