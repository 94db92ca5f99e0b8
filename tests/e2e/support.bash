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

E2E_SERVERS="varnelle-e2e-$$-$RANDOM"
E2E_SOCKET=$E2E_SERVERS
E2E_SESSIONS=0
E2E_WORK=$(mktemp -d)
# Every tmux server of the script, found by its socket's name.
e2e_stop_servers() {
  local socket
  for socket in "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SERVERS"-*; do
    [ -S "$socket" ] && tmux -S "$socket" kill-server 2>/dev/null
  done
}
trap 'e2e_stop_servers; rm -rf "$E2E_WORK"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen_text
  exit 1
}

# e2e_session COMMAND: an 80 x 25 session that runs COMMAND, on a tmux server
# of its own. The server of the session before may still be going away after
# kill-server returns, and a new session that reaches it fails.
e2e_session() {
  tmux -L "$E2E_SOCKET" kill-server 2>/dev/null
  E2E_SESSIONS=$((E2E_SESSIONS + 1))
  E2E_SOCKET="$E2E_SERVERS-$BASHPID-$E2E_SESSIONS"
  tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -x 80 -y 25 -s main "$1" || fail "tmux did not start"
  tmux -L "$E2E_SOCKET" set-option -g status off >/dev/null
}

# e2e_start DIR COMMAND...: starts COMMAND in DIR; its exit status lands in
# $E2E_WORK/status, and the pane stays open afterwards.
e2e_start() {
  local dir=$1; shift
  rm -f "$E2E_WORK/status"
  e2e_session "cd '$dir' && TERM=xterm-256color $* ; echo \$? > '$E2E_WORK/status.tmp'; mv '$E2E_WORK/status.tmp' '$E2E_WORK/status'; sleep 600"
}

# e2e_start_shell: starts an interactive shell whose prompt is "prompt> ",
# and waits for it.
e2e_start_shell() {
  e2e_session "env PS1='prompt> ' bash --norc --noprofile -i"
  wait_until "no shell prompt" screen_matches '^prompt>'
}

screen_text() { tmux -L "$E2E_SOCKET" capture-pane -p -t main; }
screen_escapes() { tmux -L "$E2E_SOCKET" capture-pane -p -e -t main; }
keys() { tmux -L "$E2E_SOCKET" send-keys -t main "$@"; }
# pane_format FORMAT: a tmux format of the pane, expanded.
pane_format() { tmux -L "$E2E_SOCKET" display-message -p -t main "$1"; }
cursor() { pane_format '#{cursor_y} #{cursor_x}'; }

# The checks never sleep and hope: each waits for the screen it expects, up
# to E2E_LIMIT seconds. The default leaves room for a machine busy with other
# builds: a pass costs nothing.
E2E_LIMIT=${E2E_LIMIT:-60}

# wait_until PROBLEM COMMAND...: runs COMMAND until it succeeds; fails with
# PROBLEM when it never does.
wait_until() {
  local problem=$1 i=0; shift
  while [ $i -lt $((E2E_LIMIT * 10)) ]; do
    "$@" && return 0
    sleep 0.1; i=$((i + 1))
  done
  fail "$problem"
}

shows() { screen_text | grep -qF -- "$1"; }
hides() { ! shows "$1"; }
cursor_is() { [ "$(cursor)" = "$1" ]; }
# cursor_on_row N: the cursor stands on row N (from 1).
cursor_on_row() { [ "$(cursor | cut -d' ' -f1)" = $(($1 - 1)) ]; }
# row_shows N TEXT: row N of the screen (from 1) holds TEXT;
# row_matches N REGEX: it matches REGEX; rows_are FIRST LAST TEXT: those
# rows are TEXT, line for line.
row_shows() { screen_text | sed -n "$1p" | grep -qF -- "$2"; }
row_matches() { screen_text | sed -n "$1p" | grep -q -- "$2"; }
# screen_matches REGEX: a row matches the extended REGEX.
screen_matches() { screen_text | grep -qE -- "$1"; }
rows_are() { [ "$(screen_text | sed -n "$1,$2p")" = "$3" ]; }
# cursor_row_shows TEXT: the cursor's row holds TEXT.
cursor_row_shows() { local row; row=$(cursor | cut -d' ' -f1) && row_shows $((row + 1)) "$1"; }
screen_is() { [ "$(screen_text)" = "$1" ]; }
screen_blank() { [ -z "$(screen_text | tr -d ' \n')" ]; }
# escapes_match REGEX: the screen with its colours as escapes matches the
# extended REGEX.
escapes_match() { screen_escapes | grep -qE -- "$1"; }
# format_is FORMAT VALUE: a tmux format of the pane has that value.
format_is() { [ "$(pane_format "$1")" = "$2" ]; }

# wait_for TEXT: polls the screen until TEXT shows.
wait_for() { wait_until "did not see: $1" shows "$1"; }
# wait_gone TEXT: polls the screen until TEXT is no longer on it.
wait_gone() { wait_until "still see: $1" hides "$1"; }
# wait_cursor "ROW COLUMN" PROBLEM: polls until the cursor stands there
# (tmux counts from 0).
wait_cursor() { wait_until "$2: the cursor is not at $1" cursor_is "$1"; }
# wait_format FORMAT VALUE: polls until a tmux format of the pane has VALUE.
wait_format() { wait_until "$1 is not $2" format_is "$1" "$2"; }
# wait_title: waits for the whole title screen, down to its frame's last row.
wait_title() {
  wait_for "Pressez une touche"
  wait_until "the title screen has no frame on row 25" row_matches 25 "^└─*┘$"
}

# wait_exit: waits for the program to end and echoes its status.
# What the program drew last may reach the pane after its status: checks of
# the screen that follow wait for it.
wait_exit() {
  wait_until "the program did not end" test -f "$E2E_WORK/status"
  cat "$E2E_WORK/status"
}

# open_catalogue NAME: from the title screen, opens the catalogue NAME (as
# the chooser lists it, upper case) with main-menu item O, the first one
# of the list, and waits for the menu.
open_catalogue() {
  wait_title
  keys Space
  wait_for "Quitter"
  keys o Enter
  wait_for "OUVERTURE"
  wait_for "$1"
  keys Enter
  wait_gone "OUVERTURE"
  wait_for "Quitter"
}

# e2e_open_catalogue DIR NAME: starts the program in DIR and opens the
# catalogue NAME (as the chooser lists it) with main-menu item O.
e2e_open_catalogue() {
  e2e_start "$1" "$BUILD/varnelle"
  open_catalogue "$2"
}
