#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine. Run as root it installs
# missing packages with apt; as another user it only reports what is missing.
# `setup.sh arm64` adds the cross compiler, qemu and the arm64 libraries of the ARM suite.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libsqlite3-dev libpugixml-dev libjsoncpp-dev zlib1g-dev
  libcairo2-dev librsvg2-dev libfreetype-dev libmp3lame-dev libpng-dev
  fonts-droid-fallback fonts-dejavu-core python3-fonttools openjdk-17-jdk-headless
  xvfb xauth
  android-platform-frameworks-native-headers android-liblog-dev
  clang libclang-rt-14-dev
)
if [ "${1:-}" = arm64 ]; then
  # The mixer's arm64 development package cannot sit beside the amd64 one; the build takes its
  # runtime library and the shared header instead.
  PACKAGES+=(
    g++-aarch64-linux-gnu qemu-user
    libsqlite3-dev:arm64 libpugixml-dev:arm64 libjsoncpp-dev:arm64 zlib1g-dev:arm64
    libgtest-dev:arm64 libgmock-dev:arm64 libegl-dev:arm64 libgles-dev:arm64
    libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-2.0-0:arm64
  )
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "setup: the arm64 architecture is not enabled (run as root to enable it)" >&2
      exit 1
    fi
    dpkg --add-architecture arm64
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Some machines bring node and npm from outside Debian; Debian's npm conflicts with those.
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "setup: missing packages (run as root to install): ${missing[*]}" >&2
  exit 1
fi
