#!/usr/bin/env bash
# The browser tests (tests/web): builds the web site into BUILD_DIR/site, installs playwright-core
# from npm when it is missing (no browser download: the tests drive Debian's chromium), serves
# the site on 127.0.0.1 and plays it in headless Chromium.
# Usage: tools/web/browser_tests.sh BUILD_DIR [node --test options]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:?usage: tools/web/browser_tests.sh BUILD_DIR}
shift

bash "$root/tools/web/build.sh" "$build" >"$build.log" 2>&1 || {
  tail -n 40 "$build.log" >&2
  echo "browser tests: the web build failed (whole log: $build.log)" >&2
  exit 1
}

tests=$root/tests/web
bash "$root/tools/web/test_package.sh"

cd "$tests"
export GOINGUP_SITE=$build/site
# The install and offline checks mostly wait for Chromium's service-worker update (up to a
# minute), so they run beside the others, in a browser of their own, and the portal build's
# checks after them.
node --test --test-concurrency=1 "$@" offline.mjs portal.mjs >"$build.offline.log" 2>&1 &
offline=$!
status=0
node --test --test-concurrency=1 "$@" . || status=$?
if ! wait "$offline"; then
  cat "$build.offline.log" >&2
  echo "browser tests: the install, offline or portal checks failed (log: $build.offline.log)" >&2
  status=1
fi
tail -n 8 "$build.offline.log"
exit "$status"
