#!/bin/bash
# The main menu as a user walks it: arrows and hot keys, help opened and
# left, the refusal of a command that needs a catalogue, the quit question
# answered N then O, and the closing banner.
set -u
BUILD=$(cd "$1" && pwd)
. "$(dirname "$0")/support.bash"

e2e_start "$E2E_WORK" "$BUILD/varnelle"
wait_for "Varnelle"
keys F1                          # any key leaves the title screen
wait_for "Quitter"
wait_for "Visualiser"

# Arrows and hot keys move the highlight; the cursor follows it.
keys Down Down Down              # item 1 -> 4 (top of the second column)
sleep 0.3
[ "$(cursor)" = "12 30" ] || fail "after three Down the cursor is at $(cursor), expected item 4"
keys q                           # hot key: item 9, nothing runs
sleep 0.3
[ "$(cursor)" = "20 56" ] || fail "after q the cursor is at $(cursor), expected item 9"
keys a                           # item 7, help
sleep 0.3
[ "$(cursor)" = "12 56" ] || fail "after a the cursor is at $(cursor), expected item 7"

# Help: F1 opens it, Esc leaves it with the menu as it was.
before=$(screen_text)
keys F1
wait_for "sur 3"
keys PageDown
wait_for "Page 2 sur 3"
keys Escape
sleep 0.3
[ "$(screen_text)" = "$before" ] || fail "the screen after help differs from the screen before it"

# V needs an open catalogue.
keys v Enter
wait_for "Vous ne pouvez effectuer cette opération avant d'avoir"
wait_for "ouvert un catalogue existant. Veuillez le faire..."
keys Space
sleep 0.3
screen_text | grep -qF "Vous ne pouvez effectuer" && fail "the refusal stayed on the screen"

# Esc asks before quitting: N stays, O quits.
keys Escape
wait_for "Voulez-vous vraiment quitter Varnelle ?"
keys n
sleep 0.3
screen_text | grep -qF "Voulez-vous vraiment quitter" && fail "the question stayed after N"
[ "$(cursor)" = "16 30" ] || fail "after N the highlight moved: cursor at $(cursor)"
keys Escape
wait_for "Voulez-vous vraiment quitter Varnelle ?"
keys o
[ "$(wait_exit)" = 0 ] || fail "exit status was not 0"
screen_text | sed -n 10p | grep -qF "T R I M E S T R A" || fail "closing banner missing"
