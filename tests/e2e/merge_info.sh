#!/bin/bash
# Merging one catalogue into another, then the information screen, as a
# user runs them: open ALPHA, merge ALPHA itself (refused), merge BETA (its
# records and not its free block), see the figures and change the
# description with F4.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"
export LC_ALL=C.UTF-8

VKAT="$BUILD/vkat"
cd "$E2E_WORK" || fail "no scratch folder"
"$VKAT" create alpha.kat --description "Principal" >/dev/null || fail "vkat create alpha"
"$VKAT" add alpha.kat --title "Premier" --keywords "jeux" >/dev/null || fail "vkat add alpha"
"$VKAT" create beta.kat --description "A fusionner" >/dev/null || fail "vkat create beta"
for title in Un Deux Trois; do
  "$VKAT" add beta.kat --title "$title" --keywords "jeux,outils" >/dev/null || fail "vkat add $title"
done
"$VKAT" delete beta.kat 2 >/dev/null || fail "vkat delete"   # a free block between two records
# The host files of the catalogues (their DOS names are upper case).
ALPHA=$(find . -maxdepth 1 -iname alpha.kat)
BETA=$(find . -maxdepth 1 -iname beta.kat)
[ -n "$ALPHA" ] && [ -n "$BETA" ] || fail "vkat made no files"
BETA_BEFORE=$(od -An -tx1 -v "$BETA")

e2e_start "$E2E_WORK" "$BUILD/varnelle"
wait_title
keys Space
wait_for "Quitter"

keys o Enter                     # open: ALPHA comes first in the list
wait_for "OUVERTURE"
wait_for "BETA"
keys Enter
wait_gone "OUVERTURE"
wait_for "Quitter"

keys f Enter                     # merge: the open catalogue itself is refused
wait_for "FUSION"
wait_for "BETA"
keys Enter
wait_for "Impossible de fusionner un fichier"
wait_for "avec lui-même. Un peu de logique !"
keys Space
wait_gone "Impossible de fusionner un fichier"
shows "effectue :FUSION" && fail "the chooser's prompt stayed behind the refusal"

keys f Enter                     # then BETA
wait_for "FUSION"
wait_for "BETA"
keys Down Enter
wait_for '2 fiches ont été fusionnées depuis "BETA.KAT."'
keys Space
wait_gone "fiches ont été fusionnées"

keys i Enter                     # the information screen
wait_for "Informations sur le catalogue ouvert"
wait_for "3 fiches."
wait_for "ALPHA.KAT"
wait_until "no disk figures" \
  screen_matches '[0-9,]+ octets au total sur le disque C:|impossible de déterminer la taille du disque'
# No free block came over: the records hold the whole file.
wait_until "the records do not hold the whole file" shows 'octets.  (100%)'
wait_until "free blocks where none should be" shows ' 0 octets.  (0%)'
keys " bis" F4
wait_gone "Informations sur le catalogue ouvert"
wait_for "Quitter"
keys q Enter
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"

"$VKAT" list alpha.kat >list || fail "vkat list"
[ "$(wc -l <list)" -eq 3 ] || fail "ALPHA does not hold three records: $(cat list)"
grep -qF "Trois" list || fail "the last record of BETA was not merged: $(cat list)"
grep -qF "Deux" list && fail "the deleted record of BETA came back: $(cat list)"
head -c 60 "$ALPHA" | grep -qaF "Principal bis" || fail "the new description was not written"
[ "$(od -An -tx1 -v "$BETA")" = "$BETA_BEFORE" ] || fail "the merge changed its source"
