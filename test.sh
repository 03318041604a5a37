#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. `./test.sh asan` uses the sanitizer preset;
# `./test.sh arm64` cross-builds for 64-bit ARM and runs the suite under qemu on the native pack;
# `./test.sh phone` builds the game and engine without the desktop's packages and runs them on it.
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-default}
./scripts/setup.sh "$preset"
# System libraries (D-Bus, X11) keep some memory until exit; only our own leaks should fail a run.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if [ "$preset" = arm64 ] || [ "$preset" = phone ]; then
  # The pack generator runs on the build machine with the desktop's packages; these read what it drew.
  cmake --preset default >/dev/null
  cmake --build --preset default --target resource_pack
fi
if [ "$preset" = arm64 ]; then
  mkdir -p build-arm64
  ln -sfn ../build/res build-arm64/res
  # Under qemu only the null renderer runs: the preset hides the GL drivers, and no window opens.
  unset DISPLAY
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
