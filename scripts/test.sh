#!/usr/bin/env bash
# Sets everything up, builds with AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the
# libFuzzer targets), runs every fuzz target for a bounded time on its seed corpus, then runs the
# whole test suite under a virtual display with OpenAL's null backend. Fails on any sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh

build=build/test
mkdir -p build
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUD_SANITIZE=ON -DLUD_FUZZ=ON -DLUD_BENCH=ON >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
if ! cmake --build "$build" -j"$(nproc)" >"$build.build.log" 2>&1; then
  grep -E -A3 "error|Error" "$build.build.log" | head -80
  exit 1
fi
grep -E "warning:" "$build.build.log" | sort -u | head -40 || true

# intercept_tls_get_addr=0: the leak check at exit otherwise walks the dynamic TLS the sanitizer
# recorded for the libraries the GL driver loads and unloads, and now and then reads a range that is
# gone (the check itself crashes, "Tracer caught signal 11"). Our own code has only static TLS, which
# is still scanned; the driver's libraries are suppressed in lsan.supp anyway.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
export SDL_AUDIODRIVER=dummy

# Fuzz targets: ~20 s each, several at once; new inputs go to a scratch folder, not the repository.
fuzz_seconds=${LUD_FUZZ_SECONDS:-20}
scratch="$build/fuzz-scratch"
rm -rf "$scratch"
mkdir -p "$scratch"
if [ -s "$build/fuzzers.txt" ]; then
  fuzz_failed=0
  export build scratch root fuzz_seconds
  jobs=$(( $(nproc) > 1 ? $(nproc) / 2 : 1 ))
  # Under a virtual display: the game-level readers start the real game, which needs a window.
  xvfb-run -a -s "-screen 0 1280x720x24 -noreset" \
    xargs -a "$build/fuzzers.txt" -P "$jobs" -I{} bash scripts/fuzz-one.sh {} || fuzz_failed=1
  if [ "$fuzz_failed" -ne 0 ]; then echo "A fuzz target failed." >&2; exit 1; fi
fi

xvfb-run -a -s "-screen 0 1280x720x24 -noreset" \
  ctest --test-dir "$build" -j"$(nproc)" --output-on-failure --timeout 600
