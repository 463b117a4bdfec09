// The helper routines that compiled code calls (registered by basic_register under their `_kr` names)
// and the records the compiler lays out for them. Integer values are 32-bit; every record the compiler
// lays out is made of pointer-sized words (KrWord: 32-bit in the i386 build, 64-bit natively on x86-64
// and arm64), an integer or float value sitting in the low bytes of its word.
#pragma once
#include <cstdint>

#include "core/strings.h"

// One word of a record that compiled code lays out or reads.
using KrWord = intptr_t;

// Type descriptor kinds (the first word of every type descriptor).
enum TypeKind : KrWord {
  kIntKind = 1,
  kFloatKind = 2,
  kStringKind = 3,
  kCStringKind = 4,
  kObjectKind = 5,
  kVectorKind = 6
};

struct ObjectType;

// Header of an object record; the field values follow it.
struct ObjectRecord {
  KrWord* fields;  // the field values (right behind the header) while the object exists; null once deleted
  ObjectRecord* next;
  ObjectRecord* prev;
  ObjectType* type;  // null only in a type's two list sentinels
  KrWord references;
};
static_assert(sizeof(ObjectRecord) == 5 * sizeof(KrWord), "object headers are five words");

// A custom type as the compiler lays it out: kind 5, the used and free list sentinels, the field count
// and one type-descriptor pointer per field.
struct ObjectType {
  KrWord kind;
  ObjectRecord used;
  ObjectRecord free;
  KrWord fieldCount;
  KrWord* fieldTypes[1];  // fieldCount entries
};
static_assert(sizeof(KrWord) == sizeof(void*) &&
                  __builtin_offsetof(ObjectType, fieldTypes) == 12 * sizeof(KrWord),
              "type layout");

// A fixed-size vector's type: kind 6, the element count and the element type descriptor.
struct VectorType {
  KrWord kind;
  KrWord count;
  KrWord* elementType;
};

// A Dim array: its storage, element kind, dimension count and per-dimension scales.
struct ArrayRecord {
  KrWord* data;
  KrWord kind;
  KrWord dimensions;
  KrWord scales[1];  // `dimensions` entries
};

// The four built-in type descriptors (one word each: 1, 2, 3, 4).
extern KrWord krIntType, krFltType, krStrType, krCStrType;

// Strings.
StringObject* krStrLoad(StringObject** var);
void krStrRelease(StringObject* s) noexcept;
void krStrStore(StringObject** var, StringObject* s) noexcept;
int32_t krStrCompare(StringObject* a, StringObject* b) noexcept;
StringObject* krStrConcat(StringObject* a, StringObject* b);
int32_t krStrToInt(StringObject* s) noexcept;
StringObject* krStrFromInt(int32_t value);
float krStrToFloat(StringObject* s);
StringObject* krStrFromFloat(float value);
StringObject* krStrConst(const char* text);

// Arrays and vectors.
void krDimArray(ArrayRecord* array);
void krUndimArray(ArrayRecord* array) noexcept;
void krArrayBoundsEx();
KrWord* krVecAlloc(VectorType* type);
void krVecFree(KrWord* block, VectorType* type) noexcept;
void krVecBoundsEx();
void krIndexEx(const char* name, int32_t index, int32_t extent, int32_t dimension, int32_t vector);

// Objects.
ObjectRecord* krObjNew(ObjectType* type);
void krObjDelete(ObjectRecord* obj) noexcept;
void krObjDeleteEach(ObjectType* type) noexcept;
void krObjRelease(ObjectRecord* obj) noexcept;
void krObjStore(ObjectRecord** var, ObjectRecord* obj) noexcept;
int32_t krObjCompare(ObjectRecord* a, ObjectRecord* b) noexcept;
ObjectRecord* krObjNext(ObjectRecord* obj) noexcept;
ObjectRecord* krObjPrev(ObjectRecord* obj) noexcept;
ObjectRecord* krObjFirst(ObjectType* type) noexcept;
ObjectRecord* krObjLast(ObjectType* type) noexcept;
ObjectRecord* krObjInsBefore(ObjectRecord* a, ObjectRecord* b) noexcept;
ObjectRecord* krObjInsAfter(ObjectRecord* a, ObjectRecord* b) noexcept;
int32_t krObjEachFirst(ObjectRecord** var, ObjectType* type) noexcept;
int32_t krObjEachNext(ObjectRecord** var) noexcept;
StringObject* krObjToStr(ObjectRecord* obj);
int32_t krObjToHandle(ObjectRecord* obj);
ObjectRecord* krObjFromHandle(int32_t handle, ObjectType* type) noexcept;
void krNullObjEx();

// Data statements.
void krRestore(KrWord* item) noexcept;
int32_t krReadInt();
float krReadFloat();
StringObject* krReadStr();

// Arithmetic.
int32_t krAbs(int32_t v) noexcept;
int32_t krSgn(int32_t v) noexcept;
int32_t krMod(int32_t a, int32_t b) noexcept;
float krFAbs(float v) noexcept;
float krFSgn(float v) noexcept;
float krFMod(float a, float b) noexcept;
float krFPow(float a, float b) noexcept;

// The RuntimeStats command.
void runtimeStats() noexcept;
