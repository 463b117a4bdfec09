// Picture files decoded into 32-bit ARGB pixels.
//
// LoadImage, LoadAnimImage and LoadBuffer read BMP, PNG, JPEG, TGA, PCX and IFF/LBM; no other format
// is accepted, so no reader that was never made safe for hostile files sees a program's file. The
// format is taken from the file's contents first and only then from its name, so a PNG named "x.bmp"
// still loads. BMP and TGA are decoded here (picture_bmp.h, picture_tga.h), exactly and in every variant
// current tools write; JPEG through libjpeg-turbo (picture_jpeg.h); PNG, PCX and IFF through FreeImage,
// whose decoded pixels stay in its memory: DecodedPicture hands out upright rows of either without
// copying.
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
    return reinterpret_cast<const uint32_t*>(top_ - static_cast<intptr_t>(r) * pitch_);
  }

  // A picture of our own decoders, rows top-down, every pixel 0 to start with. Null beyond the size
  // limit of picture_precheck.h or when the memory cannot be had.
  static std::unique_ptr<DecodedPicture> create(int width, int height);
  uint32_t* mutableRow(int r) { return const_cast<uint32_t*>(row(r)); }

 private:
  explicit DecodedPicture(FIBITMAP* bitmap);
  DecodedPicture(std::unique_ptr<uint32_t[]> pixels, int width, int height);
  FIBITMAP* bitmap_ = nullptr;
  std::unique_ptr<uint32_t[]> pixels_;
  const uint8_t* top_;  // the top picture row (FreeImage stores it last, so its pitch is negative here)
  int width_, height_, pitch_;
};

// The FreeImage format for a picture: its contents first, then the text after the first '.' of the
// name (FreeImage looks at that text's extension). -1 when neither is known, the name has no '.', or
// the format is not one of the six that load.
int pictureFormat(const uint8_t* data, size_t size, const char* name);
