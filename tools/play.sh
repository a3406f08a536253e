#!/usr/bin/env bash
# Starts the game in a window; without the desktop backend, runs the sandbox headless instead.
set -euo pipefail
game=${1:-build/release/goingup}
if "$game" --version | grep -q desktop; then
  exec "$game"
fi
echo "play: this build has no desktop backend yet, so the sandbox runs headless:"
exec "$game" --headless --script tools/sandbox.script
