#!/usr/bin/env bash
# The main job on the bundled demo mailbox: builds everything, makes the demo
# mailbox (demo/demo.nsf) once, then starts the wizard on a display; without a
# display it runs the same scan and a split headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default
bin=build/default/bin
mkdir -p demo
[ -f demo/demo.nsf ] || "$bin/tessaro-store" demo demo/demo.nsf --mails 20000 --seed 1
echo "Demo mailbox: $PWD/demo/demo.nsf"

if [ -x "$bin/tessaro" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  echo "Starting the wizard; choose the demo mailbox above on the first page."
  exec "$bin/tessaro"
fi

echo "No display found: running the scan and a split without the wizard."
echo
"$bin/tessaro-split" --info demo/demo.nsf
echo
out="demo/out-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out"
status=0
"$bin/tessaro-split" --mode folders demo/demo.nsf "$out" || status=$?
# The demo mailbox holds a few damaged documents on purpose: a run that saved
# every other document ends with 9 and names them in its report.
if [ "$status" -eq 9 ]; then
  echo "(Exit code 9 as expected: the demo mailbox's deliberately damaged documents could not be saved.)"
  exit 0
fi
exit "$status"
