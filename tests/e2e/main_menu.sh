#!/bin/bash
# The main menu as a user walks it: arrows and hot keys, help opened and
# left, the refusal of a command that needs a catalogue, the quit question
# answered N then O, and the closing banner.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"

e2e_start "$E2E_WORK" "$BUILD/varnelle"
wait_title
keys F1                          # any key leaves the title screen
wait_for "Quitter"
wait_for "Visualiser"

# Arrows and hot keys move the highlight; the cursor follows it.
keys Down Down Down              # item 1 -> 4 (top of the second column)
wait_cursor "12 30" "after three Down, item 4"
keys q                           # hot key: item 9, nothing runs
wait_cursor "20 56" "after q, item 9"
keys a                           # item 7, help
wait_cursor "12 56" "after a, item 7"

# Help: F1 opens it, Esc leaves it with the menu as it was.
before=$(screen_text)
keys F1
wait_for "sur 3"
keys PageDown
wait_for "Page 2 sur 3"
keys Escape
wait_until "the screen after help differs from the screen before it" screen_is "$before"

# V needs an open catalogue.
keys v Enter
wait_for "Vous ne pouvez effectuer cette opération avant d'avoir"
wait_for "ouvert un catalogue existant. Veuillez le faire..."
keys Space
wait_gone "Vous ne pouvez effectuer"

# Esc asks before quitting: N stays, O quits.
keys Escape
wait_for "Voulez-vous vraiment quitter Varnelle ?"
keys n
wait_gone "Voulez-vous vraiment quitter"
wait_cursor "16 30" "after N the highlight stays"
keys Escape
wait_for "Voulez-vous vraiment quitter Varnelle ?"
keys o
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"
wait_until "closing banner missing" row_shows 10 "T R I M E S T R A"
