#!/bin/bash
# vkat and the catalogue store: what it must never do to a file. Files that
# are not catalogues are refused by every command and keep their bytes.
set -u
export LC_ALL=C.UTF-8
BUILD=${1:?usage: vkat_store.sh BUILD_DIR}
source "$(dirname "$0")/cli_support.bash"

# --- a compact reference keeps its number ---
run 0 "$VKAT" create ref.kat
for typed in "Trimestra n°  32" "Trimestra n°32" "Trimestra n° 32 "; do
  run 0 "$VKAT" add ref.kat --title Essai --reference "$typed"
  run 0 "$VKAT" show ref.kat "$(cat out)"
  has out "  Référence:  Trimestra n°  32"
done
run 0 "$VKAT" add ref.kat --title Essai --reference "Réf. [32]"
run 0 "$VKAT" show ref.kat "$(cat out)"
has out "  Référence:  Réf. [  32]"

# --- files that are not catalogues ---
cp /bin/true binary
printf 'Une ligne de texte\nune autre\n' >text
: >empty
head -c 119 "$(host ref.kat)" >short
[ "$(stat -c %s short)" -eq 119 ] || fail "no 119-byte file"
for f in binary text empty short; do
  cp "$f" "$f.orig"
  run 1 "$VKAT" check "$f"
  has out "Catalogue endommagé"
  for cmd in list "show $f 1" "add $f --title Oups" "delete $f 1"; do
    set -- $cmd
    [ "$1" = list ] && set -- list "$f"
    run 1 "$VKAT" "$@"
  done
  run 1 "$VKAT" create "$f"
  cmp -s "$f" "$f.orig" || fail "vkat changed $f"
done
run 1 "$VKAT" add binary --title Oups
has err "n'a pu être ouvert, il est porbablement endommagé."

echo "vkat_store: all checks passed"
