#!/bin/bash
# Fails on any #include "folder/..." (or <folder/...>) in src/ and tools/ that src/layers.txt
# does not allow, naming the file and line. Run by ctest with the source tree.
set -u
root=${1:?source directory}
declare -A allowed
while IFS= read -r line; do
  [[ $line =~ ^([a-z]+):(.*)$ ]] || continue
  read -r -a names <<< "${BASH_REMATCH[2]}"
  allowed[${BASH_REMATCH[1]}]=" ${names[*]-} "
done < "$root/src/layers.txt"

status=0
complain() { echo "$1"; status=1; }

check_file() {
  local file=$1 folder=$2 rel=${1#"$root"/}
  local uses=${allowed[$folder]- }
  local number text target
  while IFS=: read -r number text; do
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"<])([^\"<>/]+)/ ]] || continue
    target=${BASH_REMATCH[2]}
    # <...> names the system's headers too; ours are held to the table all the same.
    [ "${BASH_REMATCH[1]}" = "<" ] && [ -z "${allowed[$target]+set}" ] && [ "$target" != support ] && continue
    if [ "$target" = support ]; then
      [[ $file == *_test.cc ]] || complain "$rel:$number: test support included outside a test"
    elif [ -z "${allowed[$target]+set}" ]; then
      complain "$rel:$number: \"$target/\" is not a folder of src/layers.txt"
    elif [ "$target" != "$folder" ] && [ "$uses" != " * " ] && [[ $uses != *" $target "* ]]; then
      complain "$rel:$number: $folder may not include from $target"
    fi
  done < <(grep -n '#[[:space:]]*include' "$file")
}

for dir in "$root"/src/*/; do
  folder=$(basename "$dir")
  [ -n "${allowed[$folder]+set}" ] || complain "src/$folder/: missing from src/layers.txt"
  for file in "$dir"*.h "$dir"*.cc; do
    [ -f "$file" ] && check_file "$file" "$folder"
  done
done
for file in "$root"/tools/*.h "$root"/tools/*.cc; do
  [ -f "$file" ] && check_file "$file" tools
done
[ $status = 0 ] && echo "includes follow src/layers.txt"
exit $status
