#!/usr/bin/env bash
# Sets everything up, builds the game in release mode and starts it (close its window to quit).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the program needs a desktop session to open its window." >&2
  exit 1
fi

bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLUD_TESTS=OFF -DLUD_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)"

exec build/release/bin/game
