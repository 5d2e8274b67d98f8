#!/usr/bin/env bash
# Runs scripts/check-layers.sh on small trees made here: a clean tree passes, and an
# upward include, a folder placed in no layer, an include circle, an include between
# the plug-in's folders in a direction not listed, a listed direction no include takes
# and a malformed directions list are each refused with a line naming the fault; and by
# the project's own layers, nothing below cli/ may include it. Exit status 0 when every
# case behaves so, else 1.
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

# The project's own layers: a file in any folder below cli/ that includes a cli/ header
# is refused, with one line naming it, while cli/ including each of those folders passes.
check_cli_on_top() {
  local doc folders root output actual line before=$failures
  doc="$(cd "$(dirname "$script")/.." && pwd)/docs/architecture.md"
  # The folders of the lines whose layer is below the one naming cli.
  folders=$(sed -n '/^```layers$/,/^```$/{/^```/d;p}' "$doc" | awk '
    { level[NR] = $1; line[NR] = $0; for (i = 2; i <= NF; ++i) if ($i == "cli") top = $1 }
    END {
      if (top == "") exit
      for (n = 1; n <= NR; ++n) {
        if (level[n] + 0 >= top + 0) continue
        count = split(line[n], f, " ")
        for (i = 2; i <= count; ++i) print f[i]
      }
    }')
  if [ -z "$folders" ]; then
    echo "FAIL cli_on_top: no folders below cli/ in the layers block of $doc"
    failures=$((failures + 1))
    return
  fi
  for direction in down up; do
    root="$work/cli_on_top_$direction"
    mkdir -p "$root/scripts" "$root/docs"
    cp "$script" "$root/scripts/check-layers.sh"
    # The layers as they are; of the plug-in's directions only shell -> flightdata,
    # which the tree takes below, since the script refuses a listed direction unused.
    awk '/^```plugin-directions$/ { print; inblock = 1; next }
         inblock && /^```$/ { inblock = 0 }
         inblock && $1 != "shell" { next }
         inblock && $2 != "flightdata" { next }
         { print }' "$doc" >"$root/docs/architecture.md"
    source_file "$root/src/cli/top.h"
    for folder in $folders; do
      source_file "$root/src/$folder/below.h"
      if [ $direction = up ]; then
        source_file "$root/src/$folder/below.cpp" "$folder/below.h" cli/top.h
      else
        printf '#include "%s"\n' "$folder/below.h" >>"$root/src/cli/top.h"
      fi
    done
    printf '#include "%s"\n' flightdata/below.h >>"$root/src/shell/below.h"
    actual=0
    output=$(bash "$root/scripts/check-layers.sh" 2>&1) || actual=$?
    if [ $direction = down ]; then
      if [ $actual -ne 0 ]; then
        echo "FAIL cli_on_top: cli/ including the folders below it is refused:"
        sed 's/^/  | /' <<<"$output"
        failures=$((failures + 1))
      fi
      continue
    fi
    local missing=0
    for folder in $folders; do
      line="src/$folder/below.cpp:2: $folder (layer "
      if ! grep -F -- "$line" <<<"$output" | grep -qF "includes cli/top.h of cli (layer"; then
        echo "FAIL cli_on_top: no refusal of $folder/below.cpp including cli/top.h"
        missing=$((missing + 1))
      fi
    done
    if [ $actual -ne 1 ] || [ $missing -gt 0 ]; then
      sed 's/^/  | /' <<<"$output"
      failures=$((failures + 1))
    fi
  done
  [ $failures -eq $before ] && echo "ok   cli_on_top ($(wc -w <<<"$folders") folders below cli/)"
}
check_cli_on_top

if [ $failures -gt 0 ]; then
  echo "check_layers_test: $failures case(s) failed" >&2
  exit 1
fi
echo "check_layers_test: every case behaves"
