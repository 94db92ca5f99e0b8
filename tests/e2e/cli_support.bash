# Helpers shared by the end-to-end scripts of the command-line tools: each
# script runs in a scratch folder of its own. Sourced, not run as a test.
# Expects BUILD to name the build folder.

VKAT="$BUILD/vkat"
[ -x "$VKAT" ] || { echo "FAIL: $VKAT is not built"; exit 1; }
W=$(mktemp -d)
trap 'chmod -R u+w "$W"; rm -rf "$W"' EXIT
cd "$W" || exit 1

fail() { echo "FAIL: $*"; exit 1; }
# run STATUS COMMAND...: runs COMMAND, keeps its output in out and err.
run() {
  local want=$1; shift
  "$@" >out 2>err
  local got=$?
  [ "$got" -eq "$want" ] || fail "'$*' exited $got instead of $want; stdout: $(cat out); stderr: $(cat err)"
}
has() { grep -qF -- "$2" "$1" || fail "$1 does not say '$2': $(cat "$1")"; }
# The host file of a catalogue (the DOS name is upper case).
host() { find . -maxdepth 1 -iname "$1" | head -n 1; }
