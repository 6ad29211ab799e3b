# The environment the tests run in, for test.sh and for running a test by hand in a shell of your own
# (`source scripts/test-env.sh`): the sanitizers' options, Mesa's software renderer, null audio, and
# what libraries keep under HOME or reach through the user's session (the caches, XDG_RUNTIME_DIR,
# the session's D-Bus: lud_keep_home_in) sent to the run's own folder, lud_run (test.sh makes one
# under TMPDIR), or else to build/: HOME and the desktop's services are left as they were.
lud_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$lud_root/scripts/common.sh"

# intercept_tls_get_addr=0: the leak check at exit otherwise walks the dynamic TLS the sanitizer
# recorded for the libraries the GL driver loads and unloads, and now and then reads a range that is
# gone (the check itself crashes, "Tracer caught signal 11"). Our own code has only static TLS, which
# is still scanned; the driver's libraries are suppressed in lsan.supp anyway.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$(lud_option_path "$lud_root/scripts/lsan.supp"):print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
export SDL_AUDIODRIVER=dummy
lud_keep_home_in "${lud_run:-$lud_root/build}"
unset lud_root
