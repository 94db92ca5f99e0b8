#!/bin/bash
# The terminal front end to end: keyecho in a tmux pane of exactly 80 x 25
# shows its frame and colours, reports the keys sent to it, and leaves the
# terminal as it found it.
# Usage: bash tests/e2e/terminal.sh BUILD_DIR
set -u
BUILD_DIR=${1:?usage: terminal.sh BUILD_DIR}
KEYECHO="$BUILD_DIR/keyecho"
# The pane is read back as UTF-8: the script sets its locale, as a fresh
# system sets none.
export LC_ALL=C.UTF-8
unset LANGUAGE

# Without tmux nothing here can be checked: say so as a failure rather than
# pass unseen ("make test" installs tmux).
if ! command -v tmux >/dev/null 2>&1; then
  echo "FAIL: tmux is not installed (apt-get install tmux)"
  exit 1
fi
[ -x "$KEYECHO" ] || { echo "FAIL: $KEYECHO not built"; exit 1; }

WORK=$(mktemp -d)
SOCKET="varnelle-terminal-$$"
tm() { tmux -L "$SOCKET" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- pane:"
  tm capture-pane -p -t e2e 2>/dev/null
  exit 1
}

# Polls the pane (capture-pane with the given options) until it matches
# the extended regular expression; 10 seconds at most.
wait_for() {
  local pattern=$1
  shift
  for _ in $(seq 1 200); do
    tm capture-pane -p "$@" -t e2e 2>/dev/null | grep -qE -- "$pattern" && return 0
    sleep 0.05
  done
  return 1
}

# Polls a tmux format value until it equals the expected one.
wait_format() {
  for _ in $(seq 1 200); do
    [ "$(tm display-message -p -t e2e "$1" 2>/dev/null)" = "$2" ] && return 0
    sleep 0.05
  done
  return 1
}

tm new-session -d -s e2e -x 80 -y 25 \
  "env PS1='prompt> ' bash --norc --noprofile -i" || fail "tmux did not start"
wait_for '^prompt>' || fail "no shell prompt"
tm send-keys -t e2e "stty -g > $WORK/before; clear" Enter
wait_for '^prompt>$' || fail "no prompt after clear"

tm send-keys -t e2e "$KEYECHO; echo \"status=\$?\"; stty -g > $WORK/after" Enter
wait_for 'Varnelle keyecho' || fail "keyecho did not draw its screen"
wait_format '#{alternate_on}' 1 || fail "keyecho is not on the alternate screen"
wait_format '#{pane_width}x#{pane_height}' 80x25 || fail "pane is not 80x25"

screen=$(tm capture-pane -p -t e2e)
echo "$screen" | head -1 | grep -q '^╔═*' || fail "top-left corner and top edge missing"
echo "$screen" | sed -n 25p | grep -q '^╚═*.*╝$' || fail "bottom edge missing"
echo "$screen" | grep -q '░▒▓│┤' || fail "block and line glyphs missing"
echo "$screen" | grep -q '☺☻♥♦' || fail "PC glyphs of the control bytes missing"

# The title is yellow (bright brown, CGA 14) on blue (CGA 1): SGR 93 and 44.
title=$(tm capture-pane -p -e -t e2e | head -1)
echo "$title" | grep -qE $'\e\\[([0-9]+;)*93(;[0-9]+)*m' || fail "bright yellow (SGR 93) missing: $(printf '%q' "$title")"
echo "$title" | grep -qE $'\e\\[([0-9]+;)*44(;[0-9]+)*m' || fail "blue background (SGR 44) missing: $(printf '%q' "$title")"

# Ctrl-Enter as modifyOtherKeys sends it: CSI 27;5;13~.
tm send-keys -t e2e -H 1b 5b 32 37 3b 35 3b 31 33 7e
wait_for 'Dernière touche : 1C0A' || fail "Ctrl-Enter did not arrive as 1C0A"
tm send-keys -t e2e BTab
wait_for 'Dernière touche : 0F00' || fail "Shift-Tab did not arrive as 0F00"
tm send-keys -t e2e F1
wait_for 'Dernière touche : 3B00' || fail "F1 did not arrive as 3B00"
tm send-keys -t e2e -l 'é'
wait_for 'Dernière touche : 0082' || fail "é did not arrive as 0082"
wait_for 'Précédentes : 0082 3B00 0F00 1C0A' || fail "key history wrong"

tm send-keys -t e2e q
wait_for '^status=0$' || fail "keyecho did not end with status 0"
wait_for '^prompt>$' || fail "no prompt after keyecho"
wait_format '#{alternate_on}' 0 || fail "still on the alternate screen"
wait_format '#{cursor_flag}' 1 || fail "cursor left hidden"
[ -s "$WORK/after" ] || sleep 0.2
cmp -s "$WORK/before" "$WORK/after" || fail "terminal modes not restored: $(cat "$WORK/before") vs $(cat "$WORK/after")"

after=$(tm capture-pane -p -t e2e)
echo "$after" | grep -q '^Fin de keyecho\.$' || fail "the line above the cursor was not left on the normal screen"
echo "$after" | grep -q '╔' && fail "the full screen is still visible"
tm capture-pane -p -e -t e2e | grep -qE $'\e\\[([0-9]+;)*92(;[0-9]+)*m(\e\\[[0-9;]*m)*Fin de keyecho' ||
  fail "the line left behind lost its colour"

# A terminal without colours shows the program as a monochrome screen does,
# even when the colour switch "C" is given: no colour SGR reaches it, neither
# on the full screen nor in the banner left above the prompt.
colour_sgr=$'\e\\[([0-9]+;)*(3[0-7]|4[0-7]|9[0-7]|10[0-7])(;[0-9]+)*m'
VARNELLE="$BUILD_DIR/varnelle"
[ -x "$VARNELLE" ] || fail "$VARNELLE not built"
tm send-keys -t e2e "clear; TERM=vt100 $VARNELLE C; echo \"mono=\$?\"" Enter
wait_for 'catalogue de logiciels' || fail "the program did not draw its title screen"
wait_format '#{alternate_on}' 1 || fail "the program is not on the alternate screen"
title=$(tm capture-pane -p -e -t e2e)
echo "$title" | grep -qE -- "$colour_sgr" && fail "colours sent to a terminal without colours"
echo "$title" | grep -qE $'\e\\[([0-9]+;)*[147](;[0-9]+)*m' || fail "no monochrome looks (bright, underline, reverse)"
tm send-keys -t e2e Up
wait_for 'Quitter' || fail "no main menu"
tm send-keys -t e2e q Enter
wait_for '^mono=0$' || fail "the program did not end with status 0"
wait_for 'T R I M E S T R A' || fail "the closing banner was not left above the prompt"
tm capture-pane -p -e -t e2e | grep -qE -- "$colour_sgr" && fail "the banner left behind is in colour"

echo "terminal: ok"
exit 0
