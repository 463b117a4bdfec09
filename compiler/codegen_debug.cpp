// What a debugger reads of a program compiled with --debug, besides the calls of the debug hooks.
//
// __DEBUGNAMES: the file names, an empty string, the function names (function 0 is the main program,
// which has no name), an empty string. The words of the debug hooks index these lists.
//
// __DEBUGINFO: the program's variables, one pointer-sized word each:
//   [0] 1, the layout of this table
//   [1] the address of the innermost frame pointer (kdtop below)
//   [2] the address of __DEBUGNAMES
//   then the globals: a count, and per global its name, its type descriptor and its address;
//   then the Dim arrays: a count, and per array its name and its array record;
//   then the custom types: a count, and per type its descriptor and its names (the type's, then each
//   field's in the descriptor's order, each ended by a NUL);
//   then the lines with code: a count, and per line its file and line number, in order.
//
// A frame: every function (and the main program) keeps an array on its stack that lists its locals,
// and links it in front of the one it was called from while it runs:
//   [0] the caller's frame (null for the main program's)
//   [1] the count of locals
//   then per local its name, its type descriptor and its address.
// A type descriptor is the run-time's: its first word is the kind (1 integer, 2 float, 3 string, 5 custom
// type, 6 vector); a vector's descriptor gives the element count and the element type.
//
// Taking the locals' addresses keeps them in memory at every call, which is where the debugger reads
// them: a debug hook is a call.
#include <cctype>

#include "compiler/codegen_internal.h"

namespace basic {

std::string Codegen::spellingAt(const Pos& pos, const std::string& name) const {
  if (pos.file < 0 || pos.file >= sources_.count() || pos.line < 1) return name;
  const SourceFile& f = sources_.file(pos.file);
  if (static_cast<size_t>(pos.line) > f.lineStarts.size() || pos.column < 1) return name;
  size_t at = f.lineStarts[pos.line - 1] + static_cast<size_t>(pos.column - 1);
  if (at + name.size() > f.text.size()) return name;
  std::string written = f.text.substr(at, name.size());
  for (size_t i = 0; i < name.size(); ++i)
    if (static_cast<char>(std::tolower(static_cast<unsigned char>(written[i]))) != name[i]) return name;
  return written;
}

std::string Codegen::debugFrame(const Scope& scope) {
  std::string entries;
  int count = 0;
  for (const auto& [name, v] : scope.locals) {
    if (v.broken || v.cName.empty()) continue;
    std::string desc = descriptorOf(v.type);
    if (v.vectorSize >= 0)
      desc = v.vectorDesc.empty() ? vectorDescriptor(v.type, v.vectorSize) : v.vectorDesc;
    entries +=
        ", (kw)" + cString(v.spelling.empty() ? name : v.spelling) + ", (kw)" + desc + ", (kw)&" + v.cName;
    ++count;
  }
  return "  kw kdf[] = {(kw)kdtop, " + std::to_string(count) + entries + "};\n  kdtop = kdf;\n";
}

std::string Codegen::debugFramePop() { return "  kdtop = (kw*)kdf[0];\n"; }

std::string Codegen::debugInfo() {
  std::string names;
  for (int i = 0; i < sources_.count(); ++i) names += sources_.file(i).path + '\0';
  names += '\0';
  for (const std::string& name : functionOrder_) names += functions_[name].decl->spelling + '\0';
  names += '\0';
  std::string out = "const char __DEBUGNAMES[] = " + cString(names) + ";\nstatic kw* kdtop;\n";

  out += "kw __DEBUGINFO[] = {1, (kw)&kdtop, (kw)__DEBUGNAMES, " + std::to_string(globalOrder_.size());
  for (const std::string& name : globalOrder_) {
    const Variable& v = globals_[name];
    std::string desc = v.vectorSize >= 0 ? v.vectorDesc : descriptorOf(v.type);
    if (v.broken || desc.empty()) desc = "__krIntType";
    out += ", (kw)" + cString(v.spelling) + ", (kw)" + desc + ", (kw)&" + v.cName;
  }
  out += ", " + std::to_string(arrays_.size());
  for (const auto& [name, a] : arrays_) out += ", (kw)" + cString(a.spelling) + ", (kw)" + a.cName;
  out += ", " + std::to_string(types_.size());
  for (const auto& [name, t] : types_) {
    std::string text = t.decl->spelling + '\0';
    for (const FieldInfo& f : t.fields) {
      // The field's spelling from its declaration (the first of that name; a repeated one was refused).
      for (const VarDecl& d : t.decl->fields)
        if (d.name == f.name) {
          text += d.spelling + '\0';
          break;
        }
    }
    out += ", (kw)" + t.cName + ", (kw)" + cString(text);
  }
  out += ", " + std::to_string(debugLines_.size());
  for (const auto& [file, line] : debugLines_)
    out += ", " + std::to_string(file) + ", " + std::to_string(line);
  return out + "};\n";
}

}  // namespace basic
