#!/usr/bin/env bash
# Builds the game for the browser with Debian's emscripten into BUILD_DIR/site, a folder of
# static files (the page, its scripts, the wasm module, the asset pack, the font).
# Usage: tools/web/build.sh [BUILD_DIR]   (default build/web)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build/web}
jobs=${JOBS:-$(nproc)}

for tool in emcmake em++ node python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "web: $tool is missing (tools/deps.sh web installs emscripten and what it needs)" >&2
    exit 1
  fi
done

# Emscripten's optimiser needs acorn, which Debian keeps in its own Node module folder; the
# machine's Node may not be Debian's and may not look there.
debian_modules=/usr/share/nodejs
if [[ -d $debian_modules/acorn ]]; then
  export NODE_PATH=$debian_modules${NODE_PATH:+:$NODE_PATH}
fi

json_config=$(dirname "$(find /usr/share/cmake /usr/lib/cmake /usr/share -maxdepth 3 \
  -name nlohmann_jsonConfig.cmake -print -quit 2>/dev/null)")
if [[ ! -f $build/CMakeCache.txt ]]; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DGOINGUP_TESTS=OFF -DGOINGUP_BENCH=OFF -Dnlohmann_json_DIR="$json_config" >/dev/null
fi
cmake --build "$build" --target goingup_site -j "$jobs"
echo "web: the site is in $build/site (make serve-web serves it)"
