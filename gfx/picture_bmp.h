// BMP files decoded exactly: the core (12-byte) header and the 40, 52, 56, 64, 108 and 124-byte ones;
// 1, 4 and 8 bits through a palette, 16, 24 and 32 bits direct; RLE8 and RLE4; bit fields of any
// contiguous masks; rows bottom-up or (negative height) top-down.
//
// A channel of n bits below 8 is widened as v × 255 / (2^n - 1), rounded down; one of more than 8 bits
// keeps its top 8. A palette index past the palette's end, and a pixel that run-length data skips, is
// palette entry 0's colour as it would be if that entry were missing: black.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/picture_decoder.h"

// Null when the file is no BMP this decodes, is truncated (rows or run-length data missing) or
// inconsistent, or the picture is beyond the size limit.
std::unique_ptr<DecodedPicture> decodeBmp(const uint8_t* data, size_t size);
