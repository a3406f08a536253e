#!/usr/bin/env bash
# Runs clang-tidy's bug-prone and performance checks (.clang-tidy) over every source file of
# src/ with BUILD_DIR's compile commands; fails on any finding. Usage: tools/check_tidy.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/check_tidy.sh BUILD_DIR}
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
if [[ -z $runner ]]; then
  echo "check_tidy: run-clang-tidy is missing (Debian package clang-tidy)" >&2
  exit 1
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$runner" -p "$build" -j "$(nproc)" -quiet "$PWD/src/" >"$log" 2>&1; then
  grep -E "(warning|error):" "$log" | grep -v "warnings generated" | sed 's/\x1b\[[0-9;]*m//g' | head -40
  echo "check_tidy: clang-tidy found faults in src/ (whole log above, first 40 lines)"
  exit 1
fi
echo "check_tidy: src/ is clean"
