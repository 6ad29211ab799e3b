#!/usr/bin/env bash
# The command of a stand-in run (stand-in-run.sh); notes its pid in MARKS/command.pid, then:
#   wait         starts a process of its own, as ctest starts a test program, that prints a line when
#                it is told to end (its pid in MARKS/process.pid), waits for MARKS/go, then notes in
#                MARKS/display-was-up that its display's server runs; leaves the process running
#   end-display  ends its display's server and waits until it is gone
#   home         makes the entry .dbus in HOME, as an autolaunched session bus does
# usage: stand-in-command.sh MARKS wait|end-display|home
set -euo pipefail
marks=$1
# Its pid in MARKS/NAME.pid, whole when it appears.
note_pid() {
  echo "$2" >"$marks/$1.pid.new"
  mv "$marks/$1.pid.new" "$marks/$1.pid"
}
server() { cat "$(dirname "$XAUTHORITY")/servers"; }
case $2 in
  wait)
    bash -c 'trap "echo the process was told to end; exit 1" TERM; while :; do sleep 0.1; done' &
    note_pid process $!
    note_pid command $$
    until [ -e "$marks/go" ]; do sleep 0.05; done
    if kill -0 "$(server)"; then touch "$marks/display-was-up"; fi
    ;;
  end-display)
    note_pid command $$
    kill "$(server)"
    tries=1200
    while kill -0 "$(server)" 2>/dev/null && ((tries-- > 0)); do sleep 0.05; done
    ;;
  home)
    note_pid command $$
    mkdir "$HOME/.dbus"
    ;;
esac
