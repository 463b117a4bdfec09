// Building a module image from i386 relocatable objects (see module_builder.h).
#include "tools/krandle/module_builder.h"

#include <cstring>
#include <iterator>
#include <map>
#include <set>

namespace {

using namespace elf;

// Sizes are checked in 64 bits against this limit before any cast to uint32_t, so offsets stored
// in 32 bits cannot wrap.
constexpr uint32_t kMaxCodeSize = 256u << 20;  // far beyond any game; keeps sizes well inside 32 bits
constexpr uint32_t kMaxAlign = 4096;           // the code block starts on a page boundary
constexpr int64_t kNotPlaced = -1;

enum : uint32_t { SHT_NOTE = 7 };
// Relocation type numbers of the i386 ELF ABI; only those the builder treats specially are named.
enum : uint32_t {
  R_386_NONE = 0,
  R_386_32 = 1,
  R_386_PC32 = 2,
  R_386_GOT32 = 3,
  R_386_PLT32 = 4,
  R_386_GOTOFF = 9,
  R_386_GOTPC = 10,
  R_386_32PLT = 11,
  R_386_GOT32X = 43
};

bool isTlsRelocation(uint32_t t) {
  return (t >= 14 && t <= 19) || (t >= 24 && t <= 37) || (t >= 39 && t <= 41);
}
bool isPicRelocation(uint32_t t) {
  return t == R_386_GOT32 || t == R_386_GOTOFF || t == R_386_GOTPC || t == R_386_32PLT || t == R_386_GOT32X;
}
// v & (v - 1) clears the lowest set bit: 8 & 7 is 0, so 8 passes; 12 & 11 is 8, so 12 fails; 0 is
// refused outright.
bool isPowerOfTwo(uint32_t v) { return v && !(v & (v - 1)); }

// Where a global lives: a section of an object, a common block, or a fixed value.
struct Definition {
  // Index into objects_ of the object that defines the name.
  size_t object;
  // Index of the defining symbol in that object's symbol table.
  uint32_t symbol;
  // A weak definition gives way to the first strong one of the same name.
  bool weak;
};

// build runs the steps in a fixed order, each relying on state the earlier ones set:
// classifySections sizes placed_, collectGlobals fills globals_ and commons_, layOut fills placed_
// and code_, applyRelocations patches code_ and records relocations in out_, and finish turns it
// all into the image's symbols and code.
class Builder {
 public:
  Builder(const std::vector<InputObject>& objects, ModuleImage& out, std::string& error)
      : objects_(objects), out_(out), error_(error) {}

  bool build(const std::string& entry) {
    out_ = ModuleImage{};
    // The && chain stops at the first failing step, whose error_ is the one reported.
    return classifySections() && collectGlobals() && layOut(entry) && applyRelocations() && finish();
  }

 private:
  // Prefixes the error with the path of the object it lies in.
  bool fail(size_t object, std::string text) {
    error_ = objects_[object].path + ": " + text;
    return false;
  }
  bool fail(std::string text) {
    error_ = std::move(text);
    return false;
  }
  const Object& obj(size_t i) const { return objects_[i].object; }

  // Which sections go into the code block; anything allocated that cannot be placed is an error.
  bool classifySections() {
    placed_.resize(objects_.size());
    for (size_t o = 0; o < objects_.size(); ++o) {
      // Every section starts as kNotPlaced; only layOut later gives offsets.
      placed_[o].assign(obj(o).sections.size(), kNotPlaced);
      for (const Section& s : obj(o).sections) {
        // Non-allocated sections, notes and any section whose name starts with .eh_frame are left
        // out without a check.
        if (!(s.flags & SHF_ALLOC) || s.type == SHT_NOTE || s.name.rfind(".eh_frame", 0) == 0) continue;
        if (s.flags & SHF_TLS)
          return fail(o, "thread-local section " + s.name + " cannot be placed in a module");
        if (s.type != SHT_PROGBITS && s.type != SHT_NOBITS)
          return fail(
              o, "section " + s.name + " (type " + std::to_string(s.type) + ") cannot be placed in a module");
        if (s.align > 1 && (!isPowerOfTwo(s.align) || s.align > kMaxAlign))
          return fail(o, "section " + s.name + " has an unsupported alignment of " + std::to_string(s.align));
      }
    }
    return true;
  }
  // Index 0 is the ELF null section and is never wanted; the other conditions match the sections
  // classifySections accepted.
  bool wanted(size_t o, uint32_t index) const {
    const Section& s = obj(o).sections[index];
    return index != 0 && (s.flags & SHF_ALLOC) && (s.type == SHT_PROGBITS || s.type == SHT_NOBITS) &&
           s.name.rfind(".eh_frame", 0) != 0;
  }

  // Global and weak definitions by name; two strong definitions of a name are an error.
  bool collectGlobals() {
    for (size_t o = 0; o < objects_.size(); ++o) {
      const auto& syms = obj(o).symbols;
      // Symbol 0 is the ELF null symbol.
      for (uint32_t i = 1; i < syms.size(); ++i) {
        const Symbol& s = syms[i];
        if (s.bind == STB_LOCAL || s.shndx == SHN_UNDEF) continue;
        if (s.name.empty() || s.name[0] == '@')
          return fail(o, "global '" + s.name + "' has a name the module builder reserves for itself");
        // For a common symbol the ELF value holds its alignment, so size and alignment are each
        // the largest over all declarations: size 4 align 4 then size 8 align 8 gives 8 and 8.
        if (s.shndx == SHN_COMMON) {
          Common& c = commons_[s.name];
          c.size = std::max(c.size, s.size);
          c.align = std::max(c.align, s.value);
          if (!isPowerOfTwo(c.align) || c.align > kMaxAlign)
            return fail(o, "common symbol '" + s.name + "' has an unsupported alignment");
          continue;
        }
        if (s.shndx != SHN_ABS && !wanted(o, s.shndx)) continue;  // defined in a section we leave out
        // A value equal to the section size, the end of the section, is still accepted.
        if (s.shndx != SHN_ABS && s.value > obj(o).sections[s.shndx].size)
          return fail(o, "global '" + s.name + "' lies outside its section");
        Definition d{o, i, s.bind == STB_WEAK};
        // emplace keeps the first definition seen; a strong one replaces a weak one, while weak
        // after weak or weak after strong changes nothing.
        auto [it, fresh] = globals_.emplace(s.name, d);
        if (fresh) {
          // Remembers first-seen order, which finish uses for the image's symbols instead of the
          // map's name order.
          globalOrder_.push_back(s.name);
        } else if (!it->second.weak && !d.weak) {
          return fail("duplicate definition of '" + s.name + "' in " + objects_[it->second.object].path +
                      " and " + objects_[o].path);
        } else if (it->second.weak && !d.weak) {
          it->second = d;
        }
      }
    }
    // A name that also has a real definition stops being common, so only that definition is
    // placed.
    for (auto it = commons_.begin(); it != commons_.end();)
      it = globals_.count(it->first) ? commons_.erase(it) : std::next(it);
    return true;
  }

  bool place(size_t o, uint32_t index) {
    const Section& s = obj(o).sections[index];
    uint32_t align = s.align > 1 ? s.align : 1;
    // Rounds up to the alignment: with 13 bytes of code and alignment 8, (13 + 7) & ~7 gives 16,
    // and 3 filler bytes go in front of the section.
    uint64_t start = (uint64_t(code_.size()) + align - 1) & ~uint64_t(align - 1);
    if (start + s.size > kMaxCodeSize)
      return fail("the module would exceed " + std::to_string(kMaxCodeSize) + " bytes");
    // Gaps between code sections are filled with int3, elsewhere with zeros.
    code_.resize(start, (s.flags & SHF_EXECINSTR) ? 0xcc : 0);
    if (s.data)
      code_.insert(code_.end(), s.data, s.data + s.size);
    else
      code_.resize(start + s.size, 0);
    // Recorded after resizing, so this offset is where the section's first byte now lies.
    placed_[o][index] = static_cast<int64_t>(start);
    return true;
  }

  bool layOut(const std::string& entry) {
    auto it = globals_.find(entry);
    if (it == globals_.end())
      return fail("the entry '" + entry + "' is not defined as a global function by any object");
    const Definition& d = it->second;
    const Symbol& e = obj(d.object).symbols[d.symbol];
    // The entry may be weak, but it must lie in an executable section.
    if (e.shndx == SHN_ABS || !(obj(d.object).sections[e.shndx].flags & SHF_EXECINSTR))
      return fail(d.object, "the entry '" + entry + "' is not code");
    // When the entry is at offset 0 of its section, code_ is still empty and the section lands at
    // byte 0; otherwise the jmp takes bytes 0 to 4 and the section follows at its alignment, with
    // int3 filler since it is code.
    if (e.value != 0) {  // byte 0 must be the entry: jump to it
      const uint8_t jmp[5] = {0xe9, 0xfc, 0xff, 0xff, 0xff};
      code_.assign(jmp, jmp + 5);
      // A relative relocation against the entry's name at byte 1 fills in the jmp's displacement.
      out_.relative.push_back({entry, 1});
    }
    if (!place(d.object, e.shndx)) return false;
    // Code, read-only data, writable data, then zero-filled data.
    for (int kind = 0; kind < 4; ++kind) {
      for (size_t o = 0; o < objects_.size(); ++o) {
        for (uint32_t i = 1; i < obj(o).sections.size(); ++i) {
          const Section& s = obj(o).sections[i];
          if (!wanted(o, i) || placed_[o][i] != kNotPlaced) continue;
          // NOBITS is tested first, so a writable zero-filled section goes last as kind 3, not
          // with the data; the placed_ check keeps the entry's section from being placed twice.
          int k = s.type == SHT_NOBITS ? 3 : (s.flags & SHF_EXECINSTR) ? 0 : (s.flags & SHF_WRITE) ? 2 : 1;
          if (k == kind && !place(o, i)) return false;
        }
      }
    }
    // Common blocks follow all sections, in name order, as zero-filled space at their alignment.
    for (auto& [name, c] : commons_) {
      uint32_t align = c.align > 1 ? c.align : 1;
      uint64_t start = (uint64_t(code_.size()) + align - 1) & ~uint64_t(align - 1);
      if (start + c.size > kMaxCodeSize)
        return fail("the module would exceed " + std::to_string(kMaxCodeSize) + " bytes");
      code_.resize(start + c.size, 0);
      c.offset = static_cast<uint32_t>(start);
    }
    return true;
  }

  // The offset of a placed definition.
  uint32_t offsetOf(const Definition& d) const {
    const Symbol& s = obj(d.object).symbols[d.symbol];
    // Used only for definitions that are not SHN_ABS, whose sections collectGlobals required to be
    // wanted and so layOut placed.
    return static_cast<uint32_t>(placed_[d.object][s.shndx]) + s.value;
  }
  // Names a section "@object.index:name", such as "@2.5:.text"; collectGlobals refuses globals
  // starting with '@', so these cannot clash with them. The first use records a symbol at the
  // section's start.
  std::string sectionName(size_t o, uint32_t index) {
    std::string name = "@";
    name += std::to_string(o);
    name += '.';
    name += std::to_string(index);
    name += ':';
    name += obj(o).sections[index].name;
    if (sectionNames_.insert(name).second)
      sectionSymbols_.push_back({name, static_cast<uint32_t>(placed_[o][index])});
    return name;
  }

  bool applyRelocations() {
    for (size_t o = 0; o < objects_.size(); ++o) {
      for (const RelocationTable& table : obj(o).relocations) {
        // Each table names the section it patches; one that is not placed needs no patching.
        if (placed_[o][table.target] == kNotPlaced) continue;  // patches a section we leave out
        const Section& target = obj(o).sections[table.target];
        for (const Relocation& r : table.entries)
          if (!relocate(o, target, static_cast<uint32_t>(placed_[o][table.target]), r)) return false;
      }
    }
    return true;
  }

  bool relocate(size_t o, const Section& target, uint32_t sectionStart, const Relocation& r) {
    if (r.type == R_386_NONE) return true;
    const Symbol& sym = obj(o).symbols[r.symbol];
    std::string where = "section " + target.name + " offset " + std::to_string(r.offset) + ": ";
    std::string what = relocationTypeName(r.type) + " against '" + sym.name + "'";
    if (isPicRelocation(r.type))
      return fail(o, where + "position-independent relocation " + what +
                         " cannot be expressed in a module (compile with -fno-pic)");
    if (isTlsRelocation(r.type))
      return fail(o, where + "thread-local relocation " + what + " is not supported");
    if (r.type != R_386_32 && r.type != R_386_PC32 && r.type != R_386_PLT32)
      return fail(o, where + "unsupported relocation " + what);
    if (target.type == SHT_NOBITS) return fail(o, where + "relocation in a section without contents");
    // size < 4 is tested first because size - 4 would wrap; for an 8-byte section offset 4 is
    // accepted and offset 5 refused, the last word being bytes 4 to 7.
    if (target.size < 4 || r.offset > target.size - 4)
      return fail(o, where + "relocation outside its section");
    bool absolute = r.type == R_386_32;
    uint32_t site = sectionStart + r.offset;
    uint8_t* word = code_.data() + site;
    uint32_t value;
    // With an explicit addend the word's current bytes are ignored; otherwise the addend is the
    // word itself.
    if (r.hasAddend)
      value = static_cast<uint32_t>(r.addend);
    else
      std::memcpy(&value, word, 4);

    std::string name;
    if (r.symbol == 0) return fail(o, where + relocationTypeName(r.type) + " without a symbol");
    const Symbol* fixed = nullptr;  // a symbol with a constant value
    if (sym.bind == STB_LOCAL) {
      if (sym.shndx == SHN_ABS) {
        fixed = &sym;
      } else if (sym.shndx == SHN_UNDEF || sym.shndx == SHN_COMMON) {
        return fail(o, where + "local symbol '" + sym.name + "' is not defined");
      } else if (placed_[o][sym.shndx] == kNotPlaced) {
        return fail(o, where + "refers to section " + obj(o).sections[sym.shndx].name +
                           ", which is not placed in a module");
      } else {
        name = sectionName(o, sym.shndx);
        // The relocation is then made against the section symbol, so the local symbol's offset has
        // to travel in the word.
        value += sym.value;  // a local symbol is its section plus an offset, kept in the word
      }
    } else {
      // A name with no definition among the objects but present in commons_ or undefined here
      // keeps its name and is left to whatever supplies it; only a name defined solely in an
      // unplaced section is refused.
      auto it = globals_.find(sym.name);
      if (it != globals_.end() && obj(it->second.object).symbols[it->second.symbol].shndx == SHN_ABS)
        fixed = &obj(it->second.object).symbols[it->second.symbol];
      else if (it == globals_.end() && !commons_.count(sym.name) && sym.shndx != SHN_UNDEF)
        return fail(o,
                    where + "refers to '" + sym.name + "', which lies in a section not placed in a module");
      name = sym.name;
    }
    if (fixed) {
      // A fixed value is folded into the word and no relocation is recorded; a PC-relative one
      // would need the site's final address, so it is refused.
      if (!absolute) return fail(o, where + "PC-relative " + what + ", a symbol with a fixed value");
      value += fixed->value;
    } else {
      (absolute ? out_.absolute : out_.relative).push_back({name, site});
    }
    // Writes the addend, plus any fixed value, back into the code; the recorded relocation leaves
    // it in place.
    std::memcpy(word, &value, 4);
    return true;
  }

  // Module symbols: every global definition, then the sections that relocations refer to. A symbol
  // must address a code byte, so a symbol at the very end gets one byte of padding behind it.
  bool finish() {
    // Global definitions first in first-seen order, skipping SHN_ABS ones, then commons by name,
    // then section symbols in the order relocations first used them.
    for (const std::string& name : globalOrder_) {
      const Definition& d = globals_.at(name);
      if (obj(d.object).symbols[d.symbol].shndx == SHN_ABS) continue;
      out_.symbols.push_back({name, offsetOf(d)});
    }
    for (const auto& [name, c] : commons_) out_.symbols.push_back({name, c.offset});
    out_.symbols.insert(out_.symbols.end(), sectionSymbols_.begin(), sectionSymbols_.end());
    uint64_t need = code_.size();
    // Each symbol needs the byte at its offset: with 100 code bytes and a symbol at 100, need is
    // 101 and one zero byte is appended.
    for (const ImageEntry& s : out_.symbols) need = std::max<uint64_t>(need, uint64_t(s.offset) + 1);
    if (need > kMaxCodeSize) return fail("a symbol lies beyond the end of the module");
    code_.resize(need, 0);
    out_.code = std::move(code_);
    return true;
  }

  struct Common {
    // offset is set by layOut; size and align are maxima over all declarations.
    uint32_t size = 0, align = 1, offset = 0;
  };

  const std::vector<InputObject>& objects_;
  ModuleImage& out_;
  std::string& error_;
  // Indexed the same way as each object's section table.
  std::vector<std::vector<int64_t>> placed_;  // per object and section: offset in the code, or kNotPlaced
  std::map<std::string, Definition> globals_;
  std::vector<std::string> globalOrder_;
  std::map<std::string, Common> commons_;
  // Keeps a section symbol from being recorded twice when several relocations refer to the same
  // section.
  std::set<std::string> sectionNames_;
  std::vector<ImageEntry> sectionSymbols_;
  std::vector<uint8_t> code_;
};

}  // namespace

bool loadObject(const std::string& path, std::vector<uint8_t> bytes, InputObject& out, std::string& error) {
  out.path = path;
  out.bytes = std::move(bytes);
  std::string why;
  // Parses out.bytes after the move, so the parsed object goes with the bytes that out keeps.
  if (!readObject(out.bytes.data(), out.bytes.size(), out.object, why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

bool buildModule(const std::vector<InputObject>& objects, const std::string& entry, ModuleImage& out,
                 std::string& error) {
  // The temporary Builder holds references to objects, out and error only for this call.
  return Builder(objects, out, error).build(entry);
}
