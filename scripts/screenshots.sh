#!/usr/bin/env bash
# Refreshes docs/screenshots/, the README's pictures of the wizard, from the
# program itself: tessaro-shots renders every page offscreen on a demo mailbox.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j 2 --target tessaro-shots tessaro-store tessaro_sample_template
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The split that page 134 shows writes its run log into the scratch folder.
XDG_DATA_HOME=$scratch XDG_RUNTIME_DIR=$scratch QT_QPA_PLATFORM=offscreen \
    build/default/bin/tessaro-shots "$scratch/pages" >/dev/null
mkdir -p docs/screenshots
cp "$scratch"/pages/*.png docs/screenshots/
ls docs/screenshots
