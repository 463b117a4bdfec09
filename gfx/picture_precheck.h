// Structural checks made on a picture file before FreeImage decodes it.
//
// Some of FreeImage's readers trust their headers: a truncated IFF file makes its chunk loop run
// forever, and a few corrupt bytes in any header can declare a picture of gigabytes that a 20-byte file
// then "fills" (a JPEG's decoder allocates for its declared size before it reads any data). These checks
// refuse such files up front, using only facts of each format (where the pixel data must lie, how many
// bytes rows take, where the frame size is) plus one size limit for any picture. BMP and TGA files go
// to our own decoders, which check as they go.
#pragma once
#include <cstddef>
#include <cstdint>

// Largest picture accepted, in pixels: 64 M pixels, 256 MB once converted to 32 bits. Anything larger
// cannot be held twice (decoded and converted) in a 32-bit process anyway.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 26;

// Whether the bytes of a file of FreeImage format `fif` can be handed to its reader: false when the
// format's own structure shows the file is truncated or inconsistent, or the picture is too large.
// `width`, `height` are the dimensions found in the header when known, else 0.
bool pictureStructureSound(int fif, const uint8_t* data, size_t size);

// Whether a width × height picture is within the size limit.
inline bool pictureSizeAcceptable(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= (int64_t(1) << 20) && height <= (int64_t(1) << 20) &&
         width * height <= kMaxPicturePixels;
}
