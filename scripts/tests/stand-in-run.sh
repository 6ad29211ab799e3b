#!/usr/bin/env bash
# A run made as test.sh makes one, with stand-in commands, for common_tests.sh.
# usage: stand-in-run.sh MODE MARKS, MARKS a folder the commands note what they did in:
#   empty         the run's folder alone
#   display       stand-in-command.sh wait, under the run's display, its output in MARKS/command.out
#                 (as test.sh sends a command's output to a log)
#   display-gone  stand-in-command.sh end-display, under the run's display
#   home          stand-in-command.sh home, HOME watched
#   build         lud_build of MARKS/tree with the cmake found on PATH
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../common.sh"
lud_report_end stand-in
mode=$1 marks=$2
lud_make_run_folder
case $mode in
  empty) ;;
  display) lud_with_display "$lud_run" bash "$here/stand-in-command.sh" "$marks" wait >"$marks/command.out" 2>&1 ;;
  display-gone) lud_with_display "$lud_run" bash "$here/stand-in-command.sh" "$marks" end-display ;;
  home)
    lud_watch_home
    lud_run bash "$here/stand-in-command.sh" "$marks" home
    ;;
  build) lud_build "$marks/tree" 2 ;;
esac
