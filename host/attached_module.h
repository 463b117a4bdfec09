// A module image attached to the end of an executable file.
//
// `krandle bind` appends the image's bytes and then a 16-byte trailer: the image's size (32-bit
// little-endian) and the 12 bytes "KrandleModul". The game executable reads /proc/self/exe from
// the end: a file without the trailer carries no module.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kAttachedTrailerSize = 16;

// Appends `image` and its trailer to `file`.
void attachModule(std::vector<uint8_t>& file, const std::vector<uint8_t>& image);

// Reads the image attached to the file at `path`. Returns false (with a reason) when the file cannot be
// read or carries no complete image.
bool readAttachedModule(const char* path, std::vector<uint8_t>& image, std::string* error = nullptr);
