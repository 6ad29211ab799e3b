#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when they are missing
# (through sudo when not run as root). Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
  libsdl2-dev libsdl2-image-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libopenal-dev libvorbis-dev liblua5.1-0-dev
  libfreetype-dev libpng-dev libcairo2-dev fonts-dejavu-core
  xvfb xauth
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
