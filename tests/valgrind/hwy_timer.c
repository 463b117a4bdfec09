/* Preloaded into programs that tools/valgrind.sh runs under memcheck in a native build. libhwy (which
   the image and movie libraries pull in through libjxl) measures its timer's resolution when it is
   loaded, with the rdtscp instruction, which valgrind 3.19 does not know: the program stops with an
   illegal instruction before main. libhwy calls that routine through its procedure linkage table, so
   this definition stands in for it; the figure only serves libhwy's own benchmarks. */
#include <stdint.h>

uint64_t _ZN3hwy8platform15TimerResolutionEv(void) { return 1; }
