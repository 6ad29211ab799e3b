#!/usr/bin/env bash
# Sets everything up, builds with AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the
# libFuzzer targets), runs every fuzz target for a bounded time on its seed corpus, then runs the
# whole test suite under a virtual display with OpenAL's null backend. Fails on any sanitizer report.
# Each stage starts with a line that gives the time since the start, and the build shows how far it
# is; the compiler's own output goes to build/test.build.log. LUD_JOBS sets how many processes build
# and test (every core by default). However the run ends, nothing it started goes on running, and
# its folder goes (common.sh); its last line is the verdict.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/common.sh
lud_begin_test_run test.sh
jobs=$lud_jobs

build=build/test
lud_configure "$build" "clang, sanitizers, fuzz targets, benchmarks" clang clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUD_SANITIZE=ON -DLUD_FUZZ=ON -DLUD_BENCH=ON
lud_build "$build" "$jobs"

source scripts/test-env.sh
export TMPDIR="$lud_run/tmp"
lud_watch_home

# Fuzz targets: ~20 s each, several at once; new inputs go to a scratch folder, not the repository.
fuzz_seconds=${LUD_FUZZ_SECONDS:-20}
scratch="$build/fuzz-scratch"
rm -rf "$scratch"
mkdir -p "$scratch"
if [ -s "$build/fuzzers.txt" ]; then
  fuzz_failed=0
  export build scratch root fuzz_seconds
  fuzz_jobs=$((jobs > 1 ? jobs / 2 : 1))
  lud_stage "fuzz targets: $(grep -c '' "$build/fuzzers.txt"), $fuzz_seconds s each, $fuzz_jobs at a time"
  # Under a virtual display: the game-level readers start the real game, which needs a window.
  lud_with_display "$lud_run" xargs -a "$build/fuzzers.txt" -P "$fuzz_jobs" -I{} bash scripts/fuzz-one.sh {} ||
    fuzz_failed=1
  if [ "$fuzz_failed" -ne 0 ]; then echo "A fuzz target failed." >&2; exit 1; fi
fi

lud_run_suite "$build" "$jobs"
