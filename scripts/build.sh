#!/usr/bin/env bash
# Configures and builds one preset (default: "default"; "ci" in CI).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-$([ "${CI:-}" = "true" ] && echo ci || echo default)}
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
# ThreadSanitizer only runs the threaded tests, the fuzz preset only the
# fuzz targets: build just those.
targets=()
[ "$preset" = tsan ] && targets=(--target threaded_tests)
[ "$preset" = fuzz ] &&
  targets=(--target mail_fuzz store_directory_fuzz store_design_fuzz store_journal_fuzz)
cmake --build --preset "$preset" -j 2 "${targets[@]}"
