#!/bin/bash
# Signals from outside while the program runs on an open catalogue. Hang-up,
# termination and an interrupt sent with kill each end it with status 0, the
# change to the catalogue committed (the file checks sound and holds it) and
# the terminal put back; Ctrl-C typed is a key and ends nothing. Stopped and
# continued (SIGSTOP, or a shell's job control with SIGTSTP and fg), it is
# back in raw mode with its whole screen painted again.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"
VKAT="$BUILD/vkat"
DIR="$E2E_WORK/cats"
mkdir -p "$DIR"

pane_tty() { pane_format '#{pane_tty}'; }
# The program's process: the child of the pane's shell.
child_program() {
  ps -o pid= --ppid "$(pane_format '#{pane_pid}')" -o comm= | awk '$2 == "varnelle" {print $1}'
}
has_child_program() { [ -n "$(child_program)" ]; }
program_pid() {
  wait_until "no program process under the pane" has_child_program >&2
  child_program
}
raw_mode() { stty -F "$(pane_tty)" -a | grep -qw -- -icanon && stty -F "$(pane_tty)" -a | grep -qw -- -echo; }

# 1. Each ending signal, with the description changed on the information
#    screen (written, its commit pending) just before.
for sig in HUP TERM INT; do
  rm -f "$DIR"/*
  "$VKAT" create "$DIR/alpha.kat" --description "Principal" >/dev/null || fail "vkat create"
  "$VKAT" add "$DIR/alpha.kat" --title "Un" >/dev/null || fail "vkat add"
  "$VKAT" add "$DIR/alpha.kat" --title "Deux" >/dev/null || fail "vkat add"
  e2e_start "$DIR" "$BUILD/varnelle"
  open_catalogue ALPHA
  raw_mode || fail "the program is not in raw mode"
  # Ctrl-C is a key like any other: nothing ends, and the menu takes the
  # keys that follow it.
  [ $sig = HUP ] && keys C-c
  keys i Enter
  wait_for "Informations sur le catalogue ouvert"
  [ -f "$E2E_WORK/status" ] && fail "Ctrl-C typed ended the program"
  keys " $sig" F4
  wait_gone "Informations sur le catalogue ouvert"
  wait_for "Quitter"
  kill -$sig "$(program_pid)"
  [ "$(wait_exit)" = 0 ] || fail "SIG$sig: exit status was not 0"
  wait_format '#{alternate_on}' 0
  raw_mode && fail "SIG$sig left the terminal raw"
  "$VKAT" check "$DIR/ALPHA.KAT" >"$E2E_WORK/check" 2>&1 || fail "SIG$sig: the file is not sound: $(cat "$E2E_WORK/check")"
  [ "$("$VKAT" list "$DIR/ALPHA.KAT" | wc -l)" = 2 ] || fail "SIG$sig: the records are not all there"
  head -c 118 "$DIR/ALPHA.KAT" | grep -qaF "Principal $sig" || fail "SIG$sig: the new description is not in the file"
done

# 2. SIGSTOP, then whoever takes the terminal meanwhile changes its modes
#    and screen; SIGCONT brings back raw mode and the whole menu.
e2e_start "$DIR" "$BUILD/varnelle"
open_catalogue ALPHA
pid=$(program_pid)
kill -STOP "$pid"
tty=$(pane_tty)
stty -F "$tty" sane
printf '\033[?1049l\033[H\033[2June autre session\r\n' >"$tty"
wait_for "une autre session"
raw_mode && fail "the terminal stayed raw after stty sane"
kill -CONT "$pid"
wait_for "Quitter"
wait_format '#{alternate_on}' 1
raw_mode || fail "SIGCONT did not bring back raw mode"
wait_gone "une autre session"
keys i Enter                       # and it still takes keys
wait_for "Informations sur le catalogue ouvert"

# 3. Job control in an interactive shell: SIGTSTP stops the program with the
#    terminal put back (the shell's prompt on the normal screen); fg brings
#    it back on its full screen.
e2e_start_shell
keys "cd '$DIR' && stty -g > '$E2E_WORK/before' && clear" Enter
wait_until "the shell did not keep its modes" test -s "$E2E_WORK/before"
keys "TERM=xterm-256color '$BUILD/varnelle'; stty -g > '$E2E_WORK/after'" Enter
open_catalogue ALPHA
kill -TSTP "$(program_pid)"
wait_for "Stopped"
wait_format '#{alternate_on}' 0
keys fg Enter
wait_for "Quitter"
wait_format '#{alternate_on}' 1
raw_mode || fail "fg did not bring back raw mode"
wait_gone "prompt>"
keys q Enter
wait_for "prompt>"
wait_format '#{alternate_on}' 0
wait_until "the shell kept no modes after the program" test -s "$E2E_WORK/after"
cmp -s "$E2E_WORK/before" "$E2E_WORK/after" || fail "terminal modes not as before the program"
echo "signals: ok"
