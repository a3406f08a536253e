#!/usr/bin/env bash
# Packs a build folder as the Debian package `make deb` makes, unpacks it into a scratch root
# and plays it from there: the menu entry and the metainfo validate, the icons are there at
# their sizes, and the installed program runs from another folder (its content and font found
# beside it): --version, --check, a scripted win of floor 1, and one drawn frame in a window.
# Usage: tools/package_test.sh BUILD_DIR
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:?usage: tools/package_test.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

# gzip: the sanitizer build's program is large, and xz would spend most of the test on it.
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" \
  -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$scratch"/out/goingup_*.deb 2>/dev/null | head -n 1)
[[ -f $deb ]] || fail "no goingup_*.deb made"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libsdl2-2.0-0* && $depends == *libsdl2-ttf* ]] ||
  fail "Depends does not come from the program's libraries: $depends"

dpkg-deb -x "$deb" "$scratch/root"
usr=$scratch/root/usr
id=io.goingup.GoingUp
desktop-file-validate "$usr/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not validate"
[[ -f $usr/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no scalable icon"
for size in 48 128 256 512; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  read -r w h < <(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$png") ||
    fail "no ${size} px icon"
  [[ $w == "$size" && $h == "$size" ]] || fail "$png is ${w}x$h"
done
for doc in copyright OFL-1.1.txt CHANGELOG.md; do
  [[ -s $usr/share/doc/goingup/$doc ]] || fail "no share/doc/goingup/$doc"
done
[[ -s $usr/share/goingup/fonts/goingup.otf ]] || fail "no font in share/goingup/fonts"

# Played from a folder with no assets of its own, with nothing pointing at the repository.
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
unset GOINGUP_ASSETS GOINGUP_FONT
game=$usr/bin/goingup
version=$(sed -n 's/^project(GoingUp VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ $("$game" --version) == "goingup $version "* ]] || fail "--version is not $version"
"$game" --check
"$game" --headless --script "$root/tests/install/win_stage01.script" --store "$scratch/store" \
  >"$scratch/win.json"
python3 - "$scratch/win.json" <<'PY'
import json, sys
dump = json.load(open(sys.argv[1]))
assert dump["objects"]["clear"]["shown"], "floor 1 was not cleared"
assert dump["store"]["Stage"] == 2, dump["store"]
PY
if command -v xvfb-run >/dev/null; then
  # SDL's own leaks at exit are not the game's (the desktop tests turn leak checks off too).
  ASAN_OPTIONS=detect_leaks=0 DBUS_SESSION_BUS_ADDRESS=disabled: SDL_AUDIODRIVER=dummy \
    xvfb-run -a "$game" --frames 2 --screenshot "$scratch/shot.png" --mute \
    --store "$scratch/store"
  [[ -s $scratch/shot.png ]] || fail "the installed game drew no frame"
fi
echo "package test: $(basename "$deb") installs and plays (Depends: $depends)"
