// The C header of the run-time's symbols, made from the registry's declarations: one prototype per
// command and helper routine under its link name, so C programs (the tests, the demo, anyone's game)
// declare exactly what the run-time registers.
//
// Commands are typed by their declaration's type characters: `%` int, `#` float, `$` Str (a
// StringObject pointer), no result void; defaults appear in comments. Helper routines and data symbols
// carry no types in their declarations; their C types come from a table kept beside this generator,
// and a helper the table does not know (or a table entry the run-time no longer registers) is an error,
// so the header cannot drift from the registry.
#pragma once
#include <string>
#include <vector>

// The header's text for `declarations` (in registration order). False with a reason in `error` when a
// declaration does not parse or a helper's C type is unknown.
bool generateCHeader(const std::vector<std::string>& declarations, std::string& header, std::string& error);
