# What the scripts share (sourced, not run): the number of processes LUD_JOBS asks for, the stage
# lines with the time since the start, the commands a run starts and how they end, the start of a
# run of the tests, the configuration, the build and its progress read from its output, the report
# at the end, the run's own folder, and a virtual display of the run's own.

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

# --- The commands a run starts ---------------------------------------------------------------------
# Bash runs a trap only once the foreground command has ended, and a command in the script's own
# process group takes the signals sent to the group (Ctrl+C) without the script. So a run starts each
# long command in the background in a process group of its own, waits for it with `wait` (which a
# trapped signal cuts short), and ends every group it started when it ends, however it ends.
# (Sourced again, as test-env.sh does, this keeps the groups already started.)
[ -n "${lud_groups+set}" ] || lud_groups=()

# How long a group that was told to end may take before it is killed, and how long the kill may
# take, in tenths of a second: a sanitizer build's leak check at exit takes seconds on a slow machine.
lud_end_limit=150

# Starts a command in the background in a process group of its own, whose id is its pid, in
# lud_started. Its standard input is /dev/null (a background group that reads the terminal is
# stopped). SIGINT and SIGQUIT are set back to their defaults: a script started in the background
# (`&` in a script) has them ignored, and SDL, and so the game the tests send SIGINT to, takes a
# signal only where it is not ignored. Redirections given to the call apply to the command.
lud_start() {
  perl -e '$SIG{INT} = $SIG{QUIT} = "DEFAULT";
    setpgrp(0, 0) or die "setpgrp: $!\n";
    exec { $ARGV[0] } @ARGV or do { print STDERR "$ARGV[0]: $!\n"; exit 127 }' -- "$@" </dev/null &
  lud_started=$!
  lud_groups+=("$lud_started")
}

# Waits for the command lud_start started as group $1, then ends what it left running in its group;
# returns the command's status.
lud_wait() {
  local status=0
  wait "$1" || status=$?
  lud_end_groups "$1"
  return "$status"
}

# Runs a command as lud_start starts it and waits for it; returns its status.
lud_run() {
  lud_start "$@"
  lud_wait "$lud_started"
}

# The fields after the command's name in /proc/PID/stat (state, parent, process group, ...), in
# lud_stat; fails for a process that is gone. The name, in parentheses, may hold anything.
lud_read_stat() {
  local line
  { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 1
  # Split at the spaces; the fields are numbers and a state letter, nothing a glob would take.
  # shellcheck disable=SC2206
  lud_stat=(${line##*) })
}

# Whether process $1 runs: a zombie, which only waits to be reaped, does not.
lud_running() {
  lud_read_stat "$1" && [ "${lud_stat[0]}" != Z ]
}

# Whether this script's child $1 runs and has not made its process group yet (between the fork and
# the launcher's setpgrp). Only a child not yet reaped: a reaped one's pid may be another's by now.
lud_child_before_group() {
  lud_read_stat "$1" && [ "${lud_stat[1]}" = "$BASHPID" ] && [ "${lud_stat[2]}" != "$1" ] &&
    [ "${lud_stat[0]}" != Z ]
}

# The processes that run (zombies, which only wait to be reaped, aside) whose field $1 of lud_stat
# (1 the parent, 2 the process group) is $2, in lud_processes.
lud_find_processes() {
  local stat pid
  lud_processes=()
  for stat in /proc/[0-9]*/stat; do
    pid=${stat#/proc/}
    pid=${pid%/stat}
    lud_read_stat "$pid" && [ "${lud_stat[$1]}" = "$2" ] && [ "${lud_stat[0]}" != Z ] &&
      lud_processes+=("$pid")
  done
  return 0
}

# Whether anything of process group $1 still runs: zombies aside.
lud_group_alive() {
  lud_child_before_group "$1" && return 0
  kill -0 -- "-$1" 2>/dev/null || return 1
  lud_find_processes 2 "$1"
  [ ${#lud_processes[@]} -gt 0 ]
}

# Sends signal $1 to process groups $2..., and to a leader that has not made its group yet.
lud_signal_groups() {
  local signal=$1 group
  shift
  for group in "$@"; do
    kill "-$signal" -- "-$group" 2>/dev/null || true
    if lud_child_before_group "$group"; then kill "-$signal" "$group" 2>/dev/null || true; fi
  done
}

# Waits until no process of groups $2... runs, $1 tenths of a second at the most.
lud_wait_groups_gone() {
  local tries=$1 group
  shift
  for group in "$@"; do
    while lud_group_alive "$group"; do
      ((tries-- > 0)) || return 1
      sleep 0.1
    done
  done
}

# Ends process groups $@: SIGTERM (and SIGCONT for a stopped process), SIGKILL for what still runs
# after the limit; returns once none of them runs, and forgets them.
lud_end_groups() {
  local group kept=()
  [ $# -gt 0 ] || return 0
  lud_signal_groups TERM "$@"
  lud_signal_groups CONT "$@"
  if ! lud_wait_groups_gone "$lud_end_limit" "$@"; then
    lud_signal_groups KILL "$@"
    lud_wait_groups_gone "$lud_end_limit" "$@" || echo "Processes of groups $* would not end." >&2
  fi
  for group in "$@"; do wait "$group" 2>/dev/null || true; done
  for group in "${lud_groups[@]}"; do
    [[ " $* " == *" $group "* ]] || kept+=("$group")
  done
  lud_groups=("${kept[@]}")
  return 0
}

# Ends every group the run started, the last started first; and any other child of the script's that
# still runs, such as one a signal met between its start and its note in lud_groups.
lud_end_children() {
  local ends=() i child
  for ((i = ${#lud_groups[@]} - 1; i >= 0; i--)); do ends+=("${lud_groups[i]}"); done
  lud_find_processes 1 "$BASHPID"
  for child in "${lud_processes[@]}"; do
    [[ " ${ends[*]} " == *" $child "* ]] || ends+=("$child")
  done
  lud_end_groups "${ends[@]}"
}

# --- The report at the end -------------------------------------------------------------------------
# Prints "NAME: passed in 4m05s" or "NAME: FAILED (exit N) after 4m05s" when the script ends, its last
# line; killed by SIGHUP, SIGINT or SIGTERM it says so and ends with 128 + the signal (129, 130, 143),
# whatever the command it was running returned. First it ends every command the run started, then the
# work registered with lud_at_end runs. A signal that was ignored when the script started (SIGINT for
# `&` in a script, SIGHUP under nohup) stays ignored: bash cannot trap it, and the commands, in groups
# of their own, are not sent it with the script's group.
lud_report_end() {
  lud_script_name=$1
  lud_signal=""
  lud_end_work=()
  # The script's own output, for the end: a signal may come while a command's output is redirected.
  exec {lud_stdout}>&1 {lud_stderr}>&2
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
  # The clean-up runs to its end whatever arrives meanwhile: cut short, it would leave what it ends.
  trap '' HUP INT TERM
  set +e
  exec 1>&"$lud_stdout" 2>&"$lud_stderr"
  lud_end_children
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

# --- The start of a run of the tests and its configuration ----------------------------------------
# What a script that builds and runs the tests does first: the report at its end under the name $1,
# the number of processes in lud_jobs, the packages the build and the tests need, the run's folder.
lud_begin_test_run() {
  lud_report_end "$1"
  lud_read_jobs
  lud_stage "packages: checking what the build and the tests need"
  bash scripts/setup.sh test
  lud_make_run_folder
}

# lud_configure [--ccache] BUILD WHAT CC CXX CMAKE-ARGUMENTS...: configures the tree BUILD (WHAT says
# what it is, on the stage line) with the C and C++ compilers CC and CXX, cmake's output in
# BUILD.configure.log, which is printed, and the script ended with status 1, when cmake fails.
# --ccache compiles through ccache where it is installed.
lud_configure() {
  local launcher=()
  if [ "$1" = --ccache ]; then
    shift
    if command -v ccache >/dev/null; then
      launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
  fi
  local build=$1 what=$2 cc=$3 cxx=$4
  shift 4
  mkdir -p "$(dirname "$build")"
  lud_stage "configure: $build ($what), its output in $build.configure.log"
  lud_run env CC="$cc" CXX="$cxx" cmake -S . -B "$build" "$@" "${launcher[@]}" >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
}

# --- The build -------------------------------------------------------------------------------------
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
# on failure prints the first errors and ends the script with status 1. The build's output reaches
# the progress through a FIFO beside the log.
lud_build() {
  local build=$1 jobs=$2 status=0 output="$1.build-output"
  shift 2
  lud_stage "build: $jobs jobs, the compiler's output in $build.build.log"
  rm -f "$output"
  mkfifo "$output"
  # $1: the log, $2: the FIFO, which the build opens itself (the script, opening it to write, would
  # wait for a reader); the rest: the build. pipefail: the build's status, not tee's.
  lud_start bash -c 'set -o pipefail; "${@:3}" 2>&1 | tee "$1" >"$2"' lud-build "$build.build.log" "$output" \
    cmake --build "$build" -j"$jobs" "$@"
  lud_build_progress <"$output"
  lud_wait "$lud_started" || status=$?
  rm -f "$output"
  if [ "$status" -ne 0 ]; then
    # sed reads to the end: head would stop grep, whose SIGPIPE pipefail would take for the status.
    grep -E -A3 "error|Error" "$build.build.log" | sed -n 1,80p || true
    exit 1
  fi
  lud_stage "build: done"
  grep -E "warning:" "$build.build.log" | sort -u | sed -n 1,40p || true
}

# A path as a sanitizer option's value: quoted, so that spaces, colons and commas in it stay part of
# the value (the options are split at those).
lud_option_path() {
  case $1 in
    *\"*) printf "'%s'" "$1" ;;
    *) printf '"%s"' "$1" ;;
  esac
}

# --- The run's own folder --------------------------------------------------------------------------
# The run's own folder under TMPDIR, in lud_run: the tests' TMPDIR ($lud_run/tmp), the virtual
# displays' authority files, the caches libraries keep under HOME and the per-user services' places
# (lud_keep_home_in). It goes when the script ends; what the tests left in their TMPDIR, or changed
# among HOME's entries (lud_watch_home), is named and fails a run that passed. First the folders of
# runs that were killed outright go.
lud_make_run_folder() {
  local parent=${TMPDIR:-/tmp}
  lud_remove_dead_runs "$parent"
  lud_run=$(mktemp -d "$parent/lud-test-run.XXXXXX")
  lud_hold_run_lock "$lud_run"
  mkdir "$lud_run/tmp"
  lud_at_end lud_end_run_folder
}

# Holds the lock that marks the run's folder $1 in use. Every command the run starts inherits it,
# the display servers aside, so the lock is free once nothing of a dead run runs but its servers. It
# is taken before it gets its name, so that no run finds it free while it is being made.
lud_hold_run_lock() {
  exec {lud_lock_fd}>"$1/lock.new"
  flock -n "$lud_lock_fd"
  mv "$1/lock.new" "$1/lock"
}

# Removes the run folders under $1 of runs killed outright (SIGKILL, a machine that went down) once
# nothing of theirs runs, and first ends the display servers such a run left.
lud_remove_dead_runs() {
  local folder fd
  for folder in "$1"/lud-test-run.*; do
    [ -f "$folder/lock" ] || continue
    { exec {fd}<"$folder/lock"; } 2>/dev/null || continue
    if flock -n "$fd"; then
      lud_end_servers_of "$folder"
      rm -rf "$folder"
      echo "Removed $folder, the folder of a run that was killed."
    fi
    exec {fd}<&-
  done
}

# Ends the display servers a run started in folder $1 (their pids in $1/servers): each only while it
# is still a server of that folder, as its authority file shows, since its pid may be another
# process's by now.
lud_end_servers_of() {
  local pid command tries
  [ -f "$1/servers" ] || return 0
  while read -r pid; do
    command=$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline") || continue
    [[ $command == *" $1/Xauthority "* ]] || continue
    kill -TERM "$pid" 2>/dev/null || true
    tries=$lud_end_limit
    while lud_running "$pid" && ((tries-- > 0)); do sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done <"$1/servers"
}

lud_end_run_folder() {
  local status=$1 entry left=() changed
  for entry in "$lud_run/tmp"/* "$lud_run/tmp"/.[!.]*; do
    [ -e "$entry" ] && left+=("${entry#"$lud_run/tmp/"}")
  done
  changed=$(lud_home_changes)
  exec {lud_lock_fd}>&-
  rm -rf "$lud_run"
  if [ "$status" -eq 0 ] && [ ${#left[@]} -gt 0 ]; then
    echo "The tests left ${#left[@]} entries in their TMPDIR: ${left[*]:0:20}" >&2
    status=1
  fi
  if [ "$status" -eq 0 ] && [ -n "$changed" ]; then
    echo "HOME's entries changed while the tests ran: $changed. The tests must leave HOME as they" \
      "found it (if a program of yours wrote there meanwhile, run again)." >&2
    status=1
  fi
  return "$status"
}

# --- HOME ------------------------------------------------------------------------------------------
# HOME's top entries, each with the time it last changed (a folder's changes when an entry is made
# in it or removed), one a line. Left out: what the user's own shells, editors and desktop write
# there while a run goes on.
lud_home_entries() {
  [ -n "${HOME:-}" ] || return 0
  find "$HOME/" -mindepth 1 -maxdepth 1 -printf '%P\t%T@\n' 2>/dev/null | LC_ALL=C sort |
    grep -v -E '^\.(bash_history|zsh_history|lesshst|viminfo|python_history|xsession-errors)'$'\t' || true
}

# Notes HOME's top entries, which lud_end_run_folder holds the run to.
lud_watch_home() {
  lud_home_entries >"$lud_run/home-entries"
}

# HOME's top entries that are new, changed or gone since lud_watch_home, as ".dbus (new), ...".
lud_home_changes() {
  local name time found=()
  local -A before after
  [ -f "$lud_run/home-entries" ] || return 0
  while IFS=$'\t' read -r name time; do before[$name]=$time; done <"$lud_run/home-entries"
  while IFS=$'\t' read -r name time; do after[$name]=$time; done < <(lud_home_entries)
  for name in "${!after[@]}"; do
    if [ -z "${before[$name]+set}" ]; then found+=("$name (new)")
    elif [ "${before[$name]}" != "${after[$name]}" ]; then found+=("$name (changed)")
    fi
  done
  for name in "${!before[@]}"; do
    [ -n "${after[$name]+set}" ] || found+=("$name (gone)")
  done
  [ ${#found[@]} -gt 0 ] || return 0
  printf -v name '%s, ' "${found[@]}"
  echo "${name%, }"
}

# Keeps what the tests' libraries would keep under HOME, or reach through the user's session, in
# folder $1: the caches (Mesa's shader cache, fontconfig's) in $1/test-cache, XDG_RUNTIME_DIR (where
# the user's sound servers and session services listen) in $1/runtime, and addresses that lead
# nowhere for the session's D-Bus, so that libdbus, which SDL opens, neither speaks to the user's bus
# nor, where there is none (ssh, a console), starts one with dbus-launch (which writes ~/.dbus), and
# for PulseAudio, which would else try the system's and the network's servers (the tests' sound
# goes to OpenAL's null output and SDL's dummy one anyway).
lud_keep_home_in() {
  export XDG_CACHE_HOME="$1/test-cache"
  export MESA_SHADER_CACHE_DIR="$XDG_CACHE_HOME/mesa_shader_cache"
  export XDG_RUNTIME_DIR="$1/runtime"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$1/runtime/no-session-bus"
  export PULSE_SERVER="unix:$1/runtime/no-sound-server"
  mkdir -p "$XDG_CACHE_HOME"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# --- The virtual display ---------------------------------------------------------------------------
# The folder $1 as an absolute path, made if it is missing: the authority file's path must hold
# wherever the command runs.
lud_absolute_folder() {
  mkdir -p -- "$1" && (cd -- "$1" && pwd)
}

# Starts a virtual X display (Xvfb, 1280x720, never reset between clients) whose authority file, with
# a cookie for any display number, is in folder $1 (absolute); its number in lud_display, its process
# group in lud_started (ended with the run's groups). The server picks a free display number itself
# (-displayfd) and writes it to a file in $1 once it takes clients. It holds no lock of the run's
# (lud_hold_run_lock), and its pid goes to $1/servers, where a later run finds it if this one is
# killed outright.
lud_start_display() {
  local folder=$1 auth="$1/Xauthority" number="$1/xvfb-display" tries=1200 server
  rm -f "$auth" "$number"
  # Family "wild" (ffff), no address, no display number; the name is MIT-MAGIC-COOKIE-1 in hex.
  echo "ffff 0000  0000 0012 4d49542d4d414749432d434f4f4b49452d31 0010 $(mcookie)" |
    xauth -q -f "$auth" nmerge - 2>/dev/null
  local xvfb=(Xvfb -displayfd 3 -auth "$auth" -screen 0 1280x720x24 -noreset -nolisten tcp)
  # Two calls: closing the lock's descriptor where no run holds one would be an ambiguous redirect.
  if [ -n "${lud_lock_fd:-}" ]; then
    lud_start "${xvfb[@]}" 3>"$number" >"$folder/xvfb.log" 2>&1 {lud_lock_fd}>&-
  else
    lud_start "${xvfb[@]}" 3>"$number" >"$folder/xvfb.log" 2>&1
  fi
  server=$lud_started
  echo "$server" >>"$folder/servers"
  # A line, ended, once the server is up; a server that is gone writes none.
  until { read -r lud_display <"$number"; } 2>/dev/null; do
    if ! lud_group_alive "$server" || ((tries-- == 0)); then
      echo "The virtual display (Xvfb) did not start; its output:" >&2
      cat "$folder/xvfb.log" >&2
      lud_end_groups "$server"
      return 1
    fi
    sleep 0.1
  done
  lud_started=$server
}

# Runs a command under a virtual X display of its own (lud_start_display), its authority file in
# folder $1 (relative or absolute), and ends the server after it; returns the command's status. In a
# script that called lud_report_end, the command runs as lud_start starts it, so that the script's
# trap ends it and the server whatever signal reaches the script. By hand, it runs in the foreground
# of a subshell whose exit ends the server: the terminal's input and Ctrl+C reach it (a debugger
# works), and Ctrl+C or a closed terminal ends the server too.
lud_with_display() {
  local folder status=0 server
  folder=$(lud_absolute_folder "$1") || return 2
  shift
  if [ -n "${lud_script_name:-}" ]; then
    lud_start_display "$folder" || return 1
    server=$lud_started
    lud_run env DISPLAY=":$lud_display" XAUTHORITY="$folder/Xauthority" "$@" || status=$?
    lud_end_groups "$server"
    return "$status"
  fi
  (
    lud_groups=()
    trap lud_end_children EXIT
    lud_start_display "$folder" || exit 1
    DISPLAY=":$lud_display" XAUTHORITY="$folder/Xauthority" "$@"
  )
}

# --- The suite -------------------------------------------------------------------------------------
# Runs the whole suite of build $1, $2 tests at a time, under a virtual display in the run's folder,
# then says which tests were skipped and why; returns ctest's status.
lud_run_suite() {
  local status=0
  lud_stage "suite: ctest, $2 at a time, under a virtual display"
  rm -f "$1/Testing/Temporary/LastTest.log"
  lud_with_display "$lud_run" ctest --test-dir "$1" -j"$2" --output-on-failure --timeout 600 || status=$?
  lud_report_skipped "$1"
  return "$status"
}

# --- Skipped tests ---------------------------------------------------------------------------------
# After ctest in build $1: how many tests were skipped, and why, from ctest's log of its last run
# (GoogleTest prints the reason GTEST_SKIP gives between "Skipped" and "[  SKIPPED ]"); one line per
# reason, with the number of tests that gave it and the first of them. Prints nothing when none was.
lud_report_skipped() {
  local log="$1/Testing/Temporary/LastTest.log"
  [ -f "$log" ] || return 0
  awk '
    /^[0-9]+\/[0-9]+ Test: / { test = $3; reason = "" }
    /: Skipped$/ { reading = 1; next }
    reading && /^\[  SKIPPED \]/ { reading = 0 }
    reading && NF { reason = reason (reason == "" ? "" : " ") $0 }
    /^Skip regular expression found in output|^Skip return code/ {
      n++
      if (reason == "") reason = "(no reason given)"
      if (!(reason in count)) { order[++reasons] = reason; first[reason] = test }
      count[reason]++
    }
    END {
      if (n == 0) exit
      printf "skipped: %d test%s, for the reasons they gave:\n", n, n == 1 ? "" : "s"
      for (i = 1; i <= reasons; i++) {
        r = order[i]
        printf "  %d test%s (%s%s): %s\n", count[r], count[r] == 1 ? "" : "s", first[r], count[r] == 1 ? "" : ", ...", r
      }
    }' "$log"
}
