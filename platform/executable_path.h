// The file of the running program: where a bound game's module is attached and what "appdir" names.
#pragma once
#include <string>

// /proc/self/exe, except when the program was started through its dynamic loader (`ld-linux.so.2
// GAME`, as a shipped bundle's launcher starts it, so that the loader and libraries beside the game
// are used): /proc/self/exe is then the loader, and the program is the file the loader was given,
// which glibc leaves in argv[0]. Empty when neither can be read.
std::string executablePath();
