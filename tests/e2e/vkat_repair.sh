#!/bin/bash
# What vkat repair saves from a catalogue whose second block has a torn
# prefix opens in the program: the chooser lists the new catalogue, the
# list holds the two records outside the damage, and one shows in full.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"

VKAT="$BUILD/vkat"
cd "$E2E_WORK" || fail "no scratch folder"
mkdir abime
"$VKAT" create abime/abime.kat --description "Abîmé" >/dev/null || fail "vkat create"
for title in "Premier" "Deuxième" "Troisième"; do
  "$VKAT" add abime/abime.kat --title "$title" --authors "Zoé" >/dev/null || fail "vkat add $title"
done
# The second block starts where the first ends: 120 + its data length + 3.
first=$(od -An -tu2 -j120 -N2 abime/ABIME.KAT | tr -d ' ')
second=$((120 + first + 3))
printf '\377\377\007' | dd of=abime/ABIME.KAT bs=1 seek="$second" conv=notrunc status=none
cp abime/ABIME.KAT damaged.copy

"$VKAT" repair abime/abime.kat sauve.kat >repair.out 2>&1 || fail "vkat repair: $(cat repair.out)"
grep -qF "Perdu : offset $second " repair.out || fail "the torn block is not told: $(cat repair.out)"
grep -qF "2 fiche(s) recopiée(s)" repair.out || fail "vkat repair: $(cat repair.out)"
cmp -s damaged.copy abime/ABIME.KAT || fail "repair wrote the damaged file"

e2e_open_catalogue "$E2E_WORK" "SAUVE   .KAT │ Abîmé"
keys v Enter
wait_for "Visualiser et chercher"
keys Enter
wait_for 'Ce catalogue, "SAUVE.KAT", contient 2 fiches au total.'
wait_for "Premier"
wait_for "Troisième"
shows "Deuxième" && fail "the torn record shows"
keys F2
wait_for "Titre: ►Premier"
wait_for "Auteur: ►Zoé"
keys Escape
wait_for "Liste des fiches"
keys Escape
wait_for "Rechercher un titre"
keys q Enter
wait_for "Fusion de catalogues"
keys q Enter
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"
echo "PASS"
