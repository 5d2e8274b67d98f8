#!/usr/bin/env bash
# Checks every #include "..." of src/ against the layers of docs/architecture.md: a
# file may include its own layer and the layers below, never one above. A folder of
# sources that the layers do not name is a fault too, so that a new folder is placed
# before it is used. Files may not include each other in a circle either, counting a
# header and its source as one (a.h includes b.h while b.cpp includes a.h is a circle).
# Among the plug-in's folders, which share one layer, an include from one folder into
# another must take a direction that the plugin-directions block of the same document
# lists, and every direction listed must still be taken, so the list stays exact.
# Exit status 0 when every include keeps to the layers and the listed directions and no
# circle is found, else 1.
set -euo pipefail
cd "$(dirname "$0")/.."

doc=docs/architecture.md
declare -A layer_of=()
# The layers block: lines "N folder folder ..." between ```layers and ```.
while read -r level folders; do
  for folder in $folders; do layer_of[$folder]=$level; done
done < <(sed -n '/^```layers$/,/^```$/{/^```/d;p}' "$doc")
if [ ${#layer_of[@]} -eq 0 ]; then
  echo "check-layers: $doc has no layers block" >&2
  exit 1
fi

# The plugin-directions block: lines "from to  reason" between ```plugin-directions and
# ```. The folders it names must share one layer; every include between two folders of
# that layer is then checked against it.
declare -A direction_listed=() direction_taken=()
plugin_layer=""
faults=0
while read -r from to reason; do
  [ -n "$from" ] || continue
  if [ -z "$to" ] || [ -z "$reason" ] || [ "$from" = "$to" ]; then
    echo "$doc: plugin-directions line \"$from $to $reason\" is not \"from to  reason\" between two folders"
    faults=$((faults + 1))
    continue
  fi
  for folder in "$from" "$to"; do
    level=${layer_of[$folder]-}
    if [ -z "$level" ]; then
      echo "$doc: plugin-directions names $folder, which is in no layer"
      faults=$((faults + 1))
    elif [ -z "$plugin_layer" ]; then
      plugin_layer=$level
    elif [ "$level" != "$plugin_layer" ]; then
      echo "$doc: plugin-directions names $folder of layer $level beside folders of layer $plugin_layer"
      faults=$((faults + 1))
    fi
  done
  direction_listed["$from $to"]=1
done < <(sed -n '/^```plugin-directions$/,/^```$/{/^```/d;p}' "$doc")
if [ ${#direction_listed[@]} -eq 0 ]; then
  echo "check-layers: $doc has no plugin-directions block" >&2
  exit 1
fi

# The folder a path under src/ belongs to: the longest one the layers name.
folder_of() {
  local dir=$1 best=""
  for folder in "${!layer_of[@]}"; do
    if [[ $dir == "$folder" || $dir == "$folder"/* ]] && [ ${#folder} -gt ${#best} ]; then best=$folder; fi
  done
  printf '%s' "$best"
}

edges=()  # "from to" pairs of includes, each file named without its extension
while IFS= read -r -d '' file; do
  rel=${file#src/}
  from=$(folder_of "$(dirname "$rel")")
  if [ -z "$from" ]; then
    echo "$file: the folder $(dirname "$rel") is in no layer of $doc"
    faults=$((faults + 1))
    continue
  fi
  while IFS= read -r line; do
    number=${line%%:*}
    [[ $line =~ \"([^\"]+)\" ]] || continue
    target=${BASH_REMATCH[1]}
    [ -f "src/$target" ] || continue  # not one of ours (a test's or a generated header)
    edges+=("${rel%.*} ${target%.*}")
    to=$(folder_of "$(dirname "$target")")
    if [ -z "$to" ]; then
      echo "$file:$number: includes $target, whose folder is in no layer"
      faults=$((faults + 1))
    elif [ "${layer_of[$to]}" -gt "${layer_of[$from]}" ]; then
      echo "$file:$number: $from (layer ${layer_of[$from]}) includes $target of $to (layer ${layer_of[$to]})"
      faults=$((faults + 1))
    elif [ "$from" != "$to" ] && [ "${layer_of[$from]}" = "$plugin_layer" ] && [ "${layer_of[$to]}" = "$plugin_layer" ]; then
      if [ -n "${direction_listed["$from $to"]-}" ]; then
        direction_taken["$from $to"]=1
      else
        echo "$file:$number: $from includes $target of $to, a direction between the plug-in's folders that the plugin-directions of $doc does not list"
        faults=$((faults + 1))
      fi
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

while IFS= read -r direction; do
  if [ -z "${direction_taken[$direction]-}" ]; then
    echo "$doc: plugin-directions lists ${direction/ / -> }, which no include takes any more"
    faults=$((faults + 1))
  fi
done < <(printf '%s\n' "${!direction_listed[@]}" | sort)

# tsort refuses an order when the includes go round in a circle, and names the files of
# each circle it meets on the lines after "input contains a loop:". A pair naming one
# file twice (a.cpp includes a.h) only places that file.
circles=$(printf '%s\n' "${edges[@]}" | tsort 2>&1 >/dev/null | awk '
  /input contains a loop:/ { if (line != "") print line; line = "include circle:"; next }
  /^tsort: / { sub(/^tsort: /, ""); line = line " " $0 }
  END { if (line != "") print line }' || true)
if [ -n "$circles" ]; then
  echo "$circles"
  faults=$((faults + $(printf '%s\n' "$circles" | wc -l)))
fi

if [ $faults -gt 0 ]; then
  echo "check-layers: $faults fault(s): includes against the layers or the plugin-directions of $doc, or in a circle" >&2
  exit 1
fi
echo "check-layers: every include keeps to the layers and the plug-in's listed directions, and none goes round in a circle"
