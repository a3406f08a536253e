#!/usr/bin/env bash
# How much the compiler reads: the preprocessed lines of a few headers and of every .cpp under
# src/, with the build's own include paths (configure the asan build first: its generated
# folder is one of them). Usage: tools/pp_lines.sh [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
flags=(-std=c++20 -Isrc -Ibuild/asan/generated -I/usr/include/SDL2)
if [ $# -gt 0 ]; then
  for f in "$@"; do printf '%8d %s\n' "$(g++ "${flags[@]}" -E -x c++ "$f" | wc -l)" "$f"; done
  exit 0
fi
total=0
game=0
while IFS= read -r f; do
  extra=()
  case "$f" in src/backends/sdl/*) extra=(-DGOINGUP_HAVE_SDL=1) ;; esac
  n=$(g++ "${flags[@]}" "${extra[@]}" -E "$f" | wc -l)
  total=$((total + n))
  case "$f" in src/stage/* | src/stages/* | src/menus/* | src/economy/* | src/sandbox/* | src/state/*) game=$((game + n)) ;; esac
done < <(find src -name '*.cpp' -not -path 'src/backends/web/*' | sort)
echo "game .cpp (state stage stages menus economy sandbox): $game"
echo "all src .cpp (but the browser backend, which needs emscripten): $total"
