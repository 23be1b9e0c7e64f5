#!/usr/bin/env bash
# Installs what the project needs from Debian's packages. Idempotent: does
# nothing when everything is there.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libsqlite3-dev libxxhash-dev libgtest-dev
          fonts-dejavu-core xvfb xauth ccache qt6-qpa-plugins libxcb-cursor0 libgmime-3.0-dev clang
          libclang-rt-14-dev help2man desktop-file-utils appstream lintian dpkg-dev file man-db bash-completion
          libssl-dev libzstd-dev parallel openbox xdotool x11-utils)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
