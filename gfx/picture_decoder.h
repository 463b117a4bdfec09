// Picture files decoded into 32-bit ARGB pixels.
//
// FreeImage reads BMP, PNG, JPEG, TGA, PCX and IFF/LBM (and whatever else it knows). The format is taken
// from the file's contents first and only then from its name, so a PNG named "x.bmp" still loads. The
// decoded pixels stay in FreeImage's memory: DecodedPicture hands out upright rows of it without copying.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct FIBITMAP;

class DecodedPicture {
 public:
  ~DecodedPicture();
  DecodedPicture(const DecodedPicture&) = delete;
  DecodedPicture& operator=(const DecodedPicture&) = delete;

  // Decodes the file `path` (a real path); `name` is the name the program gave, whose extension decides
  // the format when the contents do not. Null when the file is missing, unreadable, of no known format,
  // corrupt or beyond the size limit of picture_precheck.h.
  static std::unique_ptr<DecodedPicture> load(const char* path, const char* name);
  static std::unique_ptr<DecodedPicture> load(const char* path) { return load(path, path); }

  int width() const { return width_; }
  int height() const { return height_; }
  // Row r of the picture, 0 being the top: width() pixels 0xAARRGGBB. The alpha byte is whatever the
  // file held (0xFF where it has none); callers that want opaque pixels force it themselves.
  const uint32_t* row(int r) const {
    return reinterpret_cast<const uint32_t*>(bottom_ - static_cast<intptr_t>(r) * pitch_);
  }

 private:
  DecodedPicture(FIBITMAP* bitmap);
  FIBITMAP* bitmap_;
  const uint8_t* bottom_;  // the top picture row, which FreeImage stores last
  int width_, height_, pitch_;
};

// The FreeImage format for a picture: its contents first, then the text after the first '.' of the
// name (FreeImage looks at that text's extension). -1 when neither is known, or the name has no '.'.
int pictureFormat(const uint8_t* data, size_t size, const char* name);
