// Picture decoding: format detection, structure checks, then our own BMP and TGA decoders, libjpeg-turbo
// for JPEG, or FreeImage (PNG, PCX, IFF) and its conversion to 32 bits per pixel. The file is read into
// memory once and decoded from there.
#include "gfx/picture_decoder.h"

#include <FreeImage.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <new>

#include "gfx/picture_bmp.h"
#include "gfx/picture_jpeg.h"
#include "gfx/picture_precheck.h"
#include "gfx/picture_tga.h"

namespace {

// The formats that load; FreeImage's readers of any other format never see a program's file.
bool loadableFormat(FREE_IMAGE_FORMAT fif) {
  switch (fif) {
    case FIF_BMP:
    case FIF_PNG:
    case FIF_JPEG:
    case FIF_TARGA:
    case FIF_PCX:
    case FIF_IFF:
      return true;
    default:
      return false;
  }
}

void initialiseLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { FreeImage_Initialise(FALSE); });
}

// The whole file, or empty when it cannot be read.
struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};
FileBytes readWholeFile(const char* path) {
  FileBytes out;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && uint64_t(st.st_size) < (1u << 30)) {
    const size_t size = static_cast<size_t>(st.st_size);
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size]);
    size_t got = 0;
    while (data && got < size) {
      const ssize_t n = ::read(fd, data.get() + got, size - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (data && got == size) out.data = std::move(data), out.size = size;
  }
  ::close(fd);
  return out;
}

// A FreeImage memory stream over bytes it does not own, closed on every way out.
struct MemoryStream {
  FIMEMORY* stream;
  MemoryStream(const FileBytes& f) : stream(FreeImage_OpenMemory(f.data.get(), static_cast<DWORD>(f.size))) {}
  ~MemoryStream() {
    if (stream) FreeImage_CloseMemory(stream);
  }
};

// 16-bit grey (a PNG of that depth) to 8-bit grey keeping each value's high byte, as every other depth
// keeps each channel's: FreeImage's own conversion would stretch the picture's range to 0-255.
FIBITMAP* grey16ToGrey8(FIBITMAP* dib) {
  const unsigned w = FreeImage_GetWidth(dib), h = FreeImage_GetHeight(dib);
  FIBITMAP* grey = FreeImage_Allocate(static_cast<int>(w), static_cast<int>(h), 8);
  if (!grey) return nullptr;
  RGBQUAD* palette = FreeImage_GetPalette(grey);
  for (int i = 0; i < 256; ++i)
    palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
  for (unsigned y = 0; y < h; ++y) {
    const uint16_t* src = reinterpret_cast<const uint16_t*>(FreeImage_GetScanLine(dib, static_cast<int>(y)));
    BYTE* dst = FreeImage_GetScanLine(grey, static_cast<int>(y));
    for (unsigned x = 0; x < w; ++x) dst[x] = static_cast<BYTE>(src[x] >> 8);
  }
  return grey;
}

// FreeImage may hand back 16-bit-per-channel or grey types that its 32-bit conversion does not accept;
// those go through an 8-bit conversion first. Null when no conversion exists.
FIBITMAP* toStandardType(FIBITMAP* dib) {
  switch (FreeImage_GetImageType(dib)) {
    case FIT_BITMAP:
    case FIT_RGB16:
    case FIT_RGBA16:
      return dib;
    case FIT_UINT16:
      return grey16ToGrey8(dib);
    default:
      return FreeImage_ConvertToStandardType(dib, TRUE);
  }
}

// Reads only the header, where the format allows it, to refuse oversized pictures before any pixel
// memory is allocated.
bool headerSizeAcceptable(FREE_IMAGE_FORMAT fif, const FileBytes& bytes) {
  if (!FreeImage_FIFSupportsNoPixels(fif)) return true;
  MemoryStream mem(bytes);
  if (!mem.stream) return false;
  FIBITMAP* header = FreeImage_LoadFromMemory(fif, mem.stream, FIF_LOAD_NOPIXELS);
  if (!header) return false;
  const bool ok = pictureSizeAcceptable(FreeImage_GetWidth(header), FreeImage_GetHeight(header));
  FreeImage_Unload(header);
  return ok;
}

}  // namespace

// The format by the file's own signature, for the six formats that load; FIF_UNKNOWN otherwise. Read
// here rather than by FreeImage's detection, which runs the validation code of every format it knows
// (camera raw included) over the bytes. A TGA has a signature only in its version-2 footer.
static FREE_IMAGE_FORMAT formatBySignature(const uint8_t* d, size_t size) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static const char kTgaFooter[] = "TRUEVISION-XFILE.";
  if (size >= 2 && d[0] == 'B' && d[1] == 'M') return FIF_BMP;
  if (size >= 8 && std::memcmp(d, kPng, 8) == 0) return FIF_PNG;
  if (size >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return FIF_JPEG;
  if (size >= 12 && std::memcmp(d, "FORM", 4) == 0 &&
      (std::memcmp(d + 8, "ILBM", 4) == 0 || std::memcmp(d + 8, "PBM ", 4) == 0))
    return FIF_IFF;
  if (size >= 128 && d[0] == 0x0A && d[1] <= 5 && d[2] <= 1 &&
      (d[3] == 1 || d[3] == 2 || d[3] == 4 || d[3] == 8))
    return FIF_PCX;
  if (size >= 18 + 26 && std::memcmp(d + size - 18, kTgaFooter, sizeof kTgaFooter) == 0) return FIF_TARGA;
  return FIF_UNKNOWN;
}

int pictureFormat(const uint8_t* data, size_t size, const char* name) {
  initialiseLibrary();
  if (data && size) {
    const FREE_IMAGE_FORMAT fif = formatBySignature(data, size);
    if (fif != FIF_UNKNOWN) return fif;
  }
  const char* dot = std::strchr(name, '.');
  if (!dot) return FIF_UNKNOWN;
  const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(dot + 1);
  return loadableFormat(fif) ? fif : FIF_UNKNOWN;
}

std::unique_ptr<DecodedPicture> DecodedPicture::load(const char* path, const char* name) {
  const FileBytes bytes = readWholeFile(path);
  if (!bytes.data) return nullptr;
  const FREE_IMAGE_FORMAT fif =
      static_cast<FREE_IMAGE_FORMAT>(pictureFormat(bytes.data.get(), bytes.size, name));
  if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) return nullptr;
  if (fif == FIF_BMP) return decodeBmp(bytes.data.get(), bytes.size);
  if (fif == FIF_TARGA) return decodeTga(bytes.data.get(), bytes.size);
  if (!pictureStructureSound(fif, bytes.data.get(), bytes.size)) return nullptr;
  // The structure check has read a JPEG's frame size from its markers: nothing is decoded before.
  if (fif == FIF_JPEG) return decodeJpeg(bytes.data.get(), bytes.size);
  if (!headerSizeAcceptable(fif, bytes)) return nullptr;

  FIBITMAP* loaded;
  {
    MemoryStream mem(bytes);
    if (!mem.stream) return nullptr;
    loaded = FreeImage_LoadFromMemory(fif, mem.stream, 0);
  }
  if (!loaded) return nullptr;
  if (!FreeImage_HasPixels(loaded) ||
      !pictureSizeAcceptable(FreeImage_GetWidth(loaded), FreeImage_GetHeight(loaded))) {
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
  top_ = FreeImage_GetBits(bitmap) + static_cast<intptr_t>(height_ - 1) * pitch_;
}

DecodedPicture::DecodedPicture(std::unique_ptr<uint32_t[]> pixels, int width, int height)
    : pixels_(std::move(pixels)), width_(width), height_(height), pitch_(-width * 4) {
  top_ = reinterpret_cast<const uint8_t*>(pixels_.get());
}

std::unique_ptr<DecodedPicture> DecodedPicture::create(int width, int height) {
  if (!pictureSizeAcceptable(width, height)) return nullptr;
  std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[size_t(width) * size_t(height)]());
  if (!pixels) return nullptr;
  return std::unique_ptr<DecodedPicture>(new DecodedPicture(std::move(pixels), width, height));
}

DecodedPicture::~DecodedPicture() {
  if (bitmap_) FreeImage_Unload(bitmap_);
}
