/* One word of the run-time's records (arrays, vectors, objects, type descriptors): the natively built
 * baselines' kr.h defines it pointer-sized, as compiled BASIC has it; in the i386 build it is an int. */
#ifndef KR_HAVE_WORD
typedef int kw;
#endif
