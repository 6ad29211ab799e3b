# What the scripts share (sourced, not run): the number of processes LUD_JOBS asks for, the stage
# lines with the time since the start, and the build's progress read from its output.

# The number of processes to build and test with, in lud_jobs: LUD_JOBS, every core by default.
# Refuses anything but a positive number before any work starts.
lud_read_jobs() {
  lud_jobs=${LUD_JOBS:-$(nproc)}
  if ! [[ $lud_jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "LUD_JOBS must be a number of processes, not \"$lud_jobs\"" >&2
    exit 2
  fi
}

# The time since the script started, as 4m05s.
lud_elapsed() {
  printf '%dm%02ds' $((SECONDS / 60)) $((SECONDS % 60))
}

lud_stage() {
  echo "[$(lud_elapsed)] $*"
}

# Prints "NAME: passed in 4m05s" or "NAME: FAILED (exit N) after 4m05s" when the script ends.
lud_report_end() {
  lud_script_name=$1
  trap lud_on_exit EXIT
}
lud_on_exit() {
  local status=$?
  if [ "$status" -eq 0 ]; then
    lud_stage "$lud_script_name: passed in $(lud_elapsed)"
  else
    lud_stage "$lud_script_name: FAILED (exit $status) after $(lud_elapsed)"
  fi
}

# Reads the build's output and prints a line each time it is another 5% further: make's "[ 37%]" or
# Ninja's "[120/387]" lines.
lud_build_progress() {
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
      lud_stage "build: $percent%"
    fi
  done
}

# Builds the configured tree in $1 with $2 processes, the compiler's output in $1.build.log and a
# line at each 5% on standard output; on failure prints the errors and ends the script.
lud_build() {
  local build=$1 jobs=$2
  lud_stage "build: $jobs jobs, the compiler's output in $build.build.log"
  if ! cmake --build "$build" -j"$jobs" 2>&1 | tee "$build.build.log" | lud_build_progress; then
    grep -E -A3 "error|Error" "$build.build.log" | head -80
    exit 1
  fi
  lud_stage "build: done"
  grep -E "warning:" "$build.build.log" | sort -u | head -40 || true
}

# A path as a sanitizer option's value: quoted, so that spaces, colons and commas in it stay part of
# the value (the options are split at those).
lud_option_path() {
  case $1 in
    *\"*) printf "'%s'" "$1" ;;
    *) printf '"%s"' "$1" ;;
  esac
}
