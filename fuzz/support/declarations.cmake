# Writes OUTPUT, a C++ file that defines runtime_register over the declarations in INPUT (the output
# of `krandle symbols`, one a line), so that the BASIC front end sees the run-time's own commands.
file(STRINGS ${INPUT} lines)
set(body "")
foreach(line IN LISTS lines)
  string(REPLACE "\\" "\\\\" line "${line}")
  string(REPLACE "\"" "\\\"" line "${line}")
  string(APPEND body "    \"${line}\",\n")
endforeach()
file(WRITE ${OUTPUT} "// Generated from `krandle symbols` by fuzz/support/declarations.cmake.
#include \"runtime/registry.h\"

void runtime_register(RegisterFn fn) {
  static const char* const kDeclarations[] = {
${body}  };
  for (const char* declaration : kDeclarations) fn(declaration, 0);
}
")
