#!/usr/bin/env bash
# Makes the French locale fr_FR.UTF-8 that the tests put the process in (a locale that
# writes decimal commas), once: nothing is done when it is there already.
set -euo pipefail

if locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8'; then
  exit 0
fi
echo "Making the locale fr_FR.UTF-8"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" localedef -i fr_FR -c -f UTF-8 -A /usr/share/locale/locale.alias fr_FR.UTF-8
