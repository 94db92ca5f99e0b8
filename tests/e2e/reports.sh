#!/bin/bash
# Reports as a user writes them: every record in reference order, in full,
# into a file that must be the very report vkat writes; the bar of the
# dialog with its cursor on each hot key; a file that exists, and a link,
# refused and left as they were; a title search's matches marked on the
# record shown.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"

VKAT="$BUILD/vkat"
cd "$E2E_WORK" || fail "no scratch folder"
"$VKAT" create jeux.kat --description "Rapports" >/dev/null || fail "vkat create"
{
  echo "title,authors,reference,category,keywords,cards,description1"
  for i in $(seq 1 7); do
    printf 'Jeu %d,Anne,Trimestra n° %d,1/%d,"Jeux, Cartes",MC,Ligne %d\n' "$i" $((i % 3 + 1)) "$i" "$i"
  done
  echo 'Banana,Paul,Réf. [  99],,Arcade,,Fruit'
} >records.csv
"$VKAT" import jeux.kat --format csv records.csv >/dev/null || fail "vkat import"
"$VKAT" report jeux.kat --kind complet --order reference -o expected.txt || fail "vkat report"
echo "garder" >EXISTE.TXT
ln -s "$E2E_WORK/ailleurs.txt" LIEN.TXT   # leads nowhere yet

e2e_open_catalogue "$E2E_WORK" JEUX

# Every record by reference, then the report dialog.
keys v Enter
wait_for "Visualiser et chercher"
keys v v Enter
wait_for 'Ce catalogue, "JEUX.KAT", contient 8 fiches au total.'
keys F6
wait_for "Rapport de la sélection"
wait_for "2 (Sommaire), ou 3 (Complet)."
keys BTab
for place in "18 8 A" "18 35 I" "18 62 S"; do   # tmux counts from 0
  set -- $place
  wait_cursor "$1 $2" "the bar's cursor"
  screen_text | sed -n "$(($1 + 1))p" | cut -c"$(($2 + 1))" | grep -qx "$3" || fail "no $3 under the cursor"
  keys Right
done

# Complet, into a file: first one that exists, then a link, then a new name.
keys Tab Space Tab Space Tab End
keys -l "EXISTE.TXT"
keys F4
wait_for "Ce fichier existe déjà ! Veuillez entrer un"
keys Space
for n in $(seq 10); do keys BSpace; done
keys -l "LIEN.TXT"
keys F4
wait_for "Tapez D pour sortir sur disque"
keys d
wait_for "Le fichier spécifié n'a pu être créé. Veuillez"
keys Space
for n in $(seq 8); do keys BSpace; done
keys -l "COMPLET.TXT"
keys F4
wait_for "Tapez D pour sortir sur disque"
keys d
wait_for 'Ce catalogue, "JEUX.KAT", contient 8 fiches au total.'
keys Escape
wait_for "Rechercher un titre"

# A title search: the three letters a of Banana marked on its record.
keys r Enter
keys -l "a"
keys Enter
wait_for 'Seulement 1 fiche contenant "a" dans le champ Titre'
keys Enter
wait_for "Fiche du catalogue"
# Each marked letter stands alone between two changes of colour.
three_marks() { [ "$(screen_escapes | sed -n 3p | grep -o $'\e\\[[0-9;]*m[^\e]*' | grep -c 'ma$')" = 3 ]; }
wait_until "the title does not show three marked matches" three_marks
keys Escape
wait_gone "Fiche du catalogue"
keys Escape
wait_for "Rechercher un titre"
keys q Enter
wait_for "Quitter"
keys q Enter
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"

report=$(find "$E2E_WORK" -maxdepth 1 -iname complet.txt | head -n 1)
[ -n "$report" ] || fail "no report file was written"
cmp -s "$report" expected.txt || fail "the program's report differs from vkat's"
[ "$(tr -cd '\f' <"$report" | wc -c)" = 2 ] || fail "three pages need two form feeds"
[ "$(tail -c 1 "$report" | od -An -tx1 | tr -d ' ')" = 0a ] || fail "the report does not end with its last line"
[ "$(cat EXISTE.TXT)" = garder ] || fail "the existing file was changed"
[ ! -e ailleurs.txt ] || fail "the report was written through the link"
echo "reports: Complet by reference into a file, refusals, marks"
