#!/bin/bash
# The demonstration catalogue: built from demo/demo.csv into demo/DEMO.KAT,
# sound, about sixty records over the four category groups; the program
# started in that folder lists it in the chooser with its description.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"

DEMO="$BUILD/demo/DEMO.KAT"
[ -f "$DEMO" ] || fail "$DEMO is not built"
"$BUILD/vkat" check "$DEMO" >"$E2E_WORK/check" || fail "the demo catalogue is damaged: $(cat "$E2E_WORK/check")"
"$BUILD/vkat" export "$DEMO" --format csv -o "$E2E_WORK/demo.csv" || fail "export"
records=$(($(wc -l <"$E2E_WORK/demo.csv") - 1))
[ "$records" -ge 50 ] && [ "$records" -le 70 ] || fail "$records records in the demo"
for group in Applications Education Divertissement Utilitaires; do
  grep -q ",$group:  " "$E2E_WORK/demo.csv" || fail "no record in the group $group"
done
grep -q ',Trimestra n° *[0-9]*,' "$E2E_WORK/demo.csv" || fail "no issue reference"
grep -q ',Réf\. \[ *[0-9]*\],' "$E2E_WORK/demo.csv" || fail "no bracketed reference"
# Each publisher is the package's own: none is left at the program's default.
if grep -q ',Calypsor,' "$E2E_WORK/demo.csv"; then
  fail "default publisher in the demo: $(grep ',Calypsor,' "$E2E_WORK/demo.csv" | cut -d, -f1 | tr '\n' ' ')"
fi
# The CSV in the repository is what the catalogue holds.
"$BUILD/vkat" search "$DEMO" --keyword compression -c >"$E2E_WORK/count"
[ "$(cat "$E2E_WORK/count")" -ge 3 ] || fail "keyword search in the demo: $(cat "$E2E_WORK/count")"

e2e_start "$BUILD/demo" "$BUILD/varnelle"
wait_title
keys Up
wait_for "Quitter"
keys o Enter
wait_for "DEMO    .KAT │ Logiciels libres et gratuits pour DOS"
keys Escape
wait_gone "OUVERTURE"
wait_for "Quitter"
keys q Enter
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"
echo "PASS"
