// Linking a compiled module: its code is copied into an executable block, every name it refers to is
// resolved (its own symbols first, then the run-time's) and the relocations are applied. The game
// executable (linkModule) and `krandle run` share this routine; they differ only in where the image
// comes from and in how a failure is shown.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "host/module_image.h"

namespace krandle {
class HostRuntime;
}

// Name -> address. Assigning to an existing name replaces its address. Module images are i386 code
// and hold 32-bit words: only the i386 build runs what linkImage makes.
using LinkTable = std::unordered_map<std::string, uintptr_t>;

using CodeEntry = void (*)();

extern const char kUnableToRunModule[];  // "Unable to run Krandle Basic module"
extern const char kCantFindSymbol[];     // "Can't find symbol: "

// Every registered run-time symbol under its link name, read through nextSym/symValue (the
// enumeration is run to its end, which leaves the registry empty again).
LinkTable runtimeLinkTable(krandle::HostRuntime& runtime);

struct LinkResult {
  enum class Status { Ok, Malformed, MissingSymbol };
  Status status = Status::Malformed;
  CodeEntry entry = nullptr;  // the code block (byte 0 is the entry) when Ok
  std::string detail;         // the missing name, or what is wrong with the image
};

// Links an image. The code block is never freed: it lives until the process exits.
LinkResult linkImage(const ModuleImage& image, const LinkTable& runtimeTable);
// The same from the image's bytes (checked by parseModuleImage first).
LinkResult linkImageBytes(const uint8_t* data, size_t size, const LinkTable& runtimeTable);

// A program's bytes, either kind: a native program (host/native_program.h) is loaded, anything else is
// linked as a module image.
LinkResult linkProgramBytes(const uint8_t* data, size_t size, const LinkTable& runtimeTable);

// How a link failure reaches the user before the process exits.
enum class FailureDisplay {
  MessageBox,     // the game executable: a message box (standard error where no display can show it)
  StandardError,  // the developer's tool: one line on standard error
};

// Returns the entry of a successful link; otherwise shows the failure and exits the process: with
// code 1 after "Can't find symbol: " + name, with code 255 after "Unable to run Krandle Basic module".
CodeEntry entryOrExit(const LinkResult& result, FailureDisplay display);

// Shows "Unable to run Krandle Basic module" and exits with code 255.
[[noreturn]] void unableToRunModule(FailureDisplay display, const std::string& detail);

// The game executable's linker: links the module attached to /proc/self/exe against the run-time's
// symbols and returns its entry (also kept in moduleEntry). Never returns on failure.
CodeEntry linkModule();
extern CodeEntry moduleEntry;
