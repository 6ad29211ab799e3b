#!/usr/bin/env bash
# Sets everything up, builds the whole tree with g++ (Debian's default compiler) in release mode in
# build/gcc, with every warning an error, then runs the whole test suite under a virtual display as
# test.sh does. What holds under clang must hold under g++ as well: the two warn about other things,
# optimise otherwise, and take the arguments of a call in orders of their own. No sanitizers and no
# fuzz targets (clang's); LUD_JOBS sets how many processes build and test, as for test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
lud_begin_test_run test-gcc.sh
jobs=$lud_jobs

build=build/gcc
# -Werror: a warning fails every run until it is mended, not only the one that compiled its file.
lud_configure --ccache "$build" "g++, release, warnings as errors" gcc g++ -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS=-Werror
lud_build "$build" "$jobs"

source scripts/test-env.sh
export TMPDIR="$lud_run/tmp"
lud_watch_home
lud_run_suite "$build" "$jobs"
