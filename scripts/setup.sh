#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine. Run as root it installs
# missing packages with apt; as another user it only reports what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libsqlite3-dev libpugixml-dev libjsoncpp-dev zlib1g-dev
  libcairo2-dev librsvg2-dev libfreetype-dev libmp3lame-dev
  fonts-droid-fallback fonts-dejavu-core python3-fonttools openjdk-17-jdk-headless
  xvfb xauth
  clang libclang-rt-14-dev
)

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
