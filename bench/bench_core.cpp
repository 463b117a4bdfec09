// Language core against the C++ library: string temporaries (StrConst, Concat, Compare, Release)
// against std::string, object New/Delete and a For Each walk against new/delete and a std::list walk,
// and float-to-text against snprintf("%f"). Each prints both times and baseline / ours (>= 1 is good).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <list>
#include <random>
#include <string>
#include <vector>

#include "core/core_routines.h"
#include "runtime/modules.h"

namespace {

template <typename F>
double seconds(F&& work) {
  auto t0 = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Best time of each side over several rounds, the two sides alternating so that a change in the
// machine's load falls on both alike.
template <typename F, typename G>
std::pair<double, double> bestOfAlternating(F&& ours, G&& baseline, int rounds = 9) {
  double a = 1e9, b = 1e9;
  for (int r = 0; r < rounds; ++r) {
    a = std::min(a, seconds(ours));
    b = std::min(b, seconds(baseline));
  }
  return {a, b};
}

void report(const char* what, double ours, double baseline) {
  std::printf("%-34s ours %8.2f ms  baseline %8.2f ms  ratio %.2f\n", what, ours * 1e3, baseline * 1e3,
              baseline / ours);
}

volatile int sink;
// Texts reached through volatile pointers, so that neither side can fold the work away.
const char* volatile shortA = "player";
const char* volatile shortB = " score";
const char* volatile shortC = "player score";
const char* volatile longA = "The quick brown fox jumps ";
const char* volatile longB = "over the lazy dog";
const char* volatile longC = "The quick brown fox jumps over the lazy dog";

// The baseline's operations sit behind calls as well, because compiled code reaches every string
// operation through a call; std::string keeps its own advantages (short texts inside the object).
[[gnu::noinline]] std::string baseConst(const char* text) { return std::string(text); }
[[gnu::noinline]] void baseConcat(std::string& a, const std::string& b) { a += b; }
[[gnu::noinline]] int baseCompare(const std::string& a, const std::string& b) { return a.compare(b); }

void benchStrings(const char* what, const char* volatile& textA, const char* volatile& textB,
                  const char* volatile& textC) {
  const int n = 1000000;
  auto [ours, base] = bestOfAlternating(
      [&] {
        int acc = 0;
        for (int i = 0; i < n; ++i) {
          StringObject* a = krStrConcat(krStrConst(textA), krStrConst(textB));
          acc += krStrCompare(a, krStrConst(textC));
        }
        sink = acc;
      },
      [&] {
        int acc = 0;
        for (int i = 0; i < n; ++i) {
          std::string a = baseConst(textA);
          baseConcat(a, baseConst(textB));
          acc += baseCompare(a, baseConst(textC));
        }
        sink = acc;
      });
  report(what, ours, base);
}

// A type with an integer, a float and a string field, laid out as the compiler lays it out.
KrWord objectTypeWords[15];  // 12 words of header, then 3 field types
ObjectType* makeType() {
  auto* t = reinterpret_cast<ObjectType*>(objectTypeWords);
  t->kind = kObjectKind;
  t->used = {nullptr, &t->used, &t->used, nullptr, -1};
  t->free = {nullptr, &t->free, &t->free, nullptr, -1};
  t->fieldCount = 3;
  t->fieldTypes[0] = &krIntType;
  (&t->fieldTypes[0])[1] = &krFltType;
  (&t->fieldTypes[0])[2] = &krStrType;
  return t;
}

struct Plain {
  int32_t a;
  float b;
  std::string* c;
};

void benchObjects() {
  ObjectType* type = makeType();
  const int perRound = 1000, rounds = 2000;
  auto [ours, base] = bestOfAlternating(
      [&] {
        int acc = 0;
        for (int r = 0; r < rounds; ++r) {
          for (int i = 0; i < perRound; ++i) {
            ObjectRecord* o = krObjNew(type);
            o->fields[0] = i;  // New's one reference is the list's own
          }
          ObjectRecord* var = nullptr;
          for (int more = krObjEachFirst(&var, type); more; more = krObjEachNext(&var)) acc += var->fields[0];
          ObjectRecord* o = krObjFirst(type);
          while (o) {
            ObjectRecord* next = krObjNext(o);
            krObjDelete(o);
            o = next;
          }
        }
        sink = acc;
      },
      [&] {
        int acc = 0;
        for (int r = 0; r < rounds; ++r) {
          std::list<Plain*> list;
          for (int i = 0; i < perRound; ++i) list.push_back(new Plain{i, 0.0f, nullptr});
          for (Plain* p : list) acc += p->a;
          for (Plain* p : list) delete p;
        }
        sink = acc;
      });
  report("object new/walk/delete", ours, base);
}

void benchFloatText() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> ordinary(-1000.0f, 1000.0f);
  std::vector<float> values(4096);
  for (size_t i = 0; i < values.size(); ++i) values[i] = i % 8 == 7 ? ordinary(rng) * 1e6f : ordinary(rng);
  const int rounds = 200;
  char buf[64];
  auto [ours, base] = bestOfAlternating(
      [&] {
        size_t acc = 0;
        for (int r = 0; r < rounds; ++r)
          for (float v : values) acc += formatFloat(v, buf);
        sink = static_cast<int>(acc);
      },
      [&] {
        size_t acc = 0;
        for (int r = 0; r < rounds; ++r)
          for (float v : values)
            acc += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%f", static_cast<double>(v)));
        sink = static_cast<int>(acc);
      });
  report("float to text", ours, base);
}

}  // namespace

// With an argument, runs only the section of that name (strings, objects, floats).
int main(int argc, char** argv) {
  std::string only = argc > 1 ? argv[1] : "";
  basic_create();
  if (only.empty() || only == "strings") {
    benchStrings("string temporaries (short texts)", shortA, shortB, shortC);
    benchStrings("string temporaries (long texts)", longA, longB, longC);
  }
  if (only.empty() || only == "objects") benchObjects();
  if (only.empty() || only == "floats") benchFloatText();
  basic_destroy();
  return 0;
}
