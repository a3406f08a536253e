#!/usr/bin/env bash
# Makes the game's font: M+ (Debian fonts-mplus) cut down to the characters the string tables
# use (assets/texts/*.json and assets/texts/<language>/*.json) plus printable ASCII, with
# fonttools' pyftsubset.
# Usage: tools/subset_font.sh OUT_FONT [TEXTS_DIR]
# GOINGUP_SOURCE_FONT picks another source font.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: tools/subset_font.sh OUT_FONT [TEXTS_DIR]" >&2
  exit 2
fi
out=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
texts=${2:-$root/assets/texts}
source_font=${GOINGUP_SOURCE_FONT:-/usr/share/fonts/opentype/mplus/Mplus1-ExtraBold.otf}

if [[ ! -f $source_font ]]; then
  echo "subset_font: $source_font is missing (Debian package fonts-mplus)" >&2
  exit 1
fi
if ! command -v pyftsubset >/dev/null; then
  echo "subset_font: pyftsubset is missing (Debian package fonttools)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every character of every text, one file for pyftsubset. A table that is not an object of
# key: text stops the build with its name.
python3 - "$texts" >"$work/chars.txt" <<'PY'
import json, pathlib, sys
chars = set()
for path in sorted(pathlib.Path(sys.argv[1]).rglob("*.json")):
    try:
        table = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as e:
        sys.exit(f"subset_font: {path}: {e}")
    if not isinstance(table, dict):
        sys.exit(f"subset_font: {path}: expected an object of key: text")
    for value in table.values():
        if isinstance(value, str):
            chars.update(value)
chars.discard("\n")
sys.stdout.write("".join(sorted(chars)))
PY

mkdir -p "$(dirname "$out")"
pyftsubset "$source_font" \
  --text-file="$work/chars.txt" --unicodes=U+0020-007E \
  --layout-features='*' --output-file="$work/font" 2>"$work/log" || {
  cat "$work/log" >&2
  exit 1
}
mv "$work/font" "$out"
