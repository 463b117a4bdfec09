// Reading a stopped program's variables (the table's layout is described in compiler/codegen_debug.cpp).
#include "tools/krandle/dap_variables.h"

#include <cstring>

#include "core/core_routines.h"
#include "core/strings.h"

namespace dap {

namespace {

// Children shown when a client asks for all of them: a vector or array may hold millions.
constexpr size_t kMaxChildren = 10000;
// Bytes of a string shown in a value.
constexpr size_t kMaxText = 4096;
// Frames followed in the program's chain (it is as deep as the calls; this only stops a damaged chain).
constexpr size_t kMaxFrames = 1u << 20;

// memcpy reads the value at any alignment without reinterpreting the pointer's type.
int32_t intAt(const void* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Same read as intAt for any word-sized value; it is used for floats and for pointers held in
// variables.
template <typename T>
T wordAt(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::string floatText(float f) {
  char buffer[64];
  // formatFloat's result is used as the count of characters it wrote into the buffer.
  return std::string(buffer, formatFloat(f, buffer));
}

// A null string or null data reads as an empty quoted string. Longer text is cut to kMaxText
// bytes: a 5000-byte string shows its first 4096 bytes, then a closing quote and "...".
std::string stringText(const StringObject* s) {
  if (!s || !s->data) return "\"\"";
  size_t n = s->size < kMaxText ? s->size : kMaxText;
  return "\"" + std::string(s->data, n) + (s->size > n ? "\"..." : "\"");
}

// Both string kinds show as "String". Objects and vectors set their own type in variable(), so
// every other kind gives empty text here.
const char* kindName(intptr_t kind) {
  switch (kind) {
    case kIntKind:
      return "Integer";
    case kFloatKind:
      return "Float";
    case kStringKind:
    case kCStringKind:
      return "String";
    default:
      return "";
  }
}

}  // namespace

// Rejects any table whose first word is not 1, leaving table_ null and every list empty. Word 1
// points at the frame-top pointer; word 2 is skipped; four counted sections follow: globals (3
// words), arrays (2), types (2) and lines (2). Clearing containers_ makes every reference handed
// out before this call stale.
void ProgramVariables::load(const intptr_t* table) {
  table_ = nullptr;
  globals_.clear(), arrays_.clear(), types_.clear(), lines_.clear(), containers_.clear();
  if (!table || table[0] != 1) return;
  table_ = table;
  frameTop_ = reinterpret_cast<const intptr_t* const*>(table[1]);
  const intptr_t* p = table + 3;
  // Each global entry is name, type pointer and address, as children() reads them.
  for (intptr_t n = *p++; n > 0; --n, p += 3) globals_.push_back(p);
  for (intptr_t n = *p++; n > 0; --n, p += 2) arrays_.push_back(p);
  for (intptr_t n = *p++; n > 0; --n, p += 2) {
    TypeNames names;
    const char* text = reinterpret_cast<const char*>(p[1]);
    names.name = text;
    // A type's names are packed one after another, each NUL-terminated: first the type's own name,
    // then one name per field. The fieldCount from the ObjectType says how many field names to
    // read.
    text += names.name.size() + 1;
    const auto* type = reinterpret_cast<const ObjectType*>(p[0]);
    for (intptr_t f = 0; f < type->fieldCount; ++f) {
      names.fields.emplace_back(text);
      text += names.fields.back().size() + 1;
    }
    types_[type] = std::move(names);
  }
  // Line entries are grouped into sets keyed by their first word, so duplicates collapse.
  for (intptr_t n = *p++; n > 0; --n, p += 2) lines_[static_cast<int>(p[0])].insert(static_cast<int>(p[1]));
}

const ProgramVariables::TypeNames* ProgramVariables::typeNames(const void* type) const {
  auto it = types_.find(type);
  return it == types_.end() ? nullptr : &it->second;
}

// References are one-based positions in containers_, so 0 stays free to mean "no children" to the
// client. They hold only until the next load().
int ProgramVariables::add(Container c) {
  containers_.push_back(std::move(c));
  return static_cast<int>(containers_.size());
}

// Walks outward from the innermost frame: `*frameTop_` is the innermost frame and each frame's
// first word links to its caller, so `innermost` 2 follows two links. If the frames are not live
// or the chain ends, the Locals container holds a null frame and lists nothing. kMaxFrames only
// bounds the walk.
int ProgramVariables::localsOf(size_t innermost, bool framesLive) {
  const intptr_t* frame = framesLive && frameTop_ ? *frameTop_ : nullptr;
  for (size_t i = 0; frame && i < innermost && i < kMaxFrames; ++i)
    frame = reinterpret_cast<const intptr_t*>(frame[0]);
  return add({Container::Locals, frame, nullptr, {}});
}

int ProgramVariables::globals() { return add({Container::Globals, nullptr, nullptr, {}}); }

// Scalars get reference 0 and are not expandable. For a live object the record's own type supplies
// the names; for a deleted or null one, the declared type passed in does.
json ProgramVariables::variable(const std::string& name, const void* address, intptr_t kind,
                                const intptr_t* type) {
  json v = {{"name", name}, {"variablesReference", 0}};
  switch (kind) {
    case kIntKind:
      v["value"] = std::to_string(intAt(address));
      break;
    case kFloatKind:
      v["value"] = floatText(wordAt<float>(address));
      break;
    case kStringKind:
      v["value"] = stringText(wordAt<const StringObject*>(address));
      break;
    case kCStringKind: {
      const char* text = wordAt<const char*>(address);
      v["value"] = "\"" + std::string(text ? text : "").substr(0, kMaxText) + "\"";
      break;
    }
    case kObjectKind: {
      const auto* record = wordAt<const ObjectRecord*>(address);
      const TypeNames* names =
          typeNames(record && record->fields ? static_cast<const void*>(record->type) : type);
      v["type"] = names ? names->name : "";
      // A deleted object reads as Null, as it does in the program.
      if (!record || !record->fields) {
        v["value"] = "Null";
        return v;
      }
      v["value"] = names ? names->name : "Object";
      v["variablesReference"] = add({Container::Object, record, nullptr, {}});
      v["namedVariables"] = record->type ? record->type->fieldCount : 0;
      return v;
    }
    case kVectorKind: {
      const auto* block = wordAt<const intptr_t*>(address);
      // A vector's count comes from its type, not from the block, so a null block still shows its
      // size but gets no children.
      const auto* vector = reinterpret_cast<const VectorType*>(type);
      v["value"] = "[" + std::to_string(vector->count) + "]";
      v["type"] = "Vector";
      if (block && vector->count > 0) {
        v["variablesReference"] = add({Container::Vector, block, type, {}});
        v["indexedVariables"] = vector->count;
      }
      return v;
    }
    default:
      v["value"] = "?";
  }
  v["type"] = kindName(kind);
  return v;
}

// Shows the extents and lets the client expand the first dimension. Shape example: extents 3 and 4
// give scales {3, 12}, then 12 / 3 = 4, shown as "(3, 4)". A zero scale is divided as 1 to avoid
// dividing by zero.
json ProgramVariables::arrayVariable(const std::string& name, const void* record) {
  const auto* a = static_cast<const ArrayRecord*>(record);
  json v = {{"name", name}, {"variablesReference", 0}, {"type", std::string(kindName(a->kind)) + " array"}};
  if (!a->data || a->dimensions < 1) {
    v["value"] = "(not dimensioned)";
    return v;
  }
  // After Dim the scales are the running products of the extents.
  std::string shape;
  for (intptr_t d = 0; d < a->dimensions; ++d) {
    intptr_t extent = d ? a->scales[d] / (a->scales[d - 1] ? a->scales[d - 1] : 1) : a->scales[0];
    shape += (d ? ", " : "") + std::to_string(extent);
  }
  v["value"] = "(" + shape + ")";
  if (a->scales[0] > 0) {
    v["variablesReference"] = add({Container::Array, a, nullptr, {}});
    v["indexedVariables"] = a->scales[0];
  }
  return v;
}

// The container's prefix holds the indices already chosen for the outer dimensions. The first
// dimension has stride 1 and dimension i has stride scales[i-1]. With extents 3 and 4 (scales {3,
// 12}), an empty prefix lists 0..2, each expandable into 4 children. The prefix {2} then lists the
// elements at offsets 2 + 3·j for j in 0..3.
void ProgramVariables::arrayChildren(const Container& c, size_t start, size_t count, json& out) {
  const auto* a = static_cast<const ArrayRecord*>(c.at);
  const size_t d = c.prefix.size();  // the dimension these children index
  const intptr_t extent = d ? a->scales[d] / a->scales[d - 1] : a->scales[0];
  intptr_t base = 0;
  for (size_t i = 0; i < d; ++i) base += c.prefix[i] * (i ? a->scales[i - 1] : 1);
  const intptr_t scale = d ? a->scales[d - 1] : 1;
  const bool last = static_cast<intptr_t>(d) + 1 == a->dimensions;
  // Pages from start, stopping at the dimension's extent or after count children.
  for (size_t i = start; static_cast<intptr_t>(i) < extent && i - start < count; ++i) {
    std::string name = std::to_string(i);
    if (last) {
      out.push_back(variable(name, a->data + base + static_cast<intptr_t>(i) * scale, a->kind, nullptr));
      continue;
    }
    Container inner{Container::Array, a, nullptr, c.prefix};
    inner.prefix.push_back(static_cast<int32_t>(i));
    const intptr_t next = a->scales[d + 1] / a->scales[d];
    out.push_back({{"name", name},
                   {"value", "(" + std::to_string(next) + ")"},
                   {"indexedVariables", next},
                   {"variablesReference", next > 0 ? add(std::move(inner)) : 0}});
  }
}

bool ProgramVariables::children(int reference, size_t start, size_t count, json& out) {
  out = json::array();
  // An unknown reference returns false with an empty array. A count of 0 means "all", capped at
  // kMaxChildren like any larger count.
  if (reference < 1 || static_cast<size_t>(reference) > containers_.size()) return false;
  if (count == 0 || count > kMaxChildren) count = kMaxChildren;
  // Copied: adding children's references may move the list.
  const Container c = containers_[reference - 1];
  switch (c.kind) {
    case Container::Locals: {
      const auto* frame = static_cast<const intptr_t*>(c.at);
      // A frame is its link word, then the count of locals, then three words per local: name, type
      // pointer and address. The type's first word is the kind.
      for (intptr_t i = 0; frame && i < frame[1]; ++i) {
        const intptr_t* entry = frame + 2 + 3 * i;
        const auto* type = reinterpret_cast<const intptr_t*>(entry[1]);
        out.push_back(variable(reinterpret_cast<const char*>(entry[0]),
                               reinterpret_cast<const void*>(entry[2]), *type, type));
      }
      break;
    }
    case Container::Globals:
      // Globals and locals ignore start and count; only vectors and arrays are paged.
      for (const intptr_t* g : globals_) {
        const auto* type = reinterpret_cast<const intptr_t*>(g[1]);
        out.push_back(
            variable(reinterpret_cast<const char*>(g[0]), reinterpret_cast<const void*>(g[2]), *type, type));
      }
      for (const intptr_t* a : arrays_)
        out.push_back(
            arrayVariable(reinterpret_cast<const char*>(a[0]), reinterpret_cast<const void*>(a[1])));
      break;
    case Container::Object: {
      const auto* record = static_cast<const ObjectRecord*>(c.at);
      // The record can be deleted between the call that handed out this reference and this one, so
      // its fields are checked again.
      if (!record->fields || !record->type) break;  // deleted since
      const TypeNames* names = typeNames(record->type);
      for (intptr_t i = 0; i < record->type->fieldCount; ++i) {
        const intptr_t* type = record->type->fieldTypes[i];
        std::string name =
            names && static_cast<size_t>(i) < names->fields.size() ? names->fields[i] : std::to_string(i);
        out.push_back(variable(name, record->fields + i, *type, type));
      }
      break;
    }
    case Container::Vector: {
      const auto* vector = reinterpret_cast<const VectorType*>(c.type);
      const auto* block = static_cast<const intptr_t*>(c.at);
      for (size_t i = start; static_cast<intptr_t>(i) < vector->count && i - start < count; ++i)
        out.push_back(variable(std::to_string(i), block + i, *vector->elementType, vector->elementType));
      break;
    }
    case Container::Array:
      arrayChildren(c, start, count, out);
      break;
  }
  return true;
}

}  // namespace dap
