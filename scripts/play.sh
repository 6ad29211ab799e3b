#!/usr/bin/env bash
# Sets everything up, builds the program in release mode and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the program needs a desktop session to open its window." >&2
  exit 1
fi

bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLUD_TESTS=OFF -DLUD_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)"

for program in game demo; do
  if [ -x "build/release/bin/$program" ]; then
    if [ "$program" = demo ]; then
      echo "The game itself is not built yet: starting the engine demo (close the window to quit)."
    fi
    exec "build/release/bin/$program"
  fi
done
echo "Nothing to start yet: only the engine libraries and their tests are built (see README)."
