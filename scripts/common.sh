# What the scripts share (sourced, not run): the number of processes LUD_JOBS asks for, the stage
# lines with the time since the start, the build and its progress read from its output, the report
# at the end, and a virtual display of the run's own.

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

# Prints "NAME: passed in 4m05s" or "NAME: FAILED (exit N) after 4m05s" when the script ends; killed
# by SIGHUP, SIGINT or SIGTERM it says so and ends with 128 + the signal (129, 130, 143), whatever
# the command it was running returned. Work registered with lud_at_end runs first.
lud_report_end() {
  lud_script_name=$1
  lud_signal=""
  lud_end_work=()
  trap lud_on_exit EXIT
  trap 'lud_on_signal HUP 1' HUP
  trap 'lud_on_signal INT 2' INT
  trap 'lud_on_signal TERM 15' TERM
}
lud_at_end() {
  lud_end_work+=("$1")
}
lud_on_signal() {
  lud_signal=SIG$1
  exit $((128 + $2))
}
lud_on_exit() {
  local status=$? work
  trap - HUP INT TERM
  for work in "${lud_end_work[@]}"; do "$work" "$status" || status=$?; done
  if [ -n "$lud_signal" ]; then
    lud_stage "$lud_script_name: FAILED ($lud_signal, exit $status) after $(lud_elapsed)"
  elif [ "$status" -eq 0 ]; then
    lud_stage "$lud_script_name: passed in $(lud_elapsed)"
  else
    lud_stage "$lud_script_name: FAILED (exit $status) after $(lud_elapsed)"
  fi
  exit "$status"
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

# Builds the configured tree in $1 with $2 processes (the rest are cmake --build's own arguments,
# such as a target), the compiler's output in $1.build.log and a line at each 5% on standard output;
# on failure prints the errors and ends the script.
lud_build() {
  local build=$1 jobs=$2
  shift 2
  lud_stage "build: $jobs jobs, the compiler's output in $build.build.log"
  if ! cmake --build "$build" -j"$jobs" "$@" 2>&1 | tee "$build.build.log" | lud_build_progress; then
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

# The run's own folder under TMPDIR, in lud_run: the tests' TMPDIR ($lud_run/tmp), the virtual
# displays' authority files and the caches libraries keep under HOME. It goes when the script ends;
# what the tests left in their TMPDIR is named and fails a run that passed.
lud_make_run_folder() {
  lud_run=$(mktemp -d "${TMPDIR:-/tmp}/lud-test-run.XXXXXX")
  mkdir "$lud_run/tmp"
  lud_at_end lud_end_run_folder
}
lud_end_run_folder() {
  local status=$1 entry left=()
  for entry in "$lud_run/tmp"/* "$lud_run/tmp"/.[!.]*; do
    [ -e "$entry" ] && left+=("${entry#"$lud_run/tmp/"}")
  done
  rm -rf "$lud_run"
  if [ "$status" -eq 0 ] && [ ${#left[@]} -gt 0 ]; then
    echo "The tests left ${#left[@]} entries in their TMPDIR: ${left[*]:0:20}" >&2
    return 1
  fi
  return "$status"
}

# Sends the caches libraries keep under HOME (Mesa's shader cache, fontconfig's) to $1/test-cache.
lud_keep_caches_in() {
  export XDG_CACHE_HOME="$1/test-cache"
  export MESA_SHADER_CACHE_DIR="$XDG_CACHE_HOME/mesa_shader_cache"
  mkdir -p "$XDG_CACHE_HOME"
}

# Runs a command under a virtual X display of its own (Xvfb, 1280x720, never reset between clients)
# and ends the server after it; returns the command's status. The server picks a free display number
# itself (-displayfd), and its authority file, with a cookie for any display number, is in $1, a
# folder of the run's own: a path with spaces or a server that only has an abstract socket changes
# nothing.
lud_with_display() {
  local folder=$1 auth ready server number status=0
  shift
  auth="$folder/Xauthority"
  ready="$folder/xvfb-ready"
  rm -f "$auth" "$ready"
  # Family "wild" (ffff), no address, no display number; the name is MIT-MAGIC-COOKIE-1 in hex.
  echo "ffff 0000  0000 0012 4d49542d4d414749432d434f4f4b49452d31 0010 $(mcookie)" |
    xauth -q -f "$auth" nmerge - 2>/dev/null
  mkfifo "$ready"
  Xvfb -displayfd 3 -auth "$auth" -screen 0 1280x720x24 -noreset -nolisten tcp 3>"$ready" \
    >"$folder/xvfb.log" 2>&1 &
  server=$!
  if ! read -r -t 120 number <"$ready" || [ -z "$number" ]; then
    echo "The virtual display (Xvfb) did not start; its output:" >&2
    cat "$folder/xvfb.log" >&2
    kill "$server" 2>/dev/null
    return 1
  fi
  DISPLAY=":$number" XAUTHORITY="$auth" "$@" || status=$?
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -f "$ready"
  return "$status"
}
