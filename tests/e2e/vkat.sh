#!/bin/bash
# vkat from end to end: a catalogue created, filled, read, emptied and
# checked; command-line mistakes; damaged files; text that code page 437
# cannot hold.
set -u
BUILD=${1:?usage: vkat.sh BUILD_DIR}
source "$(dirname "$0")/cli_support.bash"

# --- create, add, list, show, delete, check ---
run 0 "$VKAT" create cat.kat --description "Jeux d'été"
CAT=$(host cat.kat)
[ -n "$CAT" ] || fail "create made no file"
[ "$(stat -c %s "$CAT")" -eq 120 ] || fail "a new catalogue is not 120 bytes"
HEX=$(od -An -tx1 -v "$CAT" | tr -d '\n')
[ "$(head -c 21 "$CAT")" = "CATALOGUE DE VARNELLE" ] || fail "signature line"
# "Varnelle" CR LF, the description in code page 437 (é is 82), CR LF, end marker.
echo "$HEX" | grep -q "0d 0a 56 61 72 6e 65 6c 6c 65 0d 0a 4a 65 75 78 20 64 27 82 74 82 0d 0a 1a 00" ||
  fail "header text: $HEX"
run 1 "$VKAT" create cat.kat
has err "Ce fichier existe déjà !"

run 0 "$VKAT" add cat.kat --title "Échecs à l'école" --authors "Zoé Brûlé" --reference "Trimestra n°7" \
  --category 3/8 --keywords "jeux,, Stratégie ,Réflexion" --cards mv --description "Première ligne" --description "Deuxième"
[ "$(cat out)" = 1 ] || fail "first record not in slot 1: $(cat out)"
run 0 "$VKAT" add cat.kat --title "Antivirus" --reference "Trimestra n°300" --publisher CALYPSOR --category 4/12 \
  --memory "512K" --hardware ""
[ "$(cat out)" = 2 ] || fail "second record not in slot 2: $(cat out)"

run 0 "$VKAT" list cat.kat
printf '1\tÉchecs à l'"'"'école\tTrimestra n°   7\tDivertissement:  Jeu de société\n2\tAntivirus\tTrimestra n°300\tUtilitaires:  Virus\n' >want
diff want out >/dev/null || fail "list: $(diff want out)"

run 0 "$VKAT" show cat.kat 1
for line in "      Titre:  Échecs à l'école" "     Auteur:  Zoé Brûlé" "  Référence:  Trimestra n°   7" \
  "    Editeur:  Calypsor" "  Catégorie:  Divertissement:  Jeu de société" "  Mots-Clés:  jeux, Stratégie, Réflexion" \
  "        DOS:  DOS 2.1 ou plus                    Cartes graphiques possibles" \
  "    Mémoire:  256K                                  _X_ Mono   ___ EGA" \
  "   Matériel:  Disque dur conseillé                  ___ CGA    _X_ VGA" \
  "Description:  Première ligne" "              Deuxième"; do
  grep -qxF -- "$line" out || fail "show lacks the line '$line': $(cat out)"
done
run 0 "$VKAT" show cat.kat 2
grep -qxF -- "    Editeur:  Calypsor" out || fail "CALYPSOR does not read back as the default"
grep -qxF -- "   Matériel:                                        ___ CGA    ___ VGA" out || fail "an empty field took the default"

run 0 "$VKAT" delete cat.kat 1
run 0 "$VKAT" list cat.kat
[ "$(cut -f1,2 out)" = $'2\tAntivirus' ] || fail "after delete: $(cat out)"
run 1 "$VKAT" delete cat.kat 1
has err "ne contient pas de fiche"
run 0 "$VKAT" check cat.kat
has out "Bloc 1 : offset 120"
has out "libre"
has out "Catalogue sain."

# --- command-line mistakes ---
run 2 "$VKAT"
has err "Usage"
run 2 "$VKAT" frob cat.kat
has err "commande inconnue"
run 2 "$VKAT" add cat.kat --authors "X"
has err "--title"
run 2 "$VKAT" add cat.kat --title
has err "valeur manquante"
run 2 "$VKAT" list cat.kat --title X
has err "option inconnue"
run 2 "$VKAT" show cat.kat un
run 2 "$VKAT" show cat.kat
run 0 "$VKAT" --help
has out "Usage"

# --- refused texts leave the file as it was ---
cp "$CAT" before
run 1 "$VKAT" add cat.kat --title "Prix en €"
has err "page de code 437"
run 1 "$VKAT" add cat.kat --title "$(printf 'x%.0s' $(seq 61))"
has err "dépasse 60"
run 1 "$VKAT" add cat.kat --title T --keywords "un,$(printf 'k%.0s' $(seq 21))"
has err "plus de 20 caractères"
run 1 "$VKAT" add cat.kat --title T --keywords "$(printf 'a%.0s' $(seq 20)),$(printf 'b%.0s' $(seq 20)),$(printf 'c%.0s' $(seq 18))"
has err "trop de mots-clés"
run 1 "$VKAT" add cat.kat --title T --category 2/16
has err "Catégorie inconnue"
cmp -s before "$CAT" || fail "a refused record changed the file"

# --- damaged files ---
cp "$CAT" high.kat
printf '\x05\x00' | dd of=high.kat bs=1 seek=118 conv=notrunc 2>/dev/null
cp high.kat high.orig
run 1 "$VKAT" check high.kat
has out "Le fichier se termine après 2 bloc(s) entier(s) sur 5"
has out "Catalogue endommagé"
cmp -s high.orig high.kat || fail "check changed the file"
run 1 "$VKAT" list high.kat
has err "Erreur de disque en lecture sur l'unité C:."

cp "$CAT" short.kat
truncate -s $(( $(stat -c %s "$CAT") - 5 )) short.kat
run 1 "$VKAT" check short.kat
has out "tronqué"
run 1 "$VKAT" list short.kat
has err "Veuillez vérifier lecteur et disque."

printf 'pas un catalogue' >text.kat
run 1 "$VKAT" check text.kat
has out "trop court"
run 1 "$VKAT" list missing.kat
has err "introuvable"

# --- values that look like options; files that are not catalogues ---
run 0 "$VKAT" add cat.kat --title -h
run 0 "$VKAT" show cat.kat "$(cat out)"
grep -qxF -- "      Titre:  -h" out || fail "--title -h was not stored as the title: $(cat out)"
mkdir sub.kat
run 1 "$VKAT" list sub.kat
has err "est un répertoire, pas un catalogue."
run 1 "$VKAT" check /dev/null
has err "n'est pas un catalogue."

echo "vkat: all checks passed"
