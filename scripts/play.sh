#!/usr/bin/env bash
# Sets up what playing needs, builds the game program and its Resources folder in release mode and
# starts it (the hub's Exit door, or closing the window, quits). Each stage starts with a line that
# gives the time since the start, and the build shows how far it is; the compiler's own output goes
# to build/release.build.log. LUD_JOBS sets how many processes build (every core by default).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
lud_report_end play.sh
lud_read_jobs

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the program needs a desktop session to open its window." >&2
  exit 1
fi

lud_stage "packages: checking what playing needs"
bash scripts/setup.sh play

build=build/release
mkdir -p build
lud_stage "configure: $build (release), its output in $build.configure.log"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUD_TESTS=OFF -DLUD_BENCH=OFF >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
# Only the program: building it generates the Resources folder it reads.
lud_build "$build" "$lud_jobs" --target game

lud_stage "game: starting $build/bin/game"
exec "$build/bin/game"
