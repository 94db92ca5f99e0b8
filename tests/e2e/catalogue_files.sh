#!/bin/bash
# Creating a catalogue and opening it again as a user does: item C with a
# name and a description, quit; a new run, item O, the chooser's list with
# the catalogue's description on its row, Enter; the catalogue is open (the
# information screen names it), and quitting leaves the file as created.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"

DIR="$E2E_WORK/cats"
mkdir -p "$DIR"
printf 'pas un catalogue\r\n' > "$DIR/NOTE.KAT"

# 1. Create JEUX.KAT: the extension typed gives way to .KAT.
e2e_start "$DIR" "$BUILD/varnelle"
wait_title
keys Space
wait_for "Quitter"
keys c Enter
wait_for "CRÉATION d'un nouveau catalogue"
wait_for "Entrez le chemin et le nom du fichier à créer."
keys -l "jeux.doc"
keys Tab
wait_for "Entrez une description de ce catalogue."
keys -l "Jeux de strategie"
keys F4
wait_gone "CRÉATION"
wait_for "Ouvrir un catalogue"
[ -f "$DIR/JEUX.KAT" ] || fail "JEUX.KAT was not created"
[ "$(stat -c %s "$DIR/JEUX.KAT")" = 120 ] || fail "JEUX.KAT is $(stat -c %s "$DIR/JEUX.KAT") bytes, not 120"
cp "$DIR/JEUX.KAT" "$E2E_WORK/created.kat"
keys Escape
wait_for "Voulez-vous vraiment quitter Varnelle ?"
keys o
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"

# 2. A new run opens it through the chooser.
e2e_start "$DIR" "$BUILD/varnelle"
wait_title
keys Space
wait_for "Quitter"
keys o Enter
wait_for "OUVERTURE d'un fichier existant"
wait_for "sélectionne le fichier, Enter effectue :OUVERTURE"
wait_until "row 17 does not show JEUX.KAT with its description" row_shows 17 "Jeux de strategie"
row=$(screen_text | sed -n 17p)
[ "${row:4:8}" = "JEUX    " ] || fail "row 17 does not name JEUX at column 5: $row"
[ "${row:12:4}" = ".KAT" ] || fail "row 17 has no .KAT at column 13: $row"
[ "${row:19:17}" = "Jeux de strategie" ] || fail "row 17 does not show the description at column 20: $row"
row_shows 18 "NOTE" && fail "a file that is not a catalogue is listed"
wait_cursor "16 4" "the highlighted row"
keys Enter
wait_gone "OUVERTURE"
wait_for "Ouvrir un catalogue"
keys i Enter
wait_for "Informations sur le catalogue ouvert"
wait_for "JEUX.KAT"
wait_for "Jeux de strategie"
keys Escape
wait_gone "Informations sur le catalogue ouvert"
wait_for "Quitter"
keys Escape
wait_for "Voulez-vous vraiment quitter Varnelle ?"
keys o
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"
cmp -s "$DIR/JEUX.KAT" "$E2E_WORK/created.kat" || fail "opening and quitting changed JEUX.KAT"
echo "PASS"
