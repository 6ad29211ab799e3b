#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when they are missing
# (through sudo when not run as root). Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
  libsdl2-dev libsdl2-image-dev libx11-dev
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

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# apt-get, waiting while another package manager (an unattended upgrade, a second setup run) holds
# Debian's package lock: apt-get waits for the dpkg lock itself, and a run refused for the lists
# lock is tried again; ten minutes at the most.
apt_get() {
  local deadline=$((SECONDS + 600)) log status
  log=$(mktemp)
  while true; do
    status=0
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$log" || status=$?
    cat "$log" >&2
    if [ "$status" -eq 0 ] || ! grep -qE 'Could not get lock|Unable to (acquire|lock)' "$log" \
        || [ "$SECONDS" -ge "$deadline" ]; then
      rm -f "$log"
      return "$status"
    fi
    echo "Another package manager holds the package lock: waiting." >&2
    sleep 5
  done
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_get update -q
  apt_get install -y -q --no-install-recommends "${missing[@]}"
fi
