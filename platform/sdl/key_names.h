// Names of the key codes that programs see, for the reference's key table.
#pragma once

// The name of the first key position that gives key code `code` ("Left Ctrl"), null for a code that
// no key gives.
const char* keyCodeName(int code);
