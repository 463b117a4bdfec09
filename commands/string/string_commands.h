// The string module's commands. Transforming commands edit their argument's text in place and hand the
// same object back; the others release their `$` arguments and return new strings.
#pragma once
#include <cstdint>

#include "core/strings.h"

StringObject* cmdString(StringObject* text, int32_t repeat);
StringObject* cmdLeft(StringObject* text, int32_t count);
StringObject* cmdRight(StringObject* text, int32_t count);
StringObject* cmdReplace(StringObject* text, StringObject* from, StringObject* to);
int32_t cmdInstr(StringObject* text, StringObject* find, int32_t from);
StringObject* cmdMid(StringObject* text, int32_t start, int32_t count);
StringObject* cmdUpper(StringObject* text);
StringObject* cmdLower(StringObject* text);
StringObject* cmdTrim(StringObject* text);
StringObject* cmdLSet(StringObject* text, int32_t size);
StringObject* cmdRSet(StringObject* text, int32_t size);
StringObject* cmdChr(int32_t ascii);
int32_t cmdAsc(StringObject* text);
int32_t cmdLen(StringObject* text);
StringObject* cmdHex(int32_t value);
StringObject* cmdBin(int32_t value);
StringObject* cmdCurrentDate();
StringObject* cmdCurrentTime();
