// `krandle build`: lays i386 relocatable objects out as one module image.
//
// Placed sections (every allocated PROGBITS or NOBITS section except .eh_frame) go into one code block
// in the order code, read-only data, data, zero-filled data; common symbols follow. Byte 0 is the
// entry: its section comes first, and when the entry does not start that section a 5-byte jmp to it
// is put in front. R_386_32 becomes an absolute relocation; R_386_PC32 and R_386_PLT32 relative ones;
// the addend stays in the patched word. References to a global defined by the objects use its name
// (the image's symbol shadows a run-time symbol of that name); references to a section or a local
// symbol use an internal name that starts with '@', which no compiled name can contain; undefined names
// are left for the run-time.
#pragma once
#include <string>
#include <vector>

#include "host/module_image.h"
#include "tools/krandle/elf_object.h"

struct InputObject {
  std::string path;
  std::vector<uint8_t> bytes;  // the file; `object` points into it
  elf::Object object;
};

// Parses one object file's bytes into `out`. Returns false with an error naming the file.
bool loadObject(const std::string& path, std::vector<uint8_t> bytes, InputObject& out, std::string& error);

// Builds the image. Returns false with an error naming the cause (and the object it lies in).
bool buildModule(const std::vector<InputObject>& objects, const std::string& entry, ModuleImage& out,
                 std::string& error);
