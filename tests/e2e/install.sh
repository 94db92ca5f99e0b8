#!/bin/bash
# The installed tree: cmake --install into a scratch prefix puts the program
# and its screen library in lib/varnelle, a link to the program and vkat in
# bin, the manual pages in share/man/man1; the installed program, started
# through the link from a folder without a library, finds its own and
# reaches the main menu.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"

P="$E2E_WORK/prefix dir/usr"
cmake --install "$BUILD" --prefix "$P" >"$E2E_WORK/install.log" 2>&1 || fail "install: $(cat "$E2E_WORK/install.log")"
for f in lib/varnelle/varnelle bin/vkat; do [ -x "$P/$f" ] || fail "$f is not installed"; done
for f in lib/varnelle/QUINTAR.TSL share/man/man1/varnelle.1 share/man/man1/vkat.1; do
  [ -f "$P/$f" ] || fail "$f is not installed"
done
[ -L "$P/bin/varnelle" ] || fail "bin/varnelle is not a link"
[ "$(readlink -f "$P/bin/varnelle")" = "$(readlink -f "$P/lib/varnelle/varnelle")" ] ||
  fail "bin/varnelle leads to $(readlink -f "$P/bin/varnelle")"
[ ! -e "$P/bin/QUINTAR.TSL" ] || fail "the library is beside the link too"

"$P/bin/vkat" --help | grep -qF "vkat export FICHIER" || fail "the installed vkat"
if command -v man >/dev/null 2>&1; then
  man -l "$P/share/man/man1/vkat.1" 2>/dev/null | grep -qF "repair ENDOMMAGÉ NOUVEAU" || fail "vkat.1 does not render"
  man -l "$P/share/man/man1/varnelle.1" 2>/dev/null | grep -qF "QUINTAR.TSL" || fail "varnelle.1 does not render"
fi

mkdir -p "$E2E_WORK/elsewhere"
e2e_start "$E2E_WORK/elsewhere" "'$P/bin/varnelle'"
wait_title
keys Up
wait_for "Quitter"
keys q Enter
[ "$(wait_exit)" = 0 ] || fail "the installed program did not end with 0"
tmux -L "$E2E_SOCKET" kill-server

# The Debian package holds the same tree under /usr and names the terminfo
# library among its dependencies.
if command -v dpkg >/dev/null 2>&1; then
  (cd "$BUILD" && cpack -G DEB -B "$E2E_WORK/package") >"$E2E_WORK/cpack.log" 2>&1 || fail "cpack: $(cat "$E2E_WORK/cpack.log")"
  DEB=$(ls "$E2E_WORK"/package/varnelle_*.deb)
  dpkg -c "$DEB" >"$E2E_WORK/contents"
  for f in ./usr/lib/varnelle/varnelle ./usr/lib/varnelle/QUINTAR.TSL ./usr/bin/vkat ./usr/share/man/man1/varnelle.1 \
    ./usr/share/man/man1/vkat.1 "./usr/bin/varnelle -> ../lib/varnelle/varnelle"; do
    grep -qF -- "$f" "$E2E_WORK/contents" || fail "the package lacks $f: $(cat "$E2E_WORK/contents")"
  done
  dpkg-deb -f "$DEB" Depends | grep -q "libtinfo6" || fail "the package does not depend on the terminfo library"
fi
echo "PASS"
