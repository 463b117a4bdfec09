// The string module's commands. Transforming commands edit their argument's text in place and hand the
// same object back; the others release their `$` arguments and return new strings.
#pragma once
#include <cstdint>

#include "core/strings.h"

StringObject* string(StringObject* text, int32_t repeat);
StringObject* left(StringObject* text, int32_t count);
StringObject* right(StringObject* text, int32_t count);
StringObject* replace(StringObject* text, StringObject* from, StringObject* to);
int32_t instr(StringObject* text, StringObject* find, int32_t from);
StringObject* mid(StringObject* text, int32_t start, int32_t count);
StringObject* upper(StringObject* text);
StringObject* lower(StringObject* text);
StringObject* trim(StringObject* text);
StringObject* lSet(StringObject* text, int32_t size);
StringObject* rSet(StringObject* text, int32_t size);
StringObject* chr(int32_t ascii);
int32_t asc(StringObject* text);
int32_t len(StringObject* text);
StringObject* hex(int32_t value);
StringObject* bin(int32_t value);
StringObject* currentDate();
StringObject* currentTime();
