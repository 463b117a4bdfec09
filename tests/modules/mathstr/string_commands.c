/* The string commands on their documented examples, which of them hand back their own argument, and
 * the ownership rules: after every command has run many times, no string is left active. */
#include "kr.h"

static Str cat(Str a, Str b) { return __krStrConcat(a, b); }
static void show(const char* label, Str r) { sayKV(label, cat(cat(S("["), r), S("]"))); }

//> Left(abc,0) []
//> Left(abc,10) [abc]
//> Right(abc,2) [bc]
//> Right(abc,10) [abc]
//> Mid(abcdef,3) [cdef]
//> Mid(abcdef,3,2) [cd]
//> Mid(abc,5) []
//> Mid(abc,2,0) []
//> Mid(abcdef,2,100) [bcdef]
//> Instr(abcabc,bc) 2
//> Instr(abcabc,bc,3) 5
//> Instr(abc,x) 0
//> Instr(abc,,2) 2
//> Instr(abc,,4) 4
//> Instr(abc,,5) 0
//> Instr(abc,c,100) 0
//> Replace(aaa,a,aa) [aaaaaa]
//> Replace(abab,ab,) []
//> Replace(,x,y) []
//> Replace(abc,,y) [abc]
//> Replace(one two one,one,three) [three two three]
//> Replace(a-b-c,-,+) [a+b+c]
//> Trim(  a b  ) [a b]
//> Trim(TAB x CR LF) [x]
//> Trim(   ) []
//> Trim(DEL NUL x SOH) [x]
//> Len(Trim(SP 233 t 233 SP)) 3
//> LSet(abc,5) [abc  ]
//> RSet(abc,5) [  abc]
//> LSet(abcdef,3) [abc]
//> RSet(abcdef,3) [def]
//> LSet(abc,3) [abc]
//> RSet(,2) [  ]
//> String(ab,3) [ababab]
//> String(ab,-2) []
//> String(,5) []
//> Chr(321) [A]
//> Len(Chr(0)) 1
//> Len(NUL a NUL) 3
//> Asc() -1
//> Asc(Chr(200)) 200
//> Upper(abc xyz{}@[`) [ABC XYZ{}@[`]
//> Lower(ABC XYZ@[) [abc xyz@[]
//> Asc(Upper(Chr(233))) 233
//> Asc(Lower(Chr(201))) 201
//> Hex(-1) [FFFFFFFF]
//> Hex(255) [000000FF]
//> Hex(-2147483648) [80000000]
//> Bin(5) [00000000000000000000000000000101]
//> Bin(-1) [11111111111111111111111111111111]
//>~ CurrentDate \[\d\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4}\]
//>~ CurrentTime \[([01]\d|2[0-3]):[0-5]\d:[0-5]\d\]
//> returned in place: Left Right Mid Upper Lower Trim LSet RSet LSet+ RSet+ Replace Replace=
//! stderr Active strings:0
//! nostderr string@
int main(void) {
  show("Left(abc,0)", _fleft(S("abc"), 0));
  show("Left(abc,10)", _fleft(S("abc"), 10));
  show("Right(abc,2)", _fright(S("abc"), 2));
  show("Right(abc,10)", _fright(S("abc"), 10));
  show("Mid(abcdef,3)", _fmid(S("abcdef"), 3, -1));
  show("Mid(abcdef,3,2)", _fmid(S("abcdef"), 3, 2));
  show("Mid(abc,5)", _fmid(S("abc"), 5, -1));
  show("Mid(abc,2,0)", _fmid(S("abc"), 2, 0));
  show("Mid(abcdef,2,100)", _fmid(S("abcdef"), 2, 100));

  sayKI("Instr(abcabc,bc)", _finstr(S("abcabc"), S("bc"), 1));
  sayKI("Instr(abcabc,bc,3)", _finstr(S("abcabc"), S("bc"), 3));
  sayKI("Instr(abc,x)", _finstr(S("abc"), S("x"), 1));
  sayKI("Instr(abc,,2)", _finstr(S("abc"), S(""), 2));
  sayKI("Instr(abc,,4)", _finstr(S("abc"), S(""), 4));
  sayKI("Instr(abc,,5)", _finstr(S("abc"), S(""), 5));
  sayKI("Instr(abc,c,100)", _finstr(S("abc"), S("c"), 100));

  show("Replace(aaa,a,aa)", _freplace(S("aaa"), S("a"), S("aa")));
  show("Replace(abab,ab,)", _freplace(S("abab"), S("ab"), S("")));
  show("Replace(,x,y)", _freplace(S(""), S("x"), S("y")));
  show("Replace(abc,,y)", _freplace(S("abc"), S(""), S("y")));
  show("Replace(one two one,one,three)", _freplace(S("one two one"), S("one"), S("three")));
  show("Replace(a-b-c,-,+)", _freplace(S("a-b-c"), S("-"), S("+")));

  show("Trim(  a b  )", _ftrim(S("  a b  ")));
  show("Trim(TAB x CR LF)", _ftrim(cat(cat(cat(_fchr(9), S("x")), _fchr(13)), _fchr(10))));
  show("Trim(   )", _ftrim(S("   ")));
  show("Trim(DEL NUL x SOH)", _ftrim(cat(cat(cat(_fchr(127), _fchr(0)), S("x")), _fchr(1))));
  /* Bytes above 127 count as graphic: letters of code pages and UTF-8 stay at both ends. */
  sayKI("Len(Trim(SP 233 t 233 SP))",
        _flen(_ftrim(cat(cat(cat(cat(S(" "), _fchr(233)), S("t")), _fchr(233)), S(" ")))));

  show("LSet(abc,5)", _flset(S("abc"), 5));
  show("RSet(abc,5)", _frset(S("abc"), 5));
  show("LSet(abcdef,3)", _flset(S("abcdef"), 3));
  show("RSet(abcdef,3)", _frset(S("abcdef"), 3));
  show("LSet(abc,3)", _flset(S("abc"), 3));
  show("RSet(,2)", _frset(S(""), 2));

  show("String(ab,3)", _fstring(S("ab"), 3));
  show("String(ab,-2)", _fstring(S("ab"), -2));
  show("String(,5)", _fstring(S(""), 5));

  show("Chr(321)", _fchr(321));
  sayKI("Len(Chr(0))", _flen(_fchr(0)));
  sayKI("Len(NUL a NUL)", _flen(cat(cat(_fchr(0), S("a")), _fchr(0))));
  sayKI("Asc()", _fasc(S("")));
  sayKI("Asc(Chr(200))", _fasc(_fchr(200)));
  show("Upper(abc xyz{}@[`)", _fupper(S("abc xyz{}@[`")));
  show("Lower(ABC XYZ@[)", _flower(S("ABC XYZ@[")));
  sayKI("Asc(Upper(Chr(233)))", _fasc(_fupper(_fchr(233))));
  sayKI("Asc(Lower(Chr(201)))", _fasc(_flower(_fchr(201))));

  show("Hex(-1)", _fhex(-1));
  show("Hex(255)", _fhex(255));
  show("Hex(-2147483648)", _fhex(-2147483647 - 1));
  show("Bin(5)", _fbin(5));
  show("Bin(-1)", _fbin(-1));
  show("CurrentDate", _fcurrentdate());
  show("CurrentTime", _fcurrenttime());

  /* The transforming commands hand back the object they were given (LSet+ and RSet+ grow it,
   * Replace= replaces with a text of the same length). */
  Str line = S("returned in place:");
  Str s;
  Str r;
#define IN_PLACE(name, call)                 \
  s = S("  abcdef  ");                       \
  r = (call);                                \
  if (r == s) line = cat(line, S(" " name)); \
  __krStrRelease(r);
  IN_PLACE("Left", _fleft(s, 3))
  IN_PLACE("Right", _fright(s, 3))
  IN_PLACE("Mid", _fmid(s, 2, 3))
  IN_PLACE("Upper", _fupper(s))
  IN_PLACE("Lower", _flower(s))
  IN_PLACE("Trim", _ftrim(s))
  IN_PLACE("LSet", _flset(s, 4))
  IN_PLACE("RSet", _frset(s, 4))
  IN_PLACE("LSet+", _flset(s, 40))
  IN_PLACE("RSet+", _frset(s, 40))
  IN_PLACE("Replace", _freplace(s, S("cd"), S("xyz")))
  IN_PLACE("Replace=", _freplace(s, S("cd"), S("xy")))
  sayStr(line);

  /* Every command many times over: arguments and results must all be released. */
  for (int i = 0; i < 20000; i++) {
    __krStrRelease(_fstring(S("ab"), 3));
    __krStrRelease(_fleft(S("abc"), 2));
    __krStrRelease(_fright(S("abc"), 2));
    __krStrRelease(_freplace(S("abcabc"), S("b"), S("xx")));
    _finstr(S("abc"), S("c"), 1);
    __krStrRelease(_fmid(S("abc"), 2, 1));
    __krStrRelease(_fupper(S("abc")));
    __krStrRelease(_flower(S("ABC")));
    __krStrRelease(_ftrim(S(" a ")));
    __krStrRelease(_flset(S("a"), 3));
    __krStrRelease(_frset(S("a"), 3));
    __krStrRelease(_fchr(65));
    _fasc(S("a"));
    _flen(S("abc"));
    __krStrRelease(_fhex(i));
    __krStrRelease(_fbin(i));
    __krStrRelease(_fcurrentdate());
    __krStrRelease(_fcurrenttime());
  }
  _fruntimestats();
  return 0;
}
