#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. `./test.sh asan` uses the sanitizer preset.
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-default}
./scripts/setup.sh
# System libraries (D-Bus, X11) keep some memory until exit; only our own leaks should fail a run.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
