#!/usr/bin/env bash
# Sets everything up, builds with AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the
# libFuzzer targets), runs every fuzz target for a bounded time on its seed corpus, then runs the
# whole test suite under a virtual display with OpenAL's null backend. Fails on any sanitizer report.
# Each stage starts with a line that gives the time since the start, and the build shows how far it
# is; the compiler's own output goes to build/test.build.log. LUD_JOBS sets how many processes build
# and test (every core by default).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# The time since the start, as 4m05s.
elapsed() {
  printf '%dm%02ds' $((SECONDS / 60)) $((SECONDS % 60))
}
stage() {
  echo "[$(elapsed)] $*"
}
trap 'status=$?; if [ "$status" -eq 0 ]; then stage "test.sh: passed in $(elapsed)"; else stage "test.sh: FAILED (exit $status) after $(elapsed)"; fi' EXIT

# Reads the build's output and prints a line each time it is another 5% further: make's "[ 37%]" or
# Ninja's "[120/387]" lines.
build_progress() {
  local line shown=0 percent
  while IFS= read -r line; do
    if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
      percent=${BASH_REMATCH[1]}
    elif [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      percent=$((BASH_REMATCH[1] * 100 / BASH_REMATCH[2]))
    else
      continue
    fi
    if ((percent >= shown + 5)); then
      shown=$((percent - percent % 5))
      stage "build: $percent%"
    fi
  done
}

jobs=${LUD_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "LUD_JOBS must be a number of processes, not \"$jobs\"" >&2
  exit 2
fi
stage "packages: checking what the build and the tests need"
bash scripts/setup.sh test

build=build/test
mkdir -p build
stage "configure: $build (clang, sanitizers, fuzz targets, benchmarks), its output in $build.configure.log"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUD_SANITIZE=ON -DLUD_FUZZ=ON -DLUD_BENCH=ON >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
stage "build: $jobs jobs, the compiler's output in $build.build.log"
if ! cmake --build "$build" -j"$jobs" 2>&1 | tee "$build.build.log" | build_progress; then
  grep -E -A3 "error|Error" "$build.build.log" | head -80
  exit 1
fi
stage "build: done"
grep -E "warning:" "$build.build.log" | sort -u | head -40 || true

source scripts/test-env.sh

# Fuzz targets: ~20 s each, several at once; new inputs go to a scratch folder, not the repository.
fuzz_seconds=${LUD_FUZZ_SECONDS:-20}
scratch="$build/fuzz-scratch"
rm -rf "$scratch"
mkdir -p "$scratch"
if [ -s "$build/fuzzers.txt" ]; then
  fuzz_failed=0
  export build scratch root fuzz_seconds
  fuzz_jobs=$((jobs > 1 ? jobs / 2 : 1))
  stage "fuzz targets: $(grep -c '' "$build/fuzzers.txt"), $fuzz_seconds s each, $fuzz_jobs at a time"
  # Under a virtual display: the game-level readers start the real game, which needs a window.
  xvfb-run -a -s "-screen 0 1280x720x24 -noreset" \
    xargs -a "$build/fuzzers.txt" -P "$fuzz_jobs" -I{} bash scripts/fuzz-one.sh {} || fuzz_failed=1
  if [ "$fuzz_failed" -ne 0 ]; then echo "A fuzz target failed." >&2; exit 1; fi
fi

stage "suite: ctest, $jobs at a time, under a virtual display"
xvfb-run -a -s "-screen 0 1280x720x24 -noreset" \
  ctest --test-dir "$build" -j"$jobs" --output-on-failure --timeout 600
