#!/usr/bin/env bash
# Checks that the Debian packages the build needs are installed and installs the missing ones
# with apt-get when run as root. Usage: tools/deps.sh [build|test|web|deb|fuzz]
# The tests include the browser tests, so `test` brings the web build's packages and Chromium.
set -euo pipefail

group=${1:-build}
build_pkgs=(g++ cmake ninja-build pkg-config nlohmann-json3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  fonts-mplus fonttools librsvg2-bin)
# `make deb`: dpkg-shlibdeps finds the package's Depends.
deb_pkgs=(dpkg-dev)
# The package test also validates the menu entry and the metainfo.
test_pkgs=(googletest libgtest-dev libbenchmark-dev xvfb xauth clang-format clang-tidy
  "${deb_pkgs[@]}" desktop-file-utils appstream)
# python3-brotli lets fonttools write the page's font as WOFF2; brotli makes the site's
# precompressed Brotli copies.
web_pkgs=(emscripten node-acorn python3-brotli brotli)
browser_test_pkgs=(chromium)
# `make fuzz`: Debian's clang and its libFuzzer and sanitizer runtimes.
fuzz_pkgs=(clang libclang-rt-14-dev)

case "$group" in
  build) wanted=("${build_pkgs[@]}") ;;
  test) wanted=("${build_pkgs[@]}" "${test_pkgs[@]}" "${web_pkgs[@]}" "${browser_test_pkgs[@]}") ;;
  web) wanted=("${build_pkgs[@]}" "${web_pkgs[@]}") ;;
  deb) wanted=("${build_pkgs[@]}" "${deb_pkgs[@]}") ;;
  fuzz) wanted=("${build_pkgs[@]}" "${test_pkgs[@]}" "${fuzz_pkgs[@]}") ;;
  *) echo "usage: tools/deps.sh [build|test|web|deb|fuzz]" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "deps: missing Debian packages: ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "deps: not root, so they cannot be installed here. Run:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "deps: installed ${missing[*]}"
