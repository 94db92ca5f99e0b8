#!/bin/bash
# Typing two records in on main-menu item N, as a user does: the first with
# an accented title typed as UTF-8, Ctrl-J (Ctrl-Enter) for the defaults,
# the category menu and a card box; the second after the form comes back
# blank. vkat then reads both from the file.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"
export LC_ALL=C.UTF-8

VKAT="$BUILD/vkat"
cd "$E2E_WORK" || fail "no scratch folder"
"$VKAT" create fiches.kat --description "Saisie" >/dev/null || fail "vkat create"

e2e_start "$E2E_WORK" "$BUILD/varnelle"
open_catalogue "FICHES"

keys n Enter
wait_for "Fiche du catalogue"
wait_for "pour naviguer entre les champs."
keys -l "Échecs à l'école"
keys Enter
keys -l "Zoé"
keys Enter Enter C-j            # no reference; the publisher's default
wait_for "Calypsor"
wait_for "pour le menu Catégories."
keys Space                      # the group menu, then Divertissement
wait_for "Divertissement"
keys d Enter
wait_for "Jeu de société"
keys j Enter
wait_for "Divertissement:  Jeu de société"
keys Tab
keys -l "jeux, réflexion"
keys Enter C-j C-j              # DOS and memory defaults
wait_for "256K"
keys Enter Space                # hardware left empty; the Mono box on
keys F4
wait_for "CETTE FICHE EST-ELLE CORRECTE ?"
NBSP=$'\xc2\xa0'                 # the list's separator 0xFF shows as a no-break space
wait_until "the keywords are not shown normalised" shows "jeux,${NBSP}réflexion"
keys o
# The form comes back blank for the next record.
wait_gone "CETTE FICHE EST-ELLE CORRECTE ?"
wait_gone "Échecs"
keys -l "Tétris"
keys Tab Tab Tab Tab Tab
keys -l "arcade"
keys F4
wait_for "CETTE FICHE EST-ELLE CORRECTE ?"
keys o
wait_gone "Tétris"
keys Escape                     # a blank record left untouched: back to the menu
wait_gone "Fiche du catalogue"
wait_for "Quitter"
keys q Enter
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"

"$VKAT" list fiches.kat >list || fail "vkat list"
printf '1\tÉchecs à l'"'"'école\t\tDivertissement:  Jeu de société\n2\tTétris\t\t\n' >want
diff want list >/dev/null || fail "list: $(diff want list)"
"$VKAT" show fiches.kat 1 >out || fail "vkat show"
for line in "      Titre:  Échecs à l'école" "     Auteur:  Zoé" "    Editeur:  Calypsor" \
  "  Catégorie:  Divertissement:  Jeu de société" "  Mots-Clés:  jeux, réflexion" \
  "        DOS:  DOS 2.1 ou plus                    Cartes graphiques possibles" \
  "    Mémoire:  256K                                  _X_ Mono   ___ EGA" \
  "   Matériel:                                        ___ CGA    ___ VGA"; do
  grep -qxF -- "$line" out || fail "show lacks the line '$line': $(cat out)"
done
"$VKAT" show fiches.kat 2 >out || fail "vkat show 2"
grep -qxF -- "  Mots-Clés:  arcade" out || fail "the second record's keywords: $(cat out)"
grep -qxF -- "    Editeur:  " out || fail "the second record took a default it was not given: $(cat out)"
echo "entry form: two records typed and read back"
