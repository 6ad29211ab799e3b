#!/usr/bin/env bash
# Drives the runs of common.sh with stand-in commands (stand-in-run.sh, stand-in-command.sh): however a
# run ends (a signal to the script alone or to its group, SIGINT ignored from the start, SIGKILL), its
# display server and its commands end with it and its last line is the verdict; a folder of a run
# killed outright goes with the next run once nothing of it runs; a failed build ends with status 1;
# a change to HOME's entries fails a run; lud_with_display takes a relative folder; a group's
# processes and a shell's children are found, zombies aside; the skipped tests are counted with their
# reasons. Every wait is for a pid or a file, with one hang limit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../common.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/common-tests.XXXXXX")
mkdir "$work/tmp" "$work/home" "$work/bin"
# The runs make their folders here and watch this HOME, not the real ones.
export TMPDIR="$work/tmp" HOME="$work/home"
started=()
# Whatever a failed check left running: the runs' groups, their commands and display servers.
cleanup() {
  local pid
  # SIGTERM first, so that a run still going ends what it started itself, as the scripts do.
  for pid in "${started[@]}"; do running "$pid" && kill -TERM -- "-$pid" 2>/dev/null; done
  for pid in "${started[@]}"; do wait_for gone "$pid" || kill -KILL -- "-$pid" 2>/dev/null; done
  if [ -f "$work/leftovers" ]; then
    while read -r pid; do running "$pid" && kill -KILL "$pid" 2>/dev/null; done <"$work/leftovers"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# Ended from outside (the suite's own run stopped), it still ends what its runs left: the EXIT trap
# runs for a signal only when the signal is trapped.
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Waits until the command succeeds, a minute at the most: a hang limit, not a measure.
wait_for() {
  local tries=600
  until "$@"; do
    ((tries-- > 0)) || return 1
    sleep 0.1
  done
}

running() { lud_running "$1"; }
gone() { ! lud_running "$1"; }

# Starts stand-in-run.sh MODE in a process group of its own (SIGINT ignored in it with `ignore-int`),
# its output in $work/MODE.out, its marks in $work/marks/MODE; its pid in run.
start_run() {
  local mode=$1 sigint=${2:-DEFAULT}
  [ "$sigint" = ignore-int ] && sigint=IGNORE
  rm -rf "${work:?}/marks/$mode"
  mkdir -p "$work/marks/$mode"
  PATH="$work/bin:$PATH" SIGINT_AT_START=$sigint perl -e '$SIG{INT} = $ENV{SIGINT_AT_START}; setpgrp(0, 0);
    exec @ARGV' bash "$here/stand-in-run.sh" "$mode" "$work/marks/$mode" >"$work/$mode.out" 2>&1 </dev/null &
  run=$!
  started+=("$run")
}

# Waits for the run started last; its status in status.
finish_run() {
  status=0
  { wait "$run"; } 2>/dev/null || status=$?
}

# The run folders under TMPDIR.
run_folders() {
  compgen -G "$TMPDIR/lud-test-run.*" || true
}

# Holds a run's status and its last line.
expect_end() {
  local what=$1 mode=$2 expected=$3 verdict=$4
  [ "$status" -eq "$expected" ] || fail "$what: status $status, not $expected"
  local last
  last=$(tail -n 1 "$work/$mode.out")
  [[ $last == *"stand-in: $verdict"* ]] || fail "$what: the last line is \"$last\", not the verdict \"$verdict\""
}

# Starts a display run and waits for its command; the pids of the command, of the process it
# started and of the display server in command, process and server.
start_display_run() {
  start_run display "$@"
  if ! wait_for test -e "$work/marks/display/command.pid"; then
    fail "the stand-in command did not start: $(cat "$work/display.out")"
    exit 1
  fi
  command=$(<"$work/marks/display/command.pid")
  process=$(<"$work/marks/display/process.pid")
  server=$(<"$(run_folders)/servers")
  printf '%s\n' "$command" "$process" "$server" >>"$work/leftovers"
}

# A signal to the script alone, and one to its whole process group (Ctrl+C): the trap runs at once,
# ends the command, what it started and the display server, and the verdict is the last line of the
# script's output (not of the log the command's output went to).
for signal in TERM INT; do
  start_display_run
  if [ "$signal" = TERM ]; then kill -TERM "$run"; else kill -INT -- "-$run"; fi
  finish_run
  expect_end "SIG$signal" display "$([ "$signal" = TERM ] && echo 143 || echo 130)" "FAILED (SIG$signal, exit"
  gone "$command" || fail "SIG$signal: the command $command runs on"
  gone "$process" || fail "SIG$signal: the process $process the command started runs on"
  gone "$server" || fail "SIG$signal: the display server $server runs on"
  [ -z "$(run_folders)" ] || fail "SIG$signal: the run's folder stays: $(run_folders)"
done

# Started with SIGINT ignored (`&` in a script): SIGINT to its group ends nothing, and the run goes on
# under its display to its end.
start_display_run ignore-int
kill -INT -- "-$run"
touch "$work/marks/display/go"
finish_run
expect_end "SIGINT ignored" display 0 "passed"
[ -e "$work/marks/display/display-was-up" ] || fail "SIGINT ignored: the display was gone before the command ended"
gone "$process" || fail "a run that passed: the process $process its command left runs on"

# SIGKILL: the folder stays while the run's commands still run (they hold the run's lock); once they
# have ended, the next run ends the display server the dead run left and removes its folder.
start_display_run
kill -KILL "$run"
finish_run
dead=$(run_folders)
start_run empty
finish_run
[ -d "$dead" ] || fail "SIGKILL: the next run removed the folder while the dead run's command ran"
touch "$work/marks/display/go"
kill "$process"
wait_for gone "$command" || fail "SIGKILL: the command did not end"
wait_for gone "$process" || fail "SIGKILL: the command's process did not end"
start_run empty
finish_run
expect_end "the run after a killed one" empty 0 "passed"
[ ! -e "$dead" ] || fail "SIGKILL: the next run left the dead run's folder $dead"
gone "$server" || fail "SIGKILL: the next run left the dead run's display server $server"

# A display server that is already gone when the command ends changes nothing of the status.
start_run display-gone
finish_run
expect_end "a display gone first" display-gone 0 "passed"

# A build that fails with more errors than are shown: status 1, the verdict last.
printf '%s\n' '#!/bin/sh' 'for i in $(seq 200); do echo "x.cpp:$i: error: stand-in"; done' 'exit 2' >"$work/bin/cmake"
chmod +x "$work/bin/cmake"
start_run build
finish_run
expect_end "a failed build" build 1 "FAILED (exit 1)"
shown=$(grep -c "error: stand-in" "$work/build.out" || true)
[ "$shown" -gt 0 ] && [ "$shown" -le 80 ] || fail "a failed build: $shown error lines shown, not 1 to 80"

# A command that makes an entry in HOME fails the run, which names it.
start_run home
finish_run
expect_end "HOME changed" home 1 "FAILED (exit 1)"
grep -q "\.dbus (new)" "$work/home.out" || fail "HOME changed: .dbus is not named: $(cat "$work/home.out")"

# By hand, with a relative folder: the authority file's path is absolute, and the server ends with
# the command.
(cd "$work" && lud_with_display relative sh -c 'echo "$XAUTHORITY"; cat "$(dirname "$XAUTHORITY")/servers"') >"$work/by-hand.out"
authority=$(sed -n 1p "$work/by-hand.out")
[ "$authority" = "$work/relative/Xauthority" ] || fail "by hand: XAUTHORITY is $authority"
[ -s "$authority" ] || fail "by hand: there is no authority file at $authority"
server=$(sed -n 2p "$work/by-hand.out")
gone "$server" || fail "by hand: the display server $server runs on"

# Processes found by a field of their stat: a group's members by the group and this shell's children
# by their parent, zombies (which only wait to be reaped) left out, so that a group of a zombie alone
# has ended. The leader keeps a child that made a group of its own and ended unreaped.
lud_start perl -e 'my $zombie = fork // die; if (!$zombie) { setpgrp(0, 0); exit 0 }
  my $member = fork // die; if (!$member) { exec "sleep", "600" }
  print "$zombie $member\n"; close STDOUT; sleep 600' >"$work/finding.pids"
leader=$lud_started
zombie="" member=""
wait_for test -s "$work/finding.pids" && read -r zombie member <"$work/finding.pids"
printf '%s\n' "$leader" "$member" >>"$work/leftovers"
zombied() { lud_read_stat "$1" && [ "${lud_stat[0]}" = Z ]; }
if [ -z "$member" ] || ! wait_for zombied "$zombie"; then
  fail "finding processes: the leader did not make its member and its zombie"
else
  lud_find_processes 2 "$leader"
  found=$(printf '%s\n' "${lud_processes[@]}" | sort -n | xargs)
  [ "$found" = "$(printf '%s\n' "$leader" "$member" | sort -n | xargs)" ] ||
    fail "finding processes: the group of $leader (member $member, zombie $zombie) holds \"$found\""
  lud_find_processes 1 "$BASHPID"
  [[ " ${lud_processes[*]} " == *" $leader "* && " ${lud_processes[*]} " != *" $member "* ]] ||
    fail "finding processes: this shell's children are \"${lud_processes[*]}\" (its child $leader)"
  lud_group_alive "$leader" || fail "finding processes: the group of $leader, which runs, counts as ended"
  ! lud_group_alive "$zombie" || fail "finding processes: the group of the zombie $zombie alone counts as alive"
fi
lud_end_groups "$leader"
gone "$member" || fail "finding processes: the member $member runs on"

# Skipped tests: counted, with each reason once, and the first test that gave it.
mkdir -p "$work/suite/Testing/Temporary"
cat >"$work/suite/Testing/Temporary/LastTest.log" <<'LOG'
1/4 Test: Lan.Join
Output:
----------------------------------------------------------
[ RUN      ] Lan.Join
x.h:22: Skipped
no network namespace: unshare: Operation not permitted

[  SKIPPED ] Lan.Join (0 ms)
<end of output>
Test Pass Reason:
Skip regular expression found in output. Regex=[\[  SKIPPED \]]
2/4 Test: Lan.Leave
Output:
[ RUN      ] Lan.Leave
x.h:22: Skipped
no network namespace: unshare: Operation not permitted

[  SKIPPED ] Lan.Leave (0 ms)
Test Pass Reason:
Skip regular expression found in output. Regex=[\[  SKIPPED \]]
3/4 Test: Files.Locked
Output:
[ RUN      ] Files.Locked
y.cpp:9: Skipped
permissions do not bind the superuser
[  SKIPPED ] Files.Locked (1 ms)
Test Pass Reason:
Skip regular expression found in output. Regex=[\[  SKIPPED \]]
4/4 Test: Files.Read
Output:
[ RUN      ] Files.Read
[       OK ] Files.Read (0 ms)
<end of output>
Test Passed.
LOG
lud_report_skipped "$work/suite" >"$work/skipped.out"
expected='skipped: 3 tests, for the reasons they gave:
  2 tests (Lan.Join, ...): no network namespace: unshare: Operation not permitted
  1 test (Files.Locked): permissions do not bind the superuser'
[ "$(cat "$work/skipped.out")" = "$expected" ] || fail "skipped tests: reported as $(cat "$work/skipped.out")"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed; the runs' output is in the lines above."
  for out in "$work"/*.out; do echo "--- $out"; cat "$out"; done
  exit 1
fi
echo "every run ended as it should"
