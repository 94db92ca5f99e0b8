#!/bin/bash
# A file size limit (ulimit -f) reached in the middle of a save: the write
# fails as on a full disk, the program says so and goes on, and the file
# reopens with every record it held. The host would otherwise end the
# program with SIGXFSZ half-way through the write.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"

VKAT="$BUILD/vkat"
command -v prlimit >/dev/null || fail "prlimit is not installed"
cd "$E2E_WORK" || fail "no scratch folder"
"$VKAT" create fiches.kat --description "Limite" >/dev/null || fail "vkat create"
"$VKAT" add fiches.kat --title "Premier" >/dev/null || fail "vkat add"
"$VKAT" add fiches.kat --title "Second" >/dev/null || fail "vkat add"
FILE=$(find . -maxdepth 1 -iname fiches.kat | head -n 1)
SIZE=$(stat -c %s "$FILE")
LIMIT=$((SIZE + 10))   # less than any record block

# --- vkat: the add fails with the disk-full message and its own status ---
prlimit --fsize=$LIMIT "$VKAT" add fiches.kat --title "Troisième" >out 2>err
status=$?
[ $status -eq 1 ] || fail "vkat add under the limit exited $status: $(cat err)"
grep -qF "Pas assez d'espace disque pour créer une nouvelle fiche." err || fail "vkat said: $(cat err)"
[ "$(stat -c %s "$FILE")" -eq "$SIZE" ] || fail "vkat left bytes after the chain"

# --- the program: the entry form shows the message and stays open ---
e2e_start "$E2E_WORK" prlimit --fsize=$LIMIT "$BUILD/varnelle"
open_catalogue "FICHES"
keys n Enter
wait_for "Fiche du catalogue"
keys -l "Dépassement"
keys F4
wait_for "CETTE FICHE EST-ELLE CORRECTE ?"
keys o
wait_for "Pas assez d'espace disque pour créer une nouvelle fiche."
keys Enter                      # the message
wait_gone "Pas assez d'espace disque pour créer une nouvelle fiche."
shows "Dépassement" || fail "the form did not keep the text"
keys Tab Escape
wait_for "sans l'enregistrer ?"
keys o                          # leave the record unsaved
wait_for "Quitter"
keys q Enter
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"

[ "$(stat -c %s "$FILE")" -eq "$SIZE" ] || fail "the program left bytes after the chain"
"$VKAT" check fiches.kat >out || fail "vkat check: $(cat out)"
"$VKAT" list fiches.kat >list || fail "vkat list"
[ "$(cut -f2 list)" = $'Premier\nSecond' ] || fail "list: $(cat list)"
echo "file size limit: a save past it is told as a full disk, and every record stays"
