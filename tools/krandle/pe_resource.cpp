// PE resource lookup (see pe_resource.h). Field offsets follow the PE/COFF layout: the DOS header's
// e_lfanew at 0x3c, the "PE\0\0" signature, the 20-byte file header, the optional header (PE32 or
// PE32+) with its data directories, the 40-byte section headers, and the resource tree of 16-byte
// directories with 8-byte entries and 16-byte data entries.
#include "tools/krandle/pe_resource.h"

#include <cstring>
#include <optional>

namespace {

constexpr size_t kFileHeaderSize = 20, kSectionHeaderSize = 40, kDirectorySize = 16, kEntrySize = 8,
                 kDataEntrySize = 16;
constexpr uint32_t kResourceDirectoryIndex = 2;
constexpr uint32_t kHighBit = 0x80000000u;

uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// True when [offset, offset + length) lies inside `size` bytes.
bool inside(size_t size, uint64_t offset, uint64_t length) {
  return offset <= size && length <= size - offset;
}

struct Section {
  uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

class PeFile {
 public:
  explicit PeFile(std::span<const uint8_t> file) : file_(file) {}

  PeLookup find(uint32_t type, uint32_t id, std::span<const uint8_t>& data, std::string& error) {
    wanted_ = "resource " + std::to_string(id) + " of type " +
              (type == kResourceTypeRcData ? std::string("RT_RCDATA") : std::to_string(type));
    PeLookup header = readHeaders();
    if (header != PeLookup::Found) return finish(header, error);
    if (resourceSize_ == 0) return missing(error, "the file has no resources");
    std::optional<std::span<const uint8_t>> tree = mapped(resourceRva_, resourceSize_);
    if (!tree) return malformed(error, "the resource directory lies outside the file's sections");
    tree_ = *tree;

    uint32_t typeDir = 0, nameDir = 0, leaf = 0;
    PeLookup step = entryById(0, type, true, typeDir, "type " + std::to_string(type));
    if (step == PeLookup::Found)
      step = entryById(typeDir, id, true, nameDir, "resource " + std::to_string(id));
    if (step == PeLookup::Found) step = firstEntry(nameDir, leaf);
    if (step != PeLookup::Found) return finish(step, error);

    if (!inside(tree_.size(), leaf, kDataEntrySize))
      return malformed(error, "a resource data entry lies outside");
    uint32_t rva = u32(tree_.data() + leaf), size = u32(tree_.data() + leaf + 4);
    std::optional<std::span<const uint8_t>> bytes = mapped(rva, size);
    if (!bytes) return malformed(error, "the resource's data lies outside the file's sections");
    data = *bytes;
    return PeLookup::Found;
  }

 private:
  PeLookup readHeaders() {
    const uint8_t* d = file_.data();
    size_t size = file_.size();
    if (size < 0x40 || d[0] != 'M' || d[1] != 'Z') return fail(PeLookup::NotPe, "no MZ header");
    uint32_t pe = u32(d + 0x3c);
    if (!inside(size, pe, 4) || std::memcmp(d + pe, "PE\0\0", 4) != 0)
      return fail(PeLookup::NotPe, "no PE signature");
    uint64_t fileHeader = uint64_t(pe) + 4;
    if (!inside(size, fileHeader, kFileHeaderSize))
      return fail(PeLookup::Malformed, "the file header is cut short");
    uint16_t sectionCount = u16(d + fileHeader + 2), optionalSize = u16(d + fileHeader + 16);
    uint64_t optional = fileHeader + kFileHeaderSize;
    if (!inside(size, optional, optionalSize))
      return fail(PeLookup::Malformed, "the optional header is cut short");
    if (optionalSize < 2) return fail(PeLookup::Malformed, "the optional header is missing");
    uint16_t magic = u16(d + optional);
    if (magic != 0x10b && magic != 0x20b) return fail(PeLookup::Malformed, "unknown optional header kind");
    uint64_t countAt = magic == 0x10b ? 92 : 108, directories = countAt + 4;
    if (optionalSize < directories) return fail(PeLookup::Malformed, "the optional header is cut short");
    uint32_t directoryCount = u32(d + optional + countAt);
    uint64_t resourceEntry = directories + uint64_t(kResourceDirectoryIndex) * 8;
    if (directoryCount > kResourceDirectoryIndex) {
      if (resourceEntry + 8 > optionalSize)
        return fail(PeLookup::Malformed, "the data directories are cut short");
      resourceRva_ = u32(d + optional + resourceEntry);
      resourceSize_ = u32(d + optional + resourceEntry + 4);
    }
    uint64_t table = optional + optionalSize;
    if (!inside(size, table, uint64_t(sectionCount) * kSectionHeaderSize))
      return fail(PeLookup::Malformed, "the section table lies outside the file");
    sections_ = d + table;
    sectionCount_ = sectionCount;
    return PeLookup::Found;
  }

  // The file bytes behind [rva, rva + length) when one section's raw data holds all of them.
  std::optional<std::span<const uint8_t>> mapped(uint32_t rva, uint32_t length) const {
    for (size_t i = 0; i < sectionCount_; ++i) {
      const uint8_t* h = sections_ + i * kSectionHeaderSize;
      Section s{u32(h + 12), u32(h + 8), u32(h + 16), u32(h + 20)};
      // Bytes past the virtual size are padding the loader never maps; a virtual size of 0 means
      // the raw size (some linkers leave it unset).
      uint32_t backed = s.virtualSize && s.virtualSize < s.rawSize ? s.virtualSize : s.rawSize;
      if (rva < s.virtualAddress || !inside(backed, uint64_t(rva) - s.virtualAddress, length)) continue;
      if (!inside(file_.size(), s.rawOffset, s.rawSize)) return std::nullopt;
      return file_.subspan(s.rawOffset + (rva - s.virtualAddress), length);
    }
    return std::nullopt;
  }

  // The directory at `dir` in the resource tree and its entry count, checked to fit.
  bool directory(uint32_t dir, size_t& count) const {
    if (!inside(tree_.size(), dir, kDirectorySize)) return false;
    const uint8_t* p = tree_.data() + dir;
    count = size_t(u16(p + 12)) + u16(p + 14);
    return inside(tree_.size(), uint64_t(dir) + kDirectorySize, uint64_t(count) * kEntrySize);
  }

  // The entry with integer identifier `id` in the directory at `dir`; `next` is where it points.
  PeLookup entryById(uint32_t dir, uint32_t id, bool wantDirectory, uint32_t& next, const std::string& what) {
    size_t count = 0;
    if (!directory(dir, count)) return fail(PeLookup::Malformed, "a resource directory lies outside");
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = tree_.data() + dir + kDirectorySize + i * kEntrySize;
      if (u32(e) != id) continue;  // named entries have the high bit set and never match
      uint32_t target = u32(e + 4);
      if (bool(target & kHighBit) != wantDirectory)
        return fail(PeLookup::Malformed, "the resource tree of " + what + " has the wrong shape");
      next = target & ~kHighBit;  // the tree has a fixed depth, so a loop cannot form
      return PeLookup::Found;
    }
    return fail(PeLookup::Missing, {});
  }

  // The first language's data entry in the directory at `dir`.
  PeLookup firstEntry(uint32_t dir, uint32_t& leaf) {
    size_t count = 0;
    if (!directory(dir, count)) return fail(PeLookup::Malformed, "a resource directory lies outside");
    if (count == 0) return fail(PeLookup::Malformed, "a resource has no language entry");
    uint32_t target = u32(tree_.data() + dir + kDirectorySize + 4);
    if (target & kHighBit) return fail(PeLookup::Malformed, "the resource tree is deeper than three levels");
    leaf = target;
    return PeLookup::Found;
  }

  PeLookup fail(PeLookup kind, std::string reason) {
    reason_ = std::move(reason);
    return kind;
  }
  PeLookup finish(PeLookup kind, std::string& error) {
    switch (kind) {
      case PeLookup::NotPe:
        error = "not a PE file (" + reason_ + ")";
        break;
      case PeLookup::Malformed:
        error = "malformed PE file: " + reason_;
        break;
      case PeLookup::Missing:
        error = "the PE file has no " + wanted_ + (reason_.empty() ? "" : " (" + reason_ + ")");
        break;
      case PeLookup::Found:
        break;
    }
    return kind;
  }
  PeLookup malformed(std::string& error, std::string reason) {
    return finish(fail(PeLookup::Malformed, std::move(reason)), error);
  }
  PeLookup missing(std::string& error, std::string reason) {
    return finish(fail(PeLookup::Missing, std::move(reason)), error);
  }

  std::span<const uint8_t> file_, tree_;
  const uint8_t* sections_ = nullptr;
  size_t sectionCount_ = 0;
  uint32_t resourceRva_ = 0, resourceSize_ = 0;
  std::string reason_, wanted_;
};

}  // namespace

PeLookup findPeResource(std::span<const uint8_t> file, uint32_t type, uint32_t id,
                        std::span<const uint8_t>& data, std::string& error) {
  return PeFile(file).find(type, id, data, error);
}
