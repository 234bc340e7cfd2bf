#!/usr/bin/env bash
# Installs the Debian packages Vinto builds and tests with, only those that are missing.
set -euo pipefail
packages=(cmake g++ make pkg-config libgtest-dev libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core libedit-dev xvfb xdotool xterm x11-utils x11-xserver-utils openbox libx11-dev libxrandr-dev clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
