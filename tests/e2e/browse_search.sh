#!/bin/bash
# The view menu's other ways in, as a user takes them: keywords picked
# from the index with their counts, the list in reference order, a record
# changed in full view so that it sorts elsewhere, and the author and
# all-field searches with their headers.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"

VKAT="$BUILD/vkat"
cd "$E2E_WORK" || fail "no scratch folder"
"$VKAT" create essai.kat --description "Recherches" >/dev/null || fail "vkat create"
# Forty records: every tenth a card game of an issue of the magazine,
# by Ana; one describes a unicorn.
{
  echo "title,authors,reference,keywords,description1"
  for i in $(seq 1 40); do
    if [ $((i % 10)) -eq 0 ]; then
      printf 'Jeu de cartes %02d,Ana Lys,Trimestra n° %d,"Jeux, Cartes",\n' "$i" $((i / 10))
    elif [ "$i" -eq 7 ]; then
      printf 'Outil %02d,Bob,,Outils,Une licorne\n' "$i"
    else
      printf 'Outil %02d,Bob,,Outils,\n' "$i"
    fi
  done
} >records.csv
"$VKAT" import essai.kat --format csv records.csv >/dev/null || fail "vkat import"

e2e_open_catalogue "$E2E_WORK" "ESSAI"   # the one catalogue of the folder
keys v Enter
wait_for "Rechercher partout"

# Keywords: the index with its use counts; c jumps to Cartes.
keys Down Down Down Down Down Enter
wait_for "Index des mots-clés"
wait_until "Cartes is not listed with its 4 uses" screen_matches "│ C ║  Cartes +4  │"
wait_until "Outils is not listed with its 36 uses" screen_matches "Outils +36  │"
keys c
wait_until "c did not land on Cartes" cursor_row_shows "Cartes"
keys Enter                        # taken into the panel
wait_until "Cartes is not in the terms panel" screen_matches "^ *│ Cartes +│"
keys F4
wait_for "4 fiches contenant un des mots-clés."

# Reference order, on the same record and row: the oldest issue comes
# last, so the page starts with it; Home shows the newest first.
keys F9
wait_for "│ Trime   1 ║  Jeu de cartes 10"
keys Home
wait_for "│ Trime   4 ║  Jeu de cartes 40"
wait_for "│ Trime   1 ║  Jeu de cartes 10"

# Jeu de cartes 10 changed in full view: it sorts after the others by title.
keys F9 F9
wait_for "Jeu de cartes 40"
keys Home
wait_for "│ J ║      Jeu de cartes 10"
keys Enter
wait_for "Fiche du catalogue"
wait_for "Jeu de cartes 10"
keys F4
keys Home
keys -l "Zeu"
keys F4
wait_for "CETTE FICHE EST-ELLE CORRECTE ? (O/N)"
keys o
wait_gone "CETTE FICHE EST-ELLE CORRECTE ? (O/N)"
keys Escape
wait_for "│ Z ║      Zeu de cartes 10"
wait_until "the changed record is not the current one" cursor_row_shows "Zeu de cartes 10"
keys Escape
wait_for "Mots-clés cherchés"
keys Escape
wait_for "Rechercher un auteur"

# Authors, then every field.
keys Home Down Down Down Down Enter
keys -l "ana"
keys Enter
wait_for '4 fiches contenant "ana" dans le champ Auteurs'
keys Escape
wait_for "Rechercher partout"
keys Home Down Down Down Down Down Down Enter
keys -l "licorne"
keys Enter
wait_for 'Seulement 1 fiche contenant "licorne"'
wait_for "Outil 07"
keys Escape
wait_for "Rechercher partout"
keys Escape
wait_for "Nouvelles fiches"
keys q Enter
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"

"$VKAT" list essai.kat | grep -qF "Zeu de cartes 10" || fail "the change did not reach the file"
"$VKAT" list essai.kat | grep -qF "Jeu de cartes 10" && fail "the old version is still in the file"
[ "$("$VKAT" list essai.kat | wc -l)" = 40 ] || fail "the catalogue no longer holds 40 records"
echo "browse_search: keywords picked, orders changed, a record re-sorted, authors and every field searched"
