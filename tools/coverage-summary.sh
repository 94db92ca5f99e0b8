#!/bin/sh
# Line and branch coverage of each folder of src/ from the counters a
# coverage build's test run left (tests themselves left out). Branches that
# only throw (the library's own allocation failures) and the ones gcc marks
# unreachable are not counted. Writes BUILD/coverage.json and an HTML report
# in BUILD/coverage/.
set -eu
build=${1:?coverage build directory}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/coverage"
gcovr --root "$root" --object-directory "$build" -j "$(nproc)" \
  --filter "$root/src/" --exclude '.*_test\.cc$' \
  --exclude-throw-branches --exclude-unreachable-branches \
  --json-summary "$build/coverage.json" --html-details "$build/coverage/index.html" >/dev/null
python3 - "$build/coverage.json" <<'PY'
import collections, json, sys
files = json.load(open(sys.argv[1]))["files"]
folders = collections.defaultdict(lambda: [0, 0, 0, 0])
for f in files:
    name = f["filename"]
    folder = name.split("/")[1] if name.startswith("src/") else name
    t = folders[folder]
    t[0] += f["line_covered"]; t[1] += f["line_total"]
    t[2] += f["branch_covered"]; t[3] += f["branch_total"]
def pct(a, b): return f"{100.0 * a / b:5.1f} %" if b else "    -  "
print(f"{'folder':<10} {'lines':>8} {'':>13} {'branches':>9} {'':>13}")
for folder in sorted(folders):
    lc, lt, bc, bt = folders[folder]
    print(f"src/{folder:<6} {pct(lc, lt):>8} {lc:>6}/{lt:<6} {pct(bc, bt):>9} {bc:>6}/{bt:<6}")
PY
echo "HTML report: $build/coverage/index.html"
