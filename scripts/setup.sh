#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing (through sudo when not run as
# root; a user who has no sudo is told what to run as root). Safe to run again.
# usage: setup.sh [play|test]
#   play  what building the game program and its Resources folder needs, and the GL driver it draws with
#   test  that and what the whole tree, the tests and the sanitizer build need (the default)
set -euo pipefail

# The program: the compiler and CMake; SDL2, Xlib (the lost-display handlers), OpenGL, OpenAL,
# Vorbis and Lua, which it links; cairo, FreeType, libpng, Vorbis's encoder and the DejaVu fonts (the
# condensed face comes in -extra), which the resource generator draws, writes and encodes the Resources
# folder with; Mesa's driver, which a window draws through.
PLAY_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libx11-dev libjpeg-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libopenal-dev libvorbis-dev liblua5.1-0-dev
  libfreetype-dev libpng-dev libcairo2-dev fonts-dejavu-core fonts-dejavu-extra
)
# The rest of the tree and its tests: clang with its sanitizer and fuzzer runtimes, GoogleTest and
# GoogleMock, Google Benchmark, Box2D (the rain benchmark's comparison), the virtual display; git for
# working on the tree.
TEST_PACKAGES=(
  git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
  xvfb xauth
)

case "${1:-test}" in
  play) PACKAGES=("${PLAY_PACKAGES[@]}") ;;
  test) PACKAGES=("${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: setup.sh [play|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# What root would run to install them, for a user who cannot.
root_command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"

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

# Says what to run as root instead, and ends with status 1.
ask_for_root() {
  echo "$1 As root (su -, or a console), run:" >&2
  echo "  $root_command" >&2
  echo "then run this again." >&2
  exit 1
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "All ${#PACKAGES[@]} packages are installed."
  exit 0
fi
echo "Installing ${#missing[@]} of ${#PACKAGES[@]} packages: ${missing[*]}"
# A Debian installed with a root password gives its user no sudo.
if [ -n "$SUDO" ] && ! command -v sudo >/dev/null; then
  ask_for_root "This user is not root, and there is no sudo here to install them with."
fi
if ! apt_get update -q || ! apt_get install -y -q --no-install-recommends "${missing[@]}"; then
  if [ -n "$SUDO" ]; then ask_for_root "Installing them through sudo failed."; fi
  exit 1
fi
