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

tmx() { tmux -L "$E2E_SOCKET" "$@"; }
# Each part gets a server of its own: a new session must not reach the one
# still going away.
E2E_BASE=$E2E_SOCKET
part=0
next_server() {
  tmx kill-server 2>/dev/null
  part=$((part + 1))
  E2E_SOCKET="$E2E_BASE-$part"
}
pane_tty() { tmx display-message -p -t main '#{pane_tty}'; }
# The program's process: the child of the pane's shell.
program_pid() {
  local shell i
  shell=$(tmx display-message -p -t main '#{pane_pid}')
  for i in $(seq 1 50); do
    pid=$(ps -o pid= --ppid "$shell" -o comm= | awk '$2 == "varnelle" {print $1}')
    [ -n "$pid" ] && { echo "$pid"; return; }
    sleep 0.1
  done
  fail "no program process under the pane"
}
raw_mode() { stty -F "$(pane_tty)" -a | grep -qw -- -icanon && stty -F "$(pane_tty)" -a | grep -qw -- -echo; }
wait_format() {
  local i
  for i in $(seq 1 100); do
    [ "$(tmx display-message -p -t main "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$1 is not $2"
}

# Opens ALPHA.KAT through the chooser (the only catalogue there).
open_alpha() {
  wait_for "Varnelle"
  keys Space
  wait_for "Quitter"
  keys o Enter
  wait_for "OUVERTURE"
  wait_for "ALPHA"
  keys Enter
  wait_for "Quitter"
  sleep 0.3
}

# 1. Each ending signal, with the description changed on the information
#    screen (written, its commit pending) just before.
for sig in HUP TERM INT; do
  rm -f "$DIR"/*
  "$VKAT" create "$DIR/alpha.kat" --description "Principal" >/dev/null || fail "vkat create"
  "$VKAT" add "$DIR/alpha.kat" --title "Un" >/dev/null || fail "vkat add"
  "$VKAT" add "$DIR/alpha.kat" --title "Deux" >/dev/null || fail "vkat add"
  e2e_start "$DIR" "$BUILD/varnelle"
  open_alpha
  raw_mode || fail "the program is not in raw mode"
  if [ $sig = HUP ]; then
    keys C-c                       # a key like any other: nothing ends
    sleep 0.5
    [ -f "$E2E_WORK/status" ] && fail "Ctrl-C typed ended the program"
    screen_text | grep -qF "Quitter" || fail "Ctrl-C typed left the main menu"
  fi
  keys i Enter
  wait_for "Informations sur le catalogue ouvert"
  keys " $sig" F4
  wait_for "Quitter"
  sleep 0.3
  kill -$sig "$(program_pid)"
  [ "$(wait_exit)" = 0 ] || fail "SIG$sig: exit status was not 0"
  wait_format '#{alternate_on}' 0
  raw_mode && fail "SIG$sig left the terminal raw"
  "$VKAT" check "$DIR/ALPHA.KAT" >"$E2E_WORK/check" 2>&1 || fail "SIG$sig: the file is not sound: $(cat "$E2E_WORK/check")"
  [ "$("$VKAT" list "$DIR/ALPHA.KAT" | wc -l)" = 2 ] || fail "SIG$sig: the records are not all there"
  head -c 118 "$DIR/ALPHA.KAT" | grep -qaF "Principal $sig" || fail "SIG$sig: the new description is not in the file"
  next_server
done

# 2. SIGSTOP, then whoever takes the terminal meanwhile changes its modes
#    and screen; SIGCONT brings back raw mode and the whole menu.
e2e_start "$DIR" "$BUILD/varnelle"
open_alpha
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
screen_text | grep -qF "une autre session" && fail "the screen was not painted again"
keys i Enter                       # and it still takes keys
wait_for "Informations sur le catalogue ouvert"
next_server

# 3. Job control in an interactive shell: SIGTSTP stops the program with the
#    terminal put back (the shell's prompt on the normal screen); fg brings
#    it back on its full screen.
tmx -f /dev/null new-session -d -x 80 -y 25 -s main "env PS1='prompt> ' bash --norc --noprofile -i"
tmx set-option -g status off >/dev/null
wait_for "prompt>"
keys "cd '$DIR' && stty -g > '$E2E_WORK/before' && clear" Enter
sleep 0.3
keys "TERM=xterm-256color '$BUILD/varnelle'; stty -g > '$E2E_WORK/after'" Enter
open_alpha
kill -TSTP "$(program_pid)"
wait_for "Stopped"
wait_format '#{alternate_on}' 0
keys fg Enter
wait_for "Quitter"
wait_format '#{alternate_on}' 1
raw_mode || fail "fg did not bring back raw mode"
screen_text | grep -qF "prompt>" && fail "the menu was not painted again"
keys q Enter
wait_for "prompt>"
wait_format '#{alternate_on}' 0
sleep 0.3
cmp -s "$E2E_WORK/before" "$E2E_WORK/after" || fail "terminal modes not as before the program"
echo "signals: ok"
