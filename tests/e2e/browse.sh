#!/bin/bash
# Browsing a catalogue of 200 records as a user does: opened through the
# chooser, the list by title with a letter jump and a page down, a title
# search, a record viewed in full and deleted, then a report of what the
# search found written to a file, which is read back.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"

VKAT="$BUILD/vkat"
cd "$E2E_WORK" || fail "no scratch folder"
"$VKAT" create essai.kat --description "Parcours" >/dev/null || fail "vkat create"
# Two hundred records: initials from A to Z, every twentieth a card game.
{
  echo "title,reference,category,keywords"
  letters=ABCDEFGHIJKLMNOPQRSTUVWXYZ
  for i in $(seq 1 200); do
    if [ $((i % 20)) -eq 0 ]; then
      printf 'Jeu de cartes %03d,Trimestra n° %d,3/5,"Jeux, Cartes"\n' "$i" $((i / 20))
    else
      printf '%s logiciel %03d,,1/%d,Outils\n' "${letters:$((i % 26)):1}" "$i" $((i % 9 + 1))
    fi
  done
} >records.csv
"$VKAT" import essai.kat --format csv records.csv >/dev/null || fail "vkat import"
[ "$("$VKAT" list essai.kat | wc -l)" = 200 ] || fail "the catalogue does not hold 200 records"

e2e_open_catalogue "$E2E_WORK" "ESSAI"   # the one catalogue of the folder

# Every record by title.
keys v Enter
wait_for "Visualiser et chercher"
keys Enter
wait_for 'Ce catalogue, "ESSAI.KAT", contient 200 fiches au total.'
wait_for "A logiciel 026"
wait_for "↓ PLUS ↓"
keys m                            # the first title starting with M
wait_until "m did not land on M logiciel 012" cursor_row_shows "M logiciel 012"
keys PageDown
wait_for "↑ PLUS ↑"
keys Escape
wait_for "Rechercher un titre"

# The title search: ten card games.
keys r Enter
wait_cursor "10 50" "the search text is asked at row 11, column 51"
keys -l "cartes"
keys Enter
wait_for '10 fiches contenant "cartes" dans le champ Titre'
wait_for "│ J ║"
shows "logiciel" && fail "the search kept a title without the text"

# The first one in full, then deleted; the view goes on to the next one.
keys Enter
wait_for "Fiche du catalogue"
wait_for "PgUp Précédente"
wait_for "Jeu de cartes 020"
keys PageUp
wait_for "Ceci est la première fiche de la liste !"
keys Space
wait_gone "Ceci est la première fiche de la liste !"
keys F8
wait_for "Voulez-vous vraiment EFFACER cette fiche ? (O/N)"
keys o
wait_for "Jeu de cartes 040"
keys Escape
wait_gone "PgUp Précédente"
wait_for '9 fiches contenant "cartes" dans le champ Titre'

# A short report of the nine into a file.
keys F6
wait_for "Sommaire"
keys Tab Space Tab End
keys -l "CARTES.TXT"
keys F4
wait_for "Tapez D pour sortir sur disque"
keys d
wait_for '9 fiches contenant "cartes" dans le champ Titre'
keys Escape
wait_for "Rechercher un titre"
keys q Enter
wait_for "Quitter"
keys q Enter
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"

report=$(find "$E2E_WORK" -maxdepth 1 -iname cartes.txt | head -n 1)
[ -n "$report" ] || fail "no report file was written"
for i in 040 060 080 100 120 140 160 180 200; do
  grep -qaF "Jeu de cartes $i" "$report" || fail "the report lacks Jeu de cartes $i"
done
grep -qaF "Jeu de cartes 020" "$report" && fail "the report holds the deleted record"
grep -qaF "logiciel" "$report" && fail "the report holds a record the search did not find"
[ "$("$VKAT" list essai.kat | wc -l)" = 199 ] || fail "the deletion did not reach the file"
"$VKAT" list essai.kat | grep -qF "Jeu de cartes 020" && fail "the deleted record is still in the file"
echo "browse: listed, searched, viewed, deleted and reported"
