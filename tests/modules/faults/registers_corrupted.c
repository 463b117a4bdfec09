/* Compiled code that breaks the calling convention on its way out: it returns with EBX, ESI, EDI and
 * EBP overwritten and the stack pointer 8 bytes off (a `ret 8` where a plain `ret` belongs), as a flipped
 * instruction in a module can. The run-time restores them itself, so the run ends normally. */
#include "kr.h"

//> before
//! stderr Program has ended
//! nostderr Illegal

void sayBefore(void) { say("before"); }

__attribute__((naked)) int main(void) {
  __asm__(
      "call sayBefore\n"
      "movl $0x11111111, %ebx\n"
      "movl $0x22222222, %esi\n"
      "movl $0x33333333, %edi\n"
      "movl $0x44444444, %ebp\n"
      "ret $8\n");
}
