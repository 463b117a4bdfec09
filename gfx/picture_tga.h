// TGA files decoded exactly: colour-mapped (types 1 and 9, a map of 15, 16, 24 or 32-bit entries whose
// first entry may have any index), true colour (types 2 and 10: 15, 16, 24 or 32 bits) and grey (types
// 3 and 11: 8 bits, or 16 with an alpha byte); run-length packets may run across rows; all four origins.
// The image id, the developer and extension areas and the footer are skipped: nothing in them changes
// the pixels.
//
// 15- and 16-bit colours widen each 5-bit channel as v × 255 / 31, rounded down. An index outside the
// colour map is black.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/picture_decoder.h"

// Null when the file is no TGA this decodes, is truncated (pixel data missing) or inconsistent, or the
// picture is beyond the size limit.
std::unique_ptr<DecodedPicture> decodeTga(const uint8_t* data, size_t size);
