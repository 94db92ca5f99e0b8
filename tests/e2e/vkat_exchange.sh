#!/bin/bash
# vkat export piped into vkat import gives a catalogue that exports the
# same text; a bad row stops the import before anything is written.
set -u
BUILD=${1:?usage: vkat_exchange.sh BUILD_DIR}
source "$(dirname "$0")/cli_support.bash"

run 0 "$VKAT" create a.kat
run 0 "$VKAT" add a.kat --title "Échecs" --reference "Trimestra n°12" --keywords "jeux, réflexion" --cards EV
run 0 "$VKAT" add a.kat --title "Vide" --publisher "" --memory ""
run 0 "$VKAT" create b.kat
"$VKAT" export a.kat --format json | "$VKAT" import b.kat --format json - >out 2>err ||
  fail "export | import: $(cat err)"
has out "2 fiches ajoutées."
run 0 "$VKAT" export a.kat --format csv
mv out a.csv
run 0 "$VKAT" export b.kat --format csv
cmp -s a.csv out || fail "the copy exports differently: $(diff a.csv out)"

B=$(host b.kat)
cp "$B" before
printf 'title,category\nBon,1/1\nMauvais,7/1\n' | "$VKAT" import b.kat --format csv - >out 2>err
[ $? -eq 1 ] || fail "a bad row was accepted"
has err "-:3: Catégorie inconnue : 7/1."
cmp -s before "$B" || fail "a refused import changed the catalogue"
echo "PASS"
