#!/bin/sh
# Checks that the Debian packages given as arguments are installed.
# As root the missing ones are installed with apt-get; otherwise the exact
# commands to run as root are printed and the build stops.
missing=""
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = "0" ]; then
  echo "Installing:$missing"
  # Two targets built side by side (the tests and the fuzzers) take turns.
  exec 9>/tmp/varnelle-packages.lock
  command -v flock >/dev/null && flock 9
  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing && exit 0
  echo "apt-get failed" >&2
  exit 1
fi
echo "Missing packages. Install them as root with:" >&2
echo "  apt-get update" >&2
echo "  apt-get install -y$missing" >&2
exit 1
