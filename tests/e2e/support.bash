# Helpers shared by the end-to-end scripts: each runs a program in its own
# detached tmux server at 80 x 25 and reads the screen back.
# Sourced by the scripts, not run as a test itself.

if ! command -v tmux >/dev/null 2>&1; then
  echo "FAIL: tmux is not installed (make test installs it: see the README)"
  exit 1
fi

# The checks read the screen as UTF-8 and match multibyte characters, and
# tmux renders it only under a UTF-8 locale: the scripts set theirs, as a
# fresh system sets none. The programs themselves need no locale.
export LC_ALL=C.UTF-8
unset LANGUAGE

E2E_SOCKET="varnelle-e2e-$$-$RANDOM"
E2E_WORK=$(mktemp -d)
trap 'tmux -L "$E2E_SOCKET" kill-server 2>/dev/null; rm -rf "$E2E_WORK"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen_text
  exit 1
}

# e2e_start DIR COMMAND...: starts COMMAND in DIR; its exit status lands in
# $E2E_WORK/status, and the pane stays open afterwards.
e2e_start() {
  local dir=$1; shift
  rm -f "$E2E_WORK/status"
  tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -x 80 -y 25 -s main \
    "cd '$dir' && TERM=xterm-256color $* ; echo \$? > '$E2E_WORK/status.tmp'; mv '$E2E_WORK/status.tmp' '$E2E_WORK/status'; sleep 600"
  tmux -L "$E2E_SOCKET" set-option -g status off >/dev/null
}

screen_text() { tmux -L "$E2E_SOCKET" capture-pane -p -t main; }
screen_escapes() { tmux -L "$E2E_SOCKET" capture-pane -p -e -t main; }
keys() { tmux -L "$E2E_SOCKET" send-keys -t main "$@"; }
cursor() { tmux -L "$E2E_SOCKET" display-message -p -t main '#{cursor_y} #{cursor_x}'; }

# wait_for TEXT [SECONDS]: polls the screen until TEXT shows. The default
# leaves room for a machine busy with other builds: a pass costs nothing.
wait_for() {
  local text=$1 limit=${2:-30} i=0
  while [ $i -lt $((limit * 10)) ]; do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.1; i=$((i + 1))
  done
  fail "did not see: $text"
}

# wait_exit [SECONDS]: waits for the program to end and echoes its status.
wait_exit() {
  local limit=${1:-30} i=0
  while [ ! -f "$E2E_WORK/status" ] && [ $i -lt $((limit * 10)) ]; do sleep 0.1; i=$((i + 1)); done
  [ -f "$E2E_WORK/status" ] || fail "the program did not end"
  cat "$E2E_WORK/status"
}

# open_catalogue NAME: from the title screen, opens the catalogue NAME (as
# the chooser lists it, upper case) with main-menu item O, the first one
# of the list, and waits for the menu.
open_catalogue() {
  wait_for "Varnelle"
  keys Space
  wait_for "Quitter"
  keys o Enter
  wait_for "OUVERTURE"
  wait_for "$1"
  keys Enter
  sleep 0.5
  wait_for "Quitter"
}

# e2e_open_catalogue DIR NAME: starts the program in DIR and opens the
# catalogue NAME (as the chooser lists it) with main-menu item O.
e2e_open_catalogue() {
  e2e_start "$1" "$BUILD/varnelle"
  wait_for "Varnelle"
  keys Space
  wait_for "Quitter"
  keys o Enter
  wait_for "$2"
  keys Enter
  wait_for "Quitter"
}
