#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a desktop window.
# Extra arguments go to the game (./run.sh --headless --frames 120 --screenshot shot.png).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec ./build/tarrowind "$@"
