# cmake -DINPUT=file.o -DOUTPUT=file.cpp -P embed.cmake: writes the bytes of INPUT as the C++ array
# kModuleSupportObject (declared in tools/krandle/module_support.h).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from tools/krandle/support/module_support.c by embed.cmake.\n"
  "#include \"tools/krandle/module_support.h\"\n\n"
  "const unsigned char kModuleSupportObject[] = {\n${bytes}};\n"
  "const size_t kModuleSupportObjectSize = ${size};\n")
