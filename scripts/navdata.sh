#!/usr/bin/env bash
# Fetches the open navigation data (airports, radio aids, fixes, airways) that
# `advtwk2 plan` reads, from Debian's flightgear-data-base package, into
# ${XDG_CACHE_HOME:-~/.cache}/advtwk2/navdata. Only the four navigation files are kept;
# the package itself is never installed. Does nothing when the files are there.
# Usage: scripts/navdata.sh [--print-dir]
set -euo pipefail

cache="${XDG_CACHE_HOME:-$HOME/.cache}/advtwk2/navdata"
files=(apt.dat.gz nav.dat.gz fix.dat.gz awy.dat.gz)
members=(Airports/apt.dat.gz Navaids/nav.dat.gz Navaids/fix.dat.gz Navaids/awy.dat.gz)

have_all() {
  local f
  for f in "${files[@]}"; do [ -s "$cache/$f" ] || return 1; done
}

if have_all; then
  echo "navdata.sh: the navigation data are already in $cache (nothing fetched)" >&2
  [ "${1:-}" = --print-dir ] && echo "$cache"
  exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/.fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "navdata.sh: fetching flightgear-data-base (about 1.3 GB; only the navigation files are kept)" >&2
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if ! (cd "$work" && apt-get download flightgear-data-base >&2); then
  # The package lists may be missing on a fresh machine.
  "${sudo_cmd[@]}" apt-get update -qq
  (cd "$work" && apt-get download flightgear-data-base >&2)
fi
deb=$(ls "$work"/flightgear-data-base_*.deb)

# Stream the package's file tree and take out the four files only.
paths=()
for m in "${members[@]}"; do paths+=("./usr/share/games/flightgear/$m"); done
dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$work" "${paths[@]}"
rm -f "$deb"

for i in "${!files[@]}"; do
  src="$work/usr/share/games/flightgear/${members[$i]}"
  gzip -t "$src"
  mv -f "$src" "$cache/${files[$i]}"
done
have_all
echo "navdata.sh: fetched the navigation data (${files[*]}) into $cache" >&2
[ "${1:-}" = --print-dir ] && echo "$cache"
exit 0
