#!/usr/bin/env bash
# Fails when an engine file includes a folder above its own: the layer check
# programs only see calls that leave a symbol to link, while an upward use
# through a header alone (an inline function, a type) links cleanly.
# The order is engine/layers.txt: a folder may include itself and the folders
# listed before it. An engine folder the table does not name fails too, so a
# new folder is placed in a layer before it is used.
#   include_layers.sh [ROOT]
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$ROOT"

declare -A rank layer
n=0
while read -r name folders; do
  for f in $folders; do
    rank[$f]=$n
    layer[$f]=$name
    n=$((n + 1))
  done
done < <(grep -E '^[a-z]' engine/layers.txt)

bad=0
# Only files the project tracks, so a build folder inside the tree is not read.
while IFS= read -r -d '' file; do
  rest="${file#engine/}"
  [[ "$rest" == */* ]] || continue
  from="${rest%%/*}"
  if [[ -z "${rank[$from]+set}" ]]; then
    echo "include_layers: $file is in engine/$from/, which engine/layers.txt puts in no layer"
    bad=1
    continue
  fi
  while IFS=: read -r line to; do
    if [[ -z "${rank[$to]+set}" ]]; then
      echo "include_layers: $file:$line includes engine/$to/, which engine/layers.txt puts in no layer"
      bad=1
    elif ((rank[$to] > rank[$from])); then
      echo "include_layers: $file:$line ($from, ${layer[$from]} layer) includes engine/$to/ (${layer[$to]} layer), which comes after it"
      bad=1
    fi
  done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]engine/[a-z_]+/' "$file" |
           sed -E 's#^([0-9]+):.*engine/([a-z_]+)/$#\1:\2#' || true)
done < <(git ls-files -z -- 'engine/*.h' 'engine/*.cpp')

if ((bad)); then
  exit 1
fi
echo "include_layers: every engine include stays within its folder's place in engine/layers.txt"
