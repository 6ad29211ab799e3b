#!/usr/bin/env bash
# Sets up what playing needs, builds the game program and its Resources folder in release mode and
# starts it (the hub's Exit door, or closing the window, quits). LUD_JOBS sets how many processes
# build (every core by default).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
lud_read_jobs

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the program needs a desktop session to open its window." >&2
  exit 1
fi

bash scripts/setup.sh play
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLUD_TESTS=OFF -DLUD_BENCH=OFF >/dev/null
# Only the program: building it generates the Resources folder it reads.
cmake --build build/release -j"$lud_jobs" --target game

exec build/release/bin/game
