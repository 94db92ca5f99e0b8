#!/bin/bash
# A record whose DOS requirement is longer than the 32 columns of its field,
# changed from the record list: passing through the field keeps the whole
# text, so F4 leaves with nothing to store and the file holds it unchanged.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"
export LC_ALL=C.UTF-8

VKAT="$BUILD/vkat"
cd "$E2E_WORK" || fail "no scratch folder"
LONG="MS-DOS 3.3 ou plus, avec SHARE chargé en mémoire"
"$VKAT" create long.kat --description "Exigences" >/dev/null || fail "vkat create"
"$VKAT" add long.kat --title "Réseau" --dos "$LONG" >/dev/null || fail "vkat add"
FILE=$(find . -maxdepth 1 -iname long.kat)
BEFORE=$(od -An -tx1 -v "$FILE")

e2e_start "$E2E_WORK" "$BUILD/varnelle"
open_catalogue "LONG"

keys v Enter                     # every record, by title
wait_for "Voir par titre"
keys Enter
wait_for "Réseau"
keys F4                          # change it
wait_for "Fiche du catalogue"
wait_for "$LONG"
keys Tab Tab Tab Tab Tab Tab     # to the DOS field
wait_for "passe au champ"
wait_until "Tab did not reach the DOS field on row 12" cursor_on_row 12
keys Tab                         # and through it, to the memory on row 13
wait_until "Tab did not leave the DOS field" cursor_on_row 13
shows "$LONG" || fail "the requirement is no longer shown whole"
keys F4                          # nothing changed: the form just ends
wait_gone "Fiche du catalogue"
shows "CETTE FICHE EST-ELLE CORRECTE" && fail "passing through the field counted as a change"
wait_for "Liste des fiches"
keys Escape                      # back to the view menu
wait_gone "Liste des fiches"
wait_for "Voir par titre"
keys Escape                      # and to the main menu
wait_gone "Voir par titre"
wait_for "Créer un catalogue"
keys q Enter
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"

[ "$(od -An -tx1 -v "$FILE")" = "$BEFORE" ] || fail "the file changed"
"$VKAT" show long.kat 1 | grep -qF "DOS:  $LONG" || fail "the requirement was cut: $("$VKAT" show long.kat 1)"
echo "long requirement: kept whole"
