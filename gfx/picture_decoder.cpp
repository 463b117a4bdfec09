// Picture decoding through FreeImage: format detection, decoding, conversion to 32 bits per pixel.
#include "gfx/picture_decoder.h"

#include <FreeImage.h>

#include <cstring>
#include <mutex>

namespace {

void initialiseLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { FreeImage_Initialise(FALSE); });
}

// FreeImage may hand back 16-bit-per-channel or grey types that its 32-bit conversion does not accept;
// those go through its standard 8-bit conversion first. Null when no conversion exists.
FIBITMAP* toStandardType(FIBITMAP* dib) {
  switch (FreeImage_GetImageType(dib)) {
    case FIT_BITMAP:
    case FIT_RGB16:
    case FIT_RGBA16:
      return dib;
    default:
      return FreeImage_ConvertToStandardType(dib, TRUE);
  }
}

}  // namespace

int pictureFormat(const char* path) {
  initialiseLibrary();
  FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path, 0);
  if (fif != FIF_UNKNOWN) return fif;
  const char* dot = std::strchr(path, '.');
  if (!dot) return FIF_UNKNOWN;
  return FreeImage_GetFIFFromFilename(dot + 1);
}

std::unique_ptr<DecodedPicture> DecodedPicture::load(const char* path) {
  FREE_IMAGE_FORMAT fif = static_cast<FREE_IMAGE_FORMAT>(pictureFormat(path));
  if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) return nullptr;
  FIBITMAP* loaded = FreeImage_Load(fif, path, 0);
  if (!loaded) return nullptr;
  if (!FreeImage_HasPixels(loaded) || FreeImage_GetWidth(loaded) == 0 || FreeImage_GetHeight(loaded) == 0) {
    FreeImage_Unload(loaded);
    return nullptr;
  }
  FIBITMAP* standard = toStandardType(loaded);
  if (standard != loaded) FreeImage_Unload(loaded);
  if (!standard) return nullptr;
  // A 32-bit picture is used as decoded: FreeImage's conversion would only clone it.
  FIBITMAP* argb = standard;
  if (FreeImage_GetBPP(standard) != 32 || FreeImage_GetImageType(standard) != FIT_BITMAP) {
    argb = FreeImage_ConvertTo32Bits(standard);
    FreeImage_Unload(standard);
    if (!argb) return nullptr;
  }
  return std::unique_ptr<DecodedPicture>(new DecodedPicture(argb));
}

DecodedPicture::DecodedPicture(FIBITMAP* bitmap)
    : bitmap_(bitmap),
      width_(static_cast<int>(FreeImage_GetWidth(bitmap))),
      height_(static_cast<int>(FreeImage_GetHeight(bitmap))),
      pitch_(static_cast<int>(FreeImage_GetPitch(bitmap))) {
  bottom_ = FreeImage_GetBits(bitmap) + static_cast<intptr_t>(height_ - 1) * pitch_;
}

DecodedPicture::~DecodedPicture() { FreeImage_Unload(bitmap_); }
