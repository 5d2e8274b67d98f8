#!/usr/bin/env bash
# Installs the Debian packages the build needs, once: nothing is done when they are
# all present. Usage: scripts/packages.sh PACKAGE...
# With PACKAGES_WITH_RECOMMENDS=1 the packages' recommended packages come too.
set -euo pipefail

missing=()
for package in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
recommends=(--no-install-recommends)
[ "${PACKAGES_WITH_RECOMMENDS:-0}" = 1 ] && recommends=()
"${sudo_cmd[@]}" apt-get install -y -qq "${recommends[@]}" "${missing[@]}"
