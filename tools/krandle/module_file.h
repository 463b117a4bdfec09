// Where the krandle tool finds a program: a .kmod file holds a module image (or, from a native build,
// a native program) as it is, a Windows game executable (PE) carries an image as resource 1111 of type
// RT_RCDATA, and a game bound here carries one attached to its end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Reads the module image held by the file at `path` (not yet checked as an image). False with a reason
// when the file cannot be read, is a malformed PE file, or a PE or bound game without a module.
bool readModuleFile(const std::string& path, std::vector<uint8_t>& image, std::string& error);
