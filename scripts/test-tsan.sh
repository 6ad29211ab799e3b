#!/usr/bin/env bash
# Sets everything up, builds the whole tree with ThreadSanitizer (clang) in build/tsan, then runs under
# it the tests of the libraries that start threads (core, render, sound, network) and Level1 played by
# its route, under a virtual display with OpenAL's null backend. Fails on any report: races that
# ThreadSanitizer finds inside the system libraries it cannot see into are listed, each with its
# reason, in scripts/tsan.supp; nothing of the project's own is.
#
# Apart from scripts/test.sh: the sanitizer suite there already takes most of CI's time on a machine
# of two cores, and this build and run would take it past its limit.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# One test program of build/tsan/bin with its gtest filter, its output in $logs (the runs below).
if [ "${1:-}" = "--one" ]; then
  program=$2 filter=$3 status=0
  (cd build/tsan/bin && "./$program" --gtest_filter="$filter") >"$logs/$program.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAILED: $program ($filter), exit $status; its output:"
    grep -E -m1 -A60 "WARNING: ThreadSanitizer|\[  FAILED  \]" "$logs/$program.log" || tail -60 "$logs/$program.log"
    exit 1
  fi
  touch "$logs/$program.passed"
  echo "passed: $program ($filter), $(grep -E '^\[  PASSED  \]' "$logs/$program.log")"
  exit 0
fi

source scripts/common.sh
lud_begin_test_run test-tsan.sh
jobs=$lud_jobs

build=build/tsan
lud_configure --ccache "$build" "clang, ThreadSanitizer" clang clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUD_TSAN=ON
lud_build "$build" "$jobs"

export TMPDIR="$lud_run/tmp"
lud_keep_home_in "$lud_run"
lud_watch_home
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$(lud_option_path "$root/scripts/tsan.supp")"
export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
export SDL_AUDIODRIVER=dummy

# Each line: a test program of build/tsan/bin and its gtest filter.
runs=(
  "core_tests *"
  "render_tests *"
  "render_gl_tests *"
  "sound_tests *"
  "sound_output_tests *"
  "lud_network_tests *"
  "lud_network_lan_tests *"
  "game_level_tests Level1PlayTest.*"
)
logs="$build/tsan-logs"
rm -rf "$logs"
mkdir -p "$logs"
export logs
printf '%s\n' "${runs[@]}" >"$logs/runs.txt"
status=0
lud_stage "tests: ${#runs[@]} programs, $jobs at a time, under a virtual display"
lud_with_display "$lud_run" xargs -a "$logs/runs.txt" -P "$jobs" -L1 bash scripts/test-tsan.sh --one ||
  status=1
passed=$(find "$logs" -name '*.passed' | wc -l)
echo "ThreadSanitizer: $passed passed, $(( ${#runs[@]} - passed )) failed"
exit "$status"
