#!/usr/bin/env bash
# Installs the browser tests' npm package (playwright-core, tests/web) when it is missing or older
# than its lock file; no browser download: the tests and the bench drive Debian's chromium.
set -euo pipefail
tests=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tests/web
if [[ ! -d $tests/node_modules/playwright-core ||
      $tests/package-lock.json -nt $tests/node_modules/.package-lock.json ]]; then
  (cd "$tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
