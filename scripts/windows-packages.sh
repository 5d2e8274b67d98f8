#!/usr/bin/env bash
# Installs what the Windows cross build and its Wine tests need, once: the i386
# architecture, MinGW-w64 for i686, Wine with its 32-bit part, Xvfb, and Python (the
# random flight generator of the Wine tests). Nothing is done when everything is
# present.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture (for wine32)"
  "${sudo_cmd[@]}" dpkg --add-architecture i386
  "${sudo_cmd[@]}" apt-get update -qq
fi

bash scripts/packages.sh g++-mingw-w64-i686 binutils-mingw-w64-i686 xvfb python3
# Wine's X11 driver and the dialog's fonts come with its recommended packages.
PACKAGES_WITH_RECOMMENDS=1 bash scripts/packages.sh wine wine32:i386 fonts-wine
