#!/usr/bin/env bash
# Sets everything up, builds the whole tree with g++ (Debian's default compiler) in release mode in
# build/gcc, with every warning an error, then runs the whole test suite under a virtual display as
# test.sh does. What holds under clang must hold under g++ as well: the two warn about other things,
# optimise otherwise, and take the arguments of a call in orders of their own. No sanitizers and no
# fuzz targets (clang's); LUD_JOBS sets how many processes build and test, as for test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
lud_report_end test-gcc.sh
lud_read_jobs
jobs=$lud_jobs

lud_stage "packages: checking what the build and the tests need"
bash scripts/setup.sh test

lud_make_run_folder
build=build/gcc
mkdir -p build
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
lud_stage "configure: $build (g++, release, warnings as errors), its output in $build.configure.log"
# -Werror: a warning fails every run until it is mended, not only the one that compiled its file.
lud_run env CC=gcc CXX=g++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Werror \
  "${launcher[@]}" >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
lud_build "$build" "$jobs"

source scripts/test-env.sh
export TMPDIR="$lud_run/tmp"
lud_watch_home
lud_run_suite "$build" "$jobs"
