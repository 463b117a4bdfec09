// krCallPreservingRegisters on i386: the callee-saved registers go on the stack and the stack pointer into a
// static slot, found position-independently through the GOT (EBX itself may be garbage on return).
// One program runs at a time (execute refuses a second), so one slot is enough.
#include "runtime/guarded_call.h"

#if !defined(__i386__)
// Natively, compiled code is only ever what krandle compile made with the host's C compiler, which keeps
// the calling convention: a plain call.
extern "C" void krCallPreservingRegisters(void (*code)()) { code(); }
#else
extern "C" {
// Read and written only by the assembly below.
__attribute__((used, visibility("hidden"))) void* krGuardedCallStack = nullptr;
}

asm(R"(
    .pushsection .text
    .globl krCallPreservingRegisters
    .type krCallPreservingRegisters, @function
krCallPreservingRegisters:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 20(%esp), %eax
    subl $12, %esp                      # keep the stack 16-byte aligned at the call
    call 1f
1:  popl %ecx
    addl $_GLOBAL_OFFSET_TABLE_+(.-1b), %ecx
    movl %esp, krGuardedCallStack@GOTOFF(%ecx)
    cld
    call *%eax
    call 2f
2:  popl %ecx
    addl $_GLOBAL_OFFSET_TABLE_+(.-2b), %ecx
    movl krGuardedCallStack@GOTOFF(%ecx), %esp
    cld
    addl $12, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
    .size krCallPreservingRegisters, .-krCallPreservingRegisters
    .popsection
)");
#endif
