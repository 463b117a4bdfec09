// Custom-type objects: records pooled per type (512 per registered block), each type's used list in
// creation order and its free list, reference counts, deletion, list walks and For Each.
#include "core/objects.h"

#include <cstdint>
#include <new>

#include "core/alloc_registry.h"
#include "runtime/kr_error.h"

int32_t activeObjects = 0;
int32_t unreleasedObjects = 0;

namespace {

constexpr size_t kRecordsPerBlock = 512;

inline void unlink(ObjectRecord* r) {
  r->prev->next = r->next;
  r->next->prev = r->prev;
}

inline void linkBefore(ObjectRecord* r, ObjectRecord* at) {
  r->prev = at->prev;
  r->next = at;
  at->prev->next = r;
  at->prev = r;
}

inline bool exists(const ObjectRecord* r) { return r && r->fields; }
inline bool isSentinel(const ObjectRecord* r) { return r->type == nullptr; }

// Every type whose lists received records during this run, linked through the `fields` word of their
// free-list sentinels (a sentinel has no field values, so the word is otherwise unused and null). The
// last type links to the list head itself, so a non-null word means "remembered".
ObjectType* touchedTypes = nullptr;

inline ObjectType* nextTouched(const ObjectType* type) {
  return reinterpret_cast<ObjectType*>(type->free.fields);
}

// Records enter a type's lists only here, the first time in a run with the type's lists still empty,
// so this is where a type is remembered; the walks and For Each only read what New linked in.
void refillRecords(ObjectType* type) {
  if (!type->free.fields) {
    type->free.fields =
        reinterpret_cast<KrWord*>(touchedTypes ? touchedTypes : reinterpret_cast<ObjectType*>(&touchedTypes));
    touchedTypes = type;
  }
  size_t fields = type->fieldCount > 0 ? static_cast<size_t>(type->fieldCount) : 0;
  if (fields > (SIZE_MAX / kRecordsPerBlock - sizeof(ObjectRecord)) / sizeof(KrWord)) throw std::bad_alloc();
  size_t recordBytes = sizeof(ObjectRecord) + sizeof(KrWord) * fields;
  char* block = static_cast<char*>(coreAlloc(kRecordsPerBlock * recordBytes));
  for (size_t i = 0; i < kRecordsPerBlock; ++i)
    linkBefore(reinterpret_cast<ObjectRecord*>(block + i * recordBytes), &type->free);
}

// The first existing record from r on (r included), following `next` or `prev`; null at the sentinel.
inline ObjectRecord* existingFrom(ObjectRecord* r, ObjectRecord* ObjectRecord::*link) {
  while (!isSentinel(r) && !r->fields) r = r->*link;
  return isSentinel(r) ? nullptr : r;
}

// Makes *var hold `next` (taking its reference before the old one is dropped); 1 if not null.
inline int32_t moveLoopVariable(ObjectRecord** var, ObjectRecord* next) {
  if (next) ++next->references;
  ObjectRecord* old = *var;
  *var = next;
  krObjRelease(old);
  return next ? 1 : 0;
}

}  // namespace

void forgetObjectTypes() {
  auto* end = reinterpret_cast<ObjectType*>(&touchedTypes);
  for (ObjectType* type = touchedTypes; type && type != end;) {
    ObjectType* next = nextTouched(type);
    type->used.next = type->used.prev = &type->used;
    type->free.next = type->free.prev = &type->free;
    type->free.fields = nullptr;
    type = next;
  }
  touchedTypes = nullptr;
}

ObjectRecord* krObjNew(ObjectType* type) {
  if (type->free.next == &type->free) refillRecords(type);
  ObjectRecord* r = type->free.next;
  KrWord* values = reinterpret_cast<KrWord*>(r + 1);
  for (KrWord i = 0; i < type->fieldCount; ++i) {
    KrWord* fieldType = type->fieldTypes[i];
    values[i] = *fieldType == kVectorKind
                    ? reinterpret_cast<KrWord>(krVecAlloc(reinterpret_cast<VectorType*>(fieldType)))
                    : 0;
  }
  unlink(r);
  r->fields = values;
  r->type = type;
  r->references = 1;
  linkBefore(r, &type->used);
  ++activeObjects;
  ++unreleasedObjects;
  return r;
}

void krObjDelete(ObjectRecord* obj) noexcept {
  if (!exists(obj)) return;
  ObjectType* type = obj->type;
  KrWord* values = obj->fields;
  for (KrWord i = 0; i < type->fieldCount; ++i) {
    KrWord* fieldType = type->fieldTypes[i];
    KrWord value = values[i];
    switch (*fieldType) {
      case kStringKind:
        releaseString(reinterpret_cast<StringObject*>(value));
        break;
      case kObjectKind:
        krObjRelease(reinterpret_cast<ObjectRecord*>(value));
        break;
      case kVectorKind:
        krVecFree(reinterpret_cast<KrWord*>(value), reinterpret_cast<VectorType*>(fieldType));
        break;
      default:
        continue;
    }
    values[i] = 0;
  }
  forgetHandle(obj);
  obj->fields = nullptr;
  krObjRelease(obj);
  --activeObjects;
}

// Deleting a record can release the last reference of the record after it (an object deleted earlier
// and kept only by one of its fields), which then leaves the used list for the free list; a successor
// remembered before the deletion would lead the walk onto the free list and end it early. So the walk
// holds a reference on the record it stands on, which keeps that record on the used list until its
// successor has been read and held in turn.
void krObjDeleteEach(ObjectType* type) noexcept {
  ObjectRecord* r = type->used.next;
  if (isSentinel(r)) return;
  ++r->references;
  for (;;) {
    krObjDelete(r);
    ObjectRecord* next = r->next;
    if (!isSentinel(next)) ++next->references;
    krObjRelease(r);
    if (isSentinel(next)) return;
    r = next;
  }
}

void krObjRelease(ObjectRecord* obj) noexcept {
  if (!obj || --obj->references != 0) return;
  unlink(obj);
  linkBefore(obj, &obj->type->free);
  --unreleasedObjects;
}

void krObjStore(ObjectRecord** var, ObjectRecord* obj) noexcept {
  if (obj) ++obj->references;
  ObjectRecord* old = *var;
  *var = obj;
  krObjRelease(old);
}

int32_t krObjCompare(ObjectRecord* a, ObjectRecord* b) noexcept {
  if (!exists(a)) a = nullptr;
  if (!exists(b)) b = nullptr;
  return a == b ? 0 : 1;
}

ObjectRecord* krObjNext(ObjectRecord* obj) noexcept {
  return obj ? existingFrom(obj->next, &ObjectRecord::next) : nullptr;
}
ObjectRecord* krObjPrev(ObjectRecord* obj) noexcept {
  return obj ? existingFrom(obj->prev, &ObjectRecord::prev) : nullptr;
}
ObjectRecord* krObjFirst(ObjectType* type) noexcept {
  return existingFrom(type->used.next, &ObjectRecord::next);
}
ObjectRecord* krObjLast(ObjectType* type) noexcept {
  return existingFrom(type->used.prev, &ObjectRecord::prev);
}

ObjectRecord* krObjInsBefore(ObjectRecord* a, ObjectRecord* b) noexcept {
  if (!a || !b || a == b) return a;
  unlink(a);
  linkBefore(a, b);
  return a;
}

ObjectRecord* krObjInsAfter(ObjectRecord* a, ObjectRecord* b) noexcept {
  if (!a || !b || a == b) return a;
  unlink(a);
  linkBefore(a, b->next);
  return a;
}

int32_t krObjEachFirst(ObjectRecord** var, ObjectType* type) noexcept {
  return moveLoopVariable(var, krObjFirst(type));
}
int32_t krObjEachNext(ObjectRecord** var) noexcept { return moveLoopVariable(var, krObjNext(*var)); }

void krNullObjEx() { raiseError("Object does not exist"); }
