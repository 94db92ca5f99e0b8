#!/bin/bash
# The terminal front end to end: keyecho in a tmux pane of exactly 80 x 25
# shows its frame and colours, reports the keys sent to it, and leaves the
# terminal as it found it.
# Usage: bash tests/e2e/terminal.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: terminal.sh BUILD_DIR}" && pwd)
. "$(dirname "$0")/support.bash"
KEYECHO="$BUILD/keyecho"
[ -x "$KEYECHO" ] || fail "$KEYECHO not built"

e2e_start_shell
keys "stty -g > $E2E_WORK/before; clear" Enter
wait_until "no prompt after clear" screen_matches '^prompt>$'

keys "$KEYECHO; echo \"status=\$?\"; stty -g > $E2E_WORK/after" Enter
wait_for 'Varnelle keyecho'
wait_format '#{alternate_on}' 1
wait_format '#{pane_width}x#{pane_height}' 80x25

wait_until "bottom edge missing" row_matches 25 '^╚═*.*╝$'
row_matches 1 '^╔═*' || fail "top-left corner and top edge missing"
shows '░▒▓│┤' || fail "block and line glyphs missing"
shows '☺☻♥♦' || fail "PC glyphs of the control bytes missing"

# The title is yellow (bright brown, CGA 14) on blue (CGA 1): SGR 93 and 44.
title=$(screen_escapes | head -1)
echo "$title" | grep -qE $'\e\\[([0-9]+;)*93(;[0-9]+)*m' || fail "bright yellow (SGR 93) missing: $(printf '%q' "$title")"
echo "$title" | grep -qE $'\e\\[([0-9]+;)*44(;[0-9]+)*m' || fail "blue background (SGR 44) missing: $(printf '%q' "$title")"

# Ctrl-Enter as modifyOtherKeys sends it: CSI 27;5;13~.
keys -H 1b 5b 32 37 3b 35 3b 31 33 7e
wait_for 'Dernière touche : 1C0A'
keys BTab
wait_for 'Dernière touche : 0F00'
keys F1
wait_for 'Dernière touche : 3B00'
keys -l 'é'
wait_for 'Dernière touche : 0082'
wait_for 'Précédentes : 0082 3B00 0F00 1C0A'

keys q
wait_until "keyecho did not end with status 0" screen_matches '^status=0$'
wait_until "no prompt after keyecho" screen_matches '^prompt>$'
wait_format '#{alternate_on}' 0
wait_format '#{cursor_flag}' 1
wait_until "the shell kept no modes after keyecho" test -s "$E2E_WORK/after"
cmp -s "$E2E_WORK/before" "$E2E_WORK/after" ||
  fail "terminal modes not restored: $(cat "$E2E_WORK/before") vs $(cat "$E2E_WORK/after")"

screen_matches '^Fin de keyecho\.$' || fail "the line above the cursor was not left on the normal screen"
shows '╔' && fail "the full screen is still visible"
escapes_match $'\e\\[([0-9]+;)*92(;[0-9]+)*m(\e\\[[0-9;]*m)*Fin de keyecho' ||
  fail "the line left behind lost its colour"

# A terminal without colours shows the program as a monochrome screen does,
# even when the colour switch "C" is given: no colour SGR reaches it, neither
# on the full screen nor in the banner left above the prompt.
colour_sgr=$'\e\\[([0-9]+;)*(3[0-7]|4[0-7]|9[0-7]|10[0-7])(;[0-9]+)*m'
VARNELLE="$BUILD/varnelle"
[ -x "$VARNELLE" ] || fail "$VARNELLE not built"
keys "clear; TERM=vt100 $VARNELLE C; echo \"mono=\$?\"" Enter
wait_for 'catalogue de logiciels'
wait_for 'Pressez une touche'
wait_format '#{alternate_on}' 1
escapes_match "$colour_sgr" && fail "colours sent to a terminal without colours"
escapes_match $'\e\\[([0-9]+;)*[147](;[0-9]+)*m' || fail "no monochrome looks (bright, underline, reverse)"
keys Up
wait_for 'Quitter'
keys q Enter
wait_until "the program did not end with status 0" screen_matches '^mono=0$'
wait_for 'T R I M E S T R A'
escapes_match "$colour_sgr" && fail "the banner left behind is in colour"

echo "terminal: ok"
exit 0
