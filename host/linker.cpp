// The module linker.
#include "host/linker.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/attached_module.h"
#include "host/link_name.h"
#include "host/native_program.h"
#include "krandle/host.h"
#include "platform/executable_path.h"
#include "platform/message_box.h"

const char kUnableToRunModule[] = "Unable to run Krandle Basic module";
const char kCantFindSymbol[] = "Can't find symbol: ";
// Stays null until linkModule succeeds; a failed link ends the process first, so the only value it
// ever receives is a real entry.
CodeEntry moduleEntry = nullptr;

namespace {

// Keeps the low 32 bits of the address; module images hold 32-bit words, so on the i386 build this
// is the whole address.
uint32_t address32(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// memcpy is used because a relocation site can sit at any byte offset. The sum wraps modulo 2^32,
// so the word's existing contents act as an addend: a word of 0xFFFFFFFC plus 0x100 becomes 0xFC.
void addToWord(uint8_t* site, uint32_t value) {
  uint32_t word;
  std::memcpy(&word, site, 4);
  word += value;
  std::memcpy(site, &word, 4);
}

const uintptr_t* lookup(const LinkTable& table, const std::string& name) {
  auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace

LinkTable runtimeLinkTable(krandle::HostRuntime& runtime) {
  LinkTable table;
  while (const char* declaration = runtime.nextSym())
    table[linkName(declaration)] = static_cast<uintptr_t>(runtime.symValue(declaration));
  return table;
}

LinkResult linkImage(const ModuleImage& image, const LinkTable& runtimeTable) {
  LinkResult result;
  const size_t n = image.code.size();
  // The compiled code keeps its variables inside its own block, so the block stays writable.
  void* block = mmap(nullptr, n, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (n == 0 || block == MAP_FAILED) {
    result.detail = "cannot allocate an executable block of " + std::to_string(n) + " bytes";
    return result;
  }
  auto* code = static_cast<uint8_t*>(block);
  std::memcpy(code, image.code.data(), n);
  // Each module symbol's address is the block's base plus its offset: base 0x08100000 and offset
  // 0x40 give 0x08100040.
  const uint32_t base = address32(code);

  LinkTable moduleTable;
  for (const ImageEntry& s : image.symbols) {
    if (s.offset >= n) {  // parseModuleImage already rejects these; images built in memory may not
      result.detail = "symbol '" + s.name + "' lies outside the code";
      munmap(block, n);
      return result;
    }
    moduleTable[s.name] = base + s.offset;
  }
  // The module's own names are looked up first, so a module symbol hides a run-time symbol with
  // the same link name.
  auto resolve = [&](const std::string& name) -> const uintptr_t* {
    const uintptr_t* v = lookup(moduleTable, name);
    return v ? v : lookup(runtimeTable, name);
  };
  // Relative entries first, then absolute ones, each in table order.
  for (int pass = 0; pass < 2; ++pass) {
    for (const ImageEntry& r : pass == 0 ? image.relative : image.absolute) {
      // n < 4 is tested first so that n - 4 cannot wrap. With n = 10, offset 6 (bytes 6..9) passes
      // and offset 7 is rejected.
      if (n < 4 || r.offset > n - 4) {
        result.detail = "relocation site of '" + r.name + "' lies outside the code";
        munmap(block, n);
        return result;
      }
      const uintptr_t* value = resolve(r.name);
      if (!value) {
        result.status = LinkResult::Status::MissingSymbol;
        result.detail = r.name;
        munmap(block, n);
        return result;
      }
      uint8_t* site = code + r.offset;
      const uint32_t word = static_cast<uint32_t>(*value);
      // A relative entry adds the target minus the site's own address: a target at 0x1000 and a
      // site at 0x0F00 add 0x100. An absolute entry adds the target itself.
      addToWord(site, pass == 0 ? word - address32(site) : word);
    }
  }
  result.status = LinkResult::Status::Ok;
  // The block's first byte is the entry point, so the block address is the entry.
  result.entry = reinterpret_cast<CodeEntry>(code);
  return result;
}

LinkResult linkImageBytes(const uint8_t* data, size_t size, const LinkTable& runtimeTable) {
  ModuleImage image;
  LinkResult result;
  // On a parse failure the status stays Malformed, and the detail holds parseModuleImage's
  // description.
  if (!parseModuleImage(data, size, image, &result.detail)) return result;
  return linkImage(image, runtimeTable);
}

LinkResult linkProgramBytes(const uint8_t* data, size_t size, const LinkTable& runtimeTable) {
  // The ELF test comes first. Any bytes it rejects, including a game executable with an
  // interpreter, are treated as a module image.
  if (isNativeProgram(data, size)) return loadNativeProgram(data, size, runtimeTable);
  return linkImageBytes(data, size, runtimeTable);
}

void unableToRunModule(FailureDisplay display, const std::string& detail) {
  if (display == FailureDisplay::MessageBox)
    showMessageBox(nullptr, kUnableToRunModule, BoxButtons::Ok, BoxIcon::None);
  else
    std::fprintf(stderr, "%s (%s)\n", kUnableToRunModule, detail.c_str());
  std::fflush(nullptr);
  std::exit(255);
}

// Malformed breaks out of the switch to unableToRunModule, which never returns, so the function
// needs no return after it.
CodeEntry entryOrExit(const LinkResult& result, FailureDisplay display) {
  switch (result.status) {
    case LinkResult::Status::Ok:
      return result.entry;
    case LinkResult::Status::MissingSymbol: {
      std::string text = kCantFindSymbol + result.detail;
      if (display == FailureDisplay::MessageBox)
        showMessageBox(nullptr, text.c_str(), BoxButtons::Ok, BoxIcon::None);
      else
        std::fprintf(stderr, "%s\n", text.c_str());
      std::fflush(nullptr);
      std::exit(1);
    }
    case LinkResult::Status::Malformed:
      break;
  }
  unableToRunModule(display, result.detail);
}

CodeEntry linkModule() {
  krandle::HostRuntime* runtime = runtimeGetRuntime();
  // Building the table drains the run-time's symbol registry, so the table is built once here and
  // passed to the link.
  LinkTable runtimeTable = runtimeLinkTable(*runtime);
  std::vector<uint8_t> bytes;
  std::string why;
  // If no attached module can be read, the process exits with code 255 after the message box.
  if (!readAttachedModule(executablePath().c_str(), bytes, &why))
    unableToRunModule(FailureDisplay::MessageBox, why);
  moduleEntry =
      entryOrExit(linkProgramBytes(bytes.data(), bytes.size(), runtimeTable), FailureDisplay::MessageBox);
  return moduleEntry;
}
