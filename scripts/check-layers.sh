#!/usr/bin/env bash
# Checks every #include "..." of src/ against the layers of docs/architecture.md: a
# file may include its own layer and the layers below, never one above. A folder of
# sources that the layers do not name is a fault too, so that a new folder is placed
# before it is used. Files may not include each other in a circle either, counting a
# header and its source as one (a.h includes b.h while b.cpp includes a.h is a circle).
# Exit status 0 when every include keeps to the layers and no circle is found, else 1.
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

# The folder a path under src/ belongs to: the longest one the layers name.
folder_of() {
  local dir=$1 best=""
  for folder in "${!layer_of[@]}"; do
    if [[ $dir == "$folder" || $dir == "$folder"/* ]] && [ ${#folder} -gt ${#best} ]; then best=$folder; fi
  done
  printf '%s' "$best"
}

faults=0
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
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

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
  echo "check-layers: $faults fault(s): includes against the layers of $doc or in a circle" >&2
  exit 1
fi
echo "check-layers: every include keeps to the layers, and none goes round in a circle"
