# Options of the sanitizers for programs of build-san/ (sourced by scripts/testes.sh; source it
# too before running a test of that tree by hand). Any report stops the program with exit code
# 86, never 1, which the command line uses for its own answers.
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The runtime's own tracking of dynamically loaded thread-local blocks guesses their bounds from
# a header older C libraries wrote; here it sometimes reads garbage and the leak checker's tracer
# crashes ("Tracer caught signal 11") depending on where the heap happens to land. Those blocks
# are ordinary heap blocks reachable from the thread's own storage, so the check loses nothing.
export ASAN_OPTIONS="halt_on_error=1:exitcode=86:detect_leaks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="halt_on_error=1:exitcode=86:print_stacktrace=1"
export LSAN_OPTIONS="exitcode=86:print_suppressions=0:suppressions=$raiz/scripts/lsan.supp"
unset raiz
