#!/usr/bin/env bash
# Runs scripts/check-layers.sh on small trees made here: a clean tree passes, and an
# upward include, a folder placed in no layer, an include circle, an include between
# the plug-in's folders in a direction not listed, a listed direction no include takes
# and a malformed directions list are each refused with a line naming the fault. Exit
# status 0 when every case behaves so, else 1.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A file under the tree's src/ whose lines are the given includes.
source_file() {
  local path=$1; shift
  mkdir -p "$(dirname "$path")"
  : >"$path"
  for target in "$@"; do printf '#include "%s"\n' "$target" >>"$path"; done
}

# The clean tree: two layers; a header and its source, a diamond of includes (top/b
# reaches low/a twice) and includes the script leaves alone (a system header, a header
# not under src/). The upper layer stands for the plug-in's: its folders top and side
# may include each other only as the plugin-directions block lists (side into top).
make_tree() {
  local root=$1
  mkdir -p "$root/scripts" "$root/docs"
  cp "$script" "$root/scripts/check-layers.sh"
  printf '# Layers\n\n```layers\n1 top side\n0 low low/deep\n```\n\n' >"$root/docs/architecture.md"
  printf '```plugin-directions\nside top  side reads the records of top\n```\n' >>"$root/docs/architecture.md"
  source_file "$root/src/low/a.h"
  source_file "$root/src/low/a.cpp" low/a.h
  source_file "$root/src/low/e.h" low/a.h
  source_file "$root/src/low/deep/f.h" low/e.h
  source_file "$root/src/top/b.h" low/a.h
  source_file "$root/src/top/b.cpp" top/b.h low/e.h low/deep/f.h generated/version.h
  printf '#include <vector>\n' >>"$root/src/top/b.cpp"
  source_file "$root/src/side/s.h" low/a.h top/b.h
}

failures=0
# Makes a fresh clean tree, lets the case's commands change it and runs the script: its
# exit status must be the expected one, and one line of its output must hold every
# fragment given (a circle's files in whatever order the script names them).
check_case() {
  local name=$1 status=$2 change=$3; shift 3
  local root="$work/$name"
  make_tree "$root"
  (cd "$root/src" && eval "$change")
  local output actual=0
  output=$(bash "$root/scripts/check-layers.sh" 2>&1) || actual=$?
  local lines=$output
  for fragment in "$@"; do lines=$(grep -F -- "$fragment" <<<"$lines" || true); done
  if [ "$actual" -ne "$status" ] || [ -z "$lines" ]; then
    echo "FAIL $name: expected status $status and a line with: $*"
    echo "  got status $actual:"
    sed 's/^/  | /' <<<"$output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check_case clean 0 ":" "none goes round in a circle"
check_case upward 1 "source_file low/c.cpp top/b.h" \
  "src/low/c.cpp:1: low (layer 0) includes top/b.h of top (layer 1)"
check_case upward_from_subfolder 1 "source_file low/deep/g.cpp low/a.h top/b.h" \
  "src/low/deep/g.cpp:2: low/deep (layer 0) includes top/b.h of top (layer 1)"
check_case unplaced_folder 1 "source_file stray/d.cpp low/a.h" \
  "src/stray/d.cpp: the folder stray is in no layer"
check_case header_source_circle 1 \
  "source_file low/x.h low/y.h; source_file low/y.h; source_file low/y.cpp low/y.h low/x.h" \
  "include circle:" " low/x" " low/y"
check_case three_file_circle 1 \
  "source_file top/p.h top/q.h; source_file top/q.h top/r.h; source_file top/r.h top/p.h" \
  "include circle:" " top/p" " top/q" " top/r"
check_case listed_direction_again 0 "source_file side/t.cpp side/s.h top/b.h low/e.h" \
  "listed directions" "none goes round in a circle"
check_case unlisted_direction 1 "source_file top/n.cpp low/a.h side/s.h" \
  "src/top/n.cpp:2: top includes side/s.h of side, a direction between the plug-in's folders" \
  "does not list"
check_case unlisted_direction_from_header 1 "source_file top/m.h side/s.h" \
  "src/top/m.h:1: top includes side/s.h of side"
check_case listed_direction_untaken 1 "source_file side/s.h low/a.h" \
  "docs/architecture.md: plugin-directions lists side -> top, which no include takes any more"
check_case direction_across_layers 1 \
  "sed -i '/^side top /a low top  low reads top' ../docs/architecture.md" \
  "plugin-directions names low of layer 0 beside folders of layer 1"
check_case direction_without_reason 1 \
  "sed -i 's/^side top .*/side top/' ../docs/architecture.md" \
  "plugin-directions line" "is not \"from to  reason\""
check_case direction_of_unplaced_folder 1 \
  "sed -i '/^side top /a side stray  side reads stray' ../docs/architecture.md" \
  "plugin-directions names stray, which is in no layer"
check_case no_directions_block 1 \
  "sed -i '/^\`\`\`plugin-directions/,\$d' ../docs/architecture.md" \
  "has no plugin-directions block"

if [ $failures -gt 0 ]; then
  echo "check_layers_test: $failures case(s) failed" >&2
  exit 1
fi
echo "check_layers_test: every case behaves"
