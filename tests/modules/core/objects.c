/* Custom-type objects with their descriptors laid out by hand as the compiler lays them out: list
 * order, insertion, deletion inside For Each, references, handles, text forms and vector fields. */
#include "kr.h"

/* Words: kind 5; used sentinel (fields, next, prev, type 0, references -1); free sentinel; field
 * count; field types. Each sentinel starts linked to itself. */
extern int vecType[];
static int tItem[] = {5,           0, (int)&tItem[1],    (int)&tItem[1],    0,
                      -1,          0, (int)&tItem[6],    (int)&tItem[6],    0,
                      -1,          4, (int)&__krIntType, (int)&__krStrType, (int)&tItem,
                      (int)vecType};
static int tOther[] = {5,  0, (int)&tOther[1],   (int)&tOther[1],   0,
                       -1, 0, (int)&tOther[6],   (int)&tOther[6],   0,
                       -1, 2, (int)&__krFltType, (int)&__krCStrType};
/* One field referring to another object of the type. */
static int tLink[] = {5,  0, (int)&tLink[1], (int)&tLink[1], 0, -1, 0, (int)&tLink[6], (int)&tLink[6], 0,
                      -1, 1, (int)&tLink};
/* A vector of three strings. */
int vecType[] = {6, 3, (int)&__krStrType};

typedef void* Obj;
static int* fields(Obj o) { return *(int**)o; }
static Obj make(int n) {
  Obj o = __krObjNew(tItem);
  fields(o)[0] = n;
  return o;
}
static Str num(int v) { return __krStrFromInt(v); }
static Str sp(Str a, Str b) { return __krStrConcat(__krStrConcat(a, S(" ")), b); }
static void walk(const char* label) {
  Str line = S(label);
  for (Obj o = __krObjFirst(tItem); o; o = __krObjNext(o)) line = sp(line, num(fields(o)[0]));
  Str back = S(" |");
  for (Obj o = __krObjLast(tItem); o; o = __krObjPrev(o)) back = sp(back, num(fields(o)[0]));
  sayStr(__krStrConcat(line, back));
}

//> order 1 2 3 | 3 2 1
//> moved 3 1 2 | 2 1 3
//> after 3 2 1 | 1 2 3
//> each 3 2 1
//> left 3 1 | 1 3
//> kept deleted: compare 0 handle 0 next 1
//> handles 1 1 2 gone 0 wrong type 0
//> text [1,"one",[NULL],???]
//> self [3,"",[ROOT],???]
//> chain [9,"",[8,"",[7,"",[6,"",[5,"",[4,"",[3,"",[2,"",....,???],???],???],???],???],???],???],???]
//> other [2.500000,???]
//> vector 3 zero 0
//> empty 0 0
//> delete each past a released record: left 0
//! stderr Active strings:0
//! stderr Active objects:0
//! stderr Unreleased Objects:1
int main(void) {
  Obj a = make(1), b = make(2), c = make(3);
  /* New's reference is the list's own: the test keeps plain pointers without references. */
  walk("order");
  __krObjInsBefore(c, a);
  walk("moved");
  __krObjInsAfter(a, b);
  walk("after");

  /* For Each deleting the current object visits every object once. */
  Obj var = 0;
  Str line = S("each");
  for (int more = __krObjEachFirst(&var, tItem); more; more = __krObjEachNext(&var)) {
    line = sp(line, num(fields(var)[0]));
    if (fields(var)[0] == 2) __krObjDelete(var);
  }
  sayStr(line);
  walk("left");

  /* A variable keeps a deleted object alive on the list. */
  Obj kept = 0;
  __krObjStore(&kept, c);
  __krObjDelete(c);
  Obj n = __krObjNext(kept);
  Str kd = sp(S("kept deleted: compare"), num(__krObjCompare(kept, 0)));
  kd = sp(sp(kd, S("handle")), num(__krObjToHandle(kept)));
  sayStr(sp(sp(kd, S("next")), num(n ? fields(n)[0] : -1)));

  int h1 = __krObjToHandle(a), h1again = __krObjToHandle(a), h2 = __krObjToHandle(make(4));
  Obj four = __krObjFromHandle(h2, tItem);
  __krObjDelete(four);
  sayStr(sp(sp(sp(sp(sp(sp(sp(S("handles"), num(h1)), num(h1again)), num(h2)), S("gone")),
                  num(__krObjFromHandle(h2, tItem) != 0)),
               S("wrong type")),
            num(__krObjFromHandle(h1, tOther) != 0)));

  __krStrStore((Str*)&fields(a)[1], S("one"));
  sayKV("text", __krObjToStr(a));
  Obj self = make(3);
  __krObjStore((Obj*)&fields(self)[2], self);
  sayKV("self", __krObjToStr(self));
  Obj chain = 0, prev = 0;
  for (int i = 1; i <= 9; ++i) {
    chain = make(i);
    __krObjStore((Obj*)&fields(chain)[2], prev);
    prev = chain;
  }
  sayKV("chain", __krObjToStr(chain));
  Obj other = __krObjNew(tOther);
  *(float*)&fields(other)[0] = 2.5f;
  sayKV("other", __krObjToStr(other));

  /* The vector field was allocated by New; its strings go with Delete. */
  Str* vec = (Str*)fields(a)[3];
  __krStrStore(&vec[0], S("x"));
  __krStrStore(&vec[2], S("y"));
  sayStr(sp(sp(sp(S("vector"), num(vecType[1])), S("zero")), num((int)vec[1])));

  __krObjDeleteEach(tItem);
  __krObjDelete(other);
  sayStr(sp(sp(S("empty"), num(__krObjFirst(tItem) != 0)), num(__krObjLast(tItem) != 0)));
  __krObjStore(&var, 0);

  /* Delete Each over p, q, r where q was deleted before and is kept only by p's field: deleting p
   * releases q's last reference, and the walk must still go on to r. */
  Obj p = __krObjNew(tLink), q = __krObjNew(tLink);
  __krObjNew(tLink);
  __krObjStore((Obj*)&fields(p)[0], q);
  __krObjDelete(q);
  __krObjDeleteEach(tLink);
  sayKI("delete each past a released record: left", __krObjFirst(tLink) != 0);
  /* `kept` still holds the deleted third object: one record is not back on its free list. */
  _fruntimestats();
  return 0;
}
