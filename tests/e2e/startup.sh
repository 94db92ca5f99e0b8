#!/bin/bash
# Start-up and shutdown as a user sees them: the title screen, the closing
# banner left above the prompt, a missing screen library, a damaged one, and
# the same screens whatever the locale.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"

# 1. The built program: title screen, any key (an arrow), the main menu,
#    Q to quit, the banner; exit status 0.
e2e_start "$E2E_WORK" "$BUILD/varnelle"
# What stays on screen after the exit is checked with the alternate screen on.
[ "$(tmux -L "$E2E_SOCKET" show-options -gwv alternate-screen)" = on ] || fail "tmux alternate screen is off"
wait_title
keys Up
wait_for "Quitter"
keys q Enter
wait_for "T R I M E S T R A"
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"
wait_until "banner text not on row 10" row_shows 10 "c'est sur le 36-15   T R I M E S T R A"
wait_until "banner frame not on row 1" row_matches 1 "^┌─*┐$"
wait_until "banner frame not on row 11" row_matches 11 "^└─*┘$"
wait_cursor "11 0" "after the exit, row 12, column 1"

# 2. A copy of the program with no library in reach.
mkdir -p "$E2E_WORK/alone"
cp "$BUILD/varnelle" "$E2E_WORK/alone/"
e2e_start "$E2E_WORK/alone" ./varnelle
[ "$(wait_exit)" = 0 ] || fail "exit status without library was not 0"
# An empty line, the three lines, an empty line: the cursor ends on row 6
# (the pane drops the space that ends the second line).
expected=$(printf '%s\n' "" \
  "Une erreur s'est produite lors du chargement du fichier \"QUINTAR.TSL\"." \
  "Veuillez vous assurer que ce fichier se trouve dans le même répertoire" \
  "que Varnelle." "")
wait_until "the lines without a library differ" rows_are 1 5 "$expected"
wait_cursor "5 0" "after the lines, row 6, column 1"

# 3. A library whose screen 24 (the title, stored outside the resident part)
#    cannot be read: the disk-missing dialog, then Esc ends with 0.
mkdir -p "$E2E_WORK/damaged"
cp "$BUILD/varnelle" "$BUILD/QUINTAR.TSL" "$E2E_WORK/damaged/"
printf '\377\377' | dd of="$E2E_WORK/damaged/QUINTAR.TSL" bs=1 seek=$((4 * 24 + 1)) conv=notrunc 2>/dev/null
e2e_start "$E2E_WORK/damaged" ./varnelle
wait_for 'Disk with "QUINTAR.TSL" is missing from drive C: or that file is corrupt.'
wait_for "Press Enter to retry file or press ESC to abort program and exit to DOS."
keys Enter
wait_for 'Disk with "QUINTAR.TSL" is missing from drive C: or that file is corrupt.'
keys Escape
[ "$(wait_exit)" = 0 ] || fail "exit status after Esc was not 0"
# Esc leaves a cleared screen with the cursor at the top left.
wait_until "the screen was not cleared after Esc" screen_blank
wait_cursor "0 0" "after Esc, row 1, column 1"

# 4. The program ignores the locale: under LC_ALL=C, as under C.UTF-8, the
#    title screen shows its accented and line-drawing characters alike.
title_under() {
  e2e_start "$E2E_WORK" env LC_ALL=$1 LANG= "$BUILD/varnelle"
  wait_title >/dev/null
  screen_text
  keys Up
  wait_for "Quitter" >/dev/null
  keys q Enter
  [ "$(wait_exit)" = 0 ] || fail "exit status under LC_ALL=$1 was not 0"
  tmux -L "$E2E_SOCKET" kill-server
}
utf8_title=$(title_under C.UTF-8) || { echo "$utf8_title"; exit 1; }
plain_title=$(title_under C) || { echo "$plain_title"; exit 1; }
[ "$plain_title" = "$utf8_title" ] || fail "the title screen under LC_ALL=C differs from the one under C.UTF-8"
printf '%s\n' "$plain_title" | sed -n 1p | grep -q "^┌─*┐$" || fail "no frame on row 1 under LC_ALL=C"
