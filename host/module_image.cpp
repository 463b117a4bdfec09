// Reading and writing module images (layout in module_image.h).
#include "host/module_image.h"

#include <cstring>

namespace {

// A bounds-checked cursor over the image's bytes.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), left_(size) {}

  bool u32(uint32_t& v) {
    if (left_ < 4) return false;
    v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
    skip(4);
    return true;
  }
  bool bytes(size_t n, const uint8_t*& out) {
    if (left_ < n) return false;
    out = p_;
    skip(n);
    return true;
  }
  // A NUL-terminated name; the NUL must lie inside the image.
  bool name(std::string& out) {
    const void* nul = std::memchr(p_, 0, left_);
    if (!nul) return false;
    size_t n = static_cast<const uint8_t*>(nul) - p_;
    out.assign(reinterpret_cast<const char*>(p_), n);
    skip(n + 1);
    return true;
  }
  size_t left() const { return left_; }

 private:
  void skip(size_t n) {
    p_ += n;
    left_ -= n;
  }
  const uint8_t* p_;
  size_t left_;
};

bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Reads one table. `span` is how many bytes from an entry's offset must lie inside the code: 1 for a
// symbol (its address must be a code byte), 4 for a relocation site (the patched word).
bool readTable(Reader& r, const char* what, size_t codeSize, size_t span, std::vector<ImageEntry>& out,
               std::string* error) {
  uint32_t raw;
  if (!r.u32(raw)) return fail(error, std::string("image ends before the ") + what + " count");
  int32_t count = static_cast<int32_t>(raw);
  if (count <= 0) return true;
  // Each entry takes at least a NUL and a 4-byte offset; a larger count cannot fit in what is left.
  if (static_cast<size_t>(count) > r.left() / 5)
    return fail(error,
                std::string(what) + " count " + std::to_string(count) + " runs past the end of the image");
  out.reserve(count);
  for (int32_t i = 0; i < count; ++i) {
    ImageEntry e;
    if (!r.name(e.name) || !r.u32(e.offset))
      return fail(error,
                  std::string(what) + " entry " + std::to_string(i) + " runs past the end of the image");
    if (codeSize < span || e.offset > codeSize - span)
      return fail(error, std::string(what) + " '" + e.name + "' at offset " + std::to_string(e.offset) +
                             " lies outside the code (" + std::to_string(codeSize) + " bytes)");
    out.push_back(std::move(e));
  }
  return true;
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  out.insert(out.end(), bytes, bytes + 4);
}

size_t tableSize(const std::vector<ImageEntry>& table) {
  size_t n = 4;
  for (const ImageEntry& e : table) n += e.name.size() + 5;
  return n;
}

void putTable(std::vector<uint8_t>& out, const std::vector<ImageEntry>& table) {
  putU32(out, static_cast<uint32_t>(table.size()));
  for (const ImageEntry& e : table) {
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.push_back(0);
    putU32(out, e.offset);
  }
}

}  // namespace

bool parseModuleImage(const uint8_t* data, size_t size, ModuleImage& out, std::string* error) {
  out = ModuleImage{};
  if (!data) size = 0;
  Reader r(data, size);
  uint32_t n;
  if (!r.u32(n)) return fail(error, "image is shorter than its code size field");
  // The code block must hold at least the entry point, and its size is a signed 32-bit quantity.
  if (n == 0) return fail(error, "image has no code");
  if (n > 0x7fffffffu || n > r.left())
    return fail(error, "code size " + std::to_string(n) + " runs past the end of the image");
  const uint8_t* code;
  r.bytes(n, code);
  out.code.assign(code, code + n);
  return readTable(r, "symbol", n, 1, out.symbols, error) &&
         readTable(r, "relative relocation", n, 4, out.relative, error) &&
         readTable(r, "absolute relocation", n, 4, out.absolute, error);
}

std::vector<uint8_t> serializeModuleImage(const ModuleImage& image) {
  std::vector<uint8_t> out;
  out.reserve(4 + image.code.size() + tableSize(image.symbols) + tableSize(image.relative) +
              tableSize(image.absolute));
  putU32(out, static_cast<uint32_t>(image.code.size()));
  out.insert(out.end(), image.code.begin(), image.code.end());
  putTable(out, image.symbols);
  putTable(out, image.relative);
  putTable(out, image.absolute);
  return out;
}
