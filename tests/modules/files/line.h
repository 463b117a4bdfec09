/* Builds one output line from pieces, then prints it: arguments are evaluated in a fixed order, which
 * matters when every call reads or moves a stream. */
#ifndef FILES_LINE_H
#define FILES_LINE_H
#include "kr.h"

static Str line_;
static void put(const char* text) { line_ = line_ ? __krStrConcat(line_, S(text)) : S(text); }
static void putStr(Str s) { line_ = line_ ? __krStrConcat(line_, s) : s; }
static void putInt(int v) { putStr(__krStrFromInt(v)); }
/* "[text]", so that empty strings show. */
static void putQuoted(Str s) {
  put("[");
  putStr(s);
  put("]");
}
static void endLine(void) {
  _fdebuglog(line_ ? line_ : S(""));
  line_ = 0;
}
#endif
