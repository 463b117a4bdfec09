// The text form of an object: "[" fields joined by "," "]", nested objects written recursively, a
// reference back to the outermost object as "[ROOT]" and nesting beyond eight levels as "....".
#include <bit>
#include <string>

#include "core/core_routines.h"

namespace {

constexpr int kMaxDepth = 8;

struct ObjectTextBuilder {
  std::string out;
  const ObjectRecord* root = nullptr;
  int depth = 0;

  void object(const ObjectRecord* obj) {
    if (!obj || !obj->fields) {
      out += "[NULL]";
      return;
    }
    if (obj == root) {
      out += "[ROOT]";
      return;
    }
    if (depth == kMaxDepth) {
      out += "....";
      return;
    }
    const ObjectRecord* previousRoot = root;
    if (!root) root = obj;
    ++depth;
    out += '[';
    const ObjectType* type = obj->type;
    for (KrWord i = 0; i < type->fieldCount; ++i) {
      if (i) out += ',';
      field(*type->fieldTypes[i], obj->fields[i]);
    }
    out += ']';
    --depth;
    root = previousRoot;
  }

  // An integer or a float is the low 32 bits of its word.
  void field(KrWord kind, KrWord value) {
    char buf[32];
    switch (kind) {
      case kIntKind:
        out.append(buf, formatInt(static_cast<int32_t>(value), buf));
        break;
      case kFloatKind:
        out.append(buf, formatFloat(std::bit_cast<float>(static_cast<uint32_t>(value)), buf));
        break;
      case kStringKind:
        out += '"';
        out += view(reinterpret_cast<const StringObject*>(value));
        out += '"';
        break;
      case kObjectKind:
        object(reinterpret_cast<const ObjectRecord*>(value));
        break;
      default:
        out += "???";
    }
  }
};

}  // namespace

StringObject* krObjToStr(ObjectRecord* obj) {
  ObjectTextBuilder builder;
  builder.object(obj);
  return newString(builder.out);
}
