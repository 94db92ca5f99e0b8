#!/bin/bash
# vkat and the catalogue store: what it must never do to a file. Files that
# are not catalogues are refused by every command and keep their bytes.
set -u
export LC_ALL=C.UTF-8
BUILD=${1:?usage: vkat_store.sh BUILD_DIR}
source "$(dirname "$0")/cli_support.bash"

# --- a compact reference keeps its number ---
run 0 "$VKAT" create ref.kat
for typed in "Trimestra n°  32" "Trimestra n°32" "Trimestra n° 32 "; do
  run 0 "$VKAT" add ref.kat --title Essai --reference "$typed"
  run 0 "$VKAT" show ref.kat "$(cat out)"
  has out "  Référence:  Trimestra n°  32"
done
run 0 "$VKAT" add ref.kat --title Essai --reference "Réf. [32]"
run 0 "$VKAT" show ref.kat "$(cat out)"
has out "  Référence:  Réf. [  32]"

# --- files that are not catalogues ---
cp /bin/true binary
printf 'Une ligne de texte\nune autre\n' >text
: >empty
head -c 119 "$(host ref.kat)" >short
[ "$(stat -c %s short)" -eq 119 ] || fail "no 119-byte file"
for f in binary text empty short; do
  cp "$f" "$f.orig"
  run 1 "$VKAT" check "$f"
  has out "Catalogue endommagé"
  printf 'title\nOups\n' >rows.csv
  for cmd in "list $f" "show $f 1" "add $f --title Oups" "delete $f 1" "export $f --format csv" "search $f Oups" \
      "report $f --kind sommaire" "import $f --format csv rows.csv"; do
    set -- $cmd
    run 1 "$VKAT" "$@"
  done
  run 1 "$VKAT" create "$f"
  "$VKAT" repair "$f" "copy-$f.kat" >/dev/null 2>&1
  cmp -s "$f" "$f.orig" || fail "vkat changed $f"
done
run 1 "$VKAT" add binary --title Oups
has err "n'a pu être ouvert, il est porbablement endommagé."

# --- reading commands open for reading only; check tells tidying from damage ---
run 0 "$VKAT" create free.kat
run 0 "$VKAT" add free.kat --title Un
FREE=$(host free.kat)
# Two neighbouring free blocks of 10 and 12 bytes, as the store leaves them
# when it splits a free block, and a count of 3.
printf '\x07\x00\x02\0\0\0\0\0\0\0\x09\x00\x02\0\0\0\0\0\0\0\0\0' >>"$FREE"
printf '\x03\x00' | dd of="$FREE" bs=1 seek=118 conv=notrunc 2>/dev/null
cp -p "$FREE" free.orig
chmod 0444 "$FREE"
# The file's mode does not bind root: the commands then run as nobody, from
# a copy of the tool in the scratch folder (the build folder may be closed
# to others).
chmod 0755 "$W"
cp "$VKAT" "$W/vkat-reader"
reader() {
  if [ "$(id -u)" = 0 ]; then
    shift
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$W/vkat-reader" "$@"
  else
    "$@"
  fi
}
run 0 reader "$VKAT" check free.kat
has out "Information : Bloc 3 (offset"
has out "réunis à l'ouverture (22 octets ensemble)"
has out "Catalogue sain."
run 0 reader "$VKAT" list free.kat
[ "$(cut -f1,2 out)" = $'1\tUn' ] || fail "list of a read-only catalogue: $(cat out)"
run 0 reader "$VKAT" show free.kat 1
has out "      Titre:  Un"
run 0 reader "$VKAT" export free.kat --format csv
has out "Un,"
run 0 reader "$VKAT" search free.kat Un
[ "$(cut -f1,2 out)" = $'1\tUn' ] || fail "search of a read-only catalogue: $(cat out)"
run 0 reader "$VKAT" report free.kat --kind sommaire --utf8
has out "      Titre:  Un"
cmp -s "$FREE" free.orig || fail "a reading command wrote to the file"
[ "$(stat -c %Y "$FREE")" = "$(stat -c %Y free.orig)" ] || fail "a reading command touched the file"
for change in "add free.kat --title Deux" "delete free.kat 1" "import free.kat --format csv /dev/null"; do
  run 1 reader "$VKAT" $change
  has err "Le fichier \"FREE.KAT\" est en lecture seule : il n'a pas été modifié."
done
cmp -s "$FREE" free.orig || fail "a refused change altered a read-only file"
chmod 0644 "$FREE"
# Opening for writing merges the two blocks on the disk.
run 0 "$VKAT" add free.kat --title Deux
run 0 "$VKAT" check free.kat
has out "Bloc 2 : offset 144, 22 octets, libre"
grep -qF "Information" out && fail "tidied twice: $(cat out)"

# --- a create that fails leaves no file in the way of a retry ---
# The file-size limit stands for a full disk (its signal ignored, so that
# the write fails instead).
bash -c 'trap "" XFSZ; exec prlimit --fsize=100 "$0" create full.kat' "$VKAT" >out 2>err
[ $? -eq 1 ] || fail "create on a full disk did not fail: $(cat out) $(cat err)"
has err "Erreur disque pendant la création"
[ -z "$(host full.kat)" ] || fail "a failed create left a file"
run 0 "$VKAT" create full.kat

echo "vkat_store: all checks passed"
