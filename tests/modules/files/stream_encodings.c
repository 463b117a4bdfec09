/* Every typed write lays down its exact little-endian bytes, and every typed read gives the value back;
 * at the end of the stream reads give 0 and empty strings. */
#include "kr.h"

static const unsigned char expected[] = {
    0xFF,                                   /* WriteByte -1 */
    0x07,                                   /* WriteByte 263: low 8 bits */
    0x70, 0x11,                             /* WriteShort 70000: low 16 bits 0x1170 */
    0xFF, 0xFF,                             /* WriteShort -1 */
    0xFE, 0xFF, 0xFF, 0xFF,                 /* WriteInt -2 */
    0x78, 0x56, 0x34, 0x12,                 /* WriteInt 0x12345678 */
    0x00, 0x00, 0xC0, 0x3F,                 /* WriteFloat 1.5 */
    0x03, 0x00, 0x00, 0x00, 'a',  'b', 'c', /* WriteString "abc" */
    0x00, 0x00, 0x00, 0x00,                 /* WriteString "" */
    'a',  'b',  'c',  0x0D, 0x0A,           /* WriteLine "abc" */
    0x0D, 0x0A,                             /* WriteLine "" */
};

//> raw bytes match
//> byte 255
//> byte 7
//> short 4464
//> short 65535
//> int -2
//> int 305419896
//> float 1.500000
//> string [abc]
//> string []
//> line [abc]
//> line []
//> eof 1
//> end int 0
//> end byte 0
//> end float 0.000000
//> end string []
//> end line []
//> line [ab]
//> line [x]
//> line [last]
//> line []
static Str bracket(Str s) { return __krStrConcat(__krStrConcat(S("["), s), S("]")); }

int main(void) {
  int f = _fwritefile(S("enc.bin"));
  _fwritebyte(f, -1);
  _fwritebyte(f, 263);
  _fwriteshort(f, 70000);
  _fwriteshort(f, -1);
  _fwriteint(f, -2);
  _fwriteint(f, 0x12345678);
  _fwritefloat(f, 1.5f);
  _fwritestring(f, S("abc"));
  _fwritestring(f, S(""));
  _fwriteline(f, S("abc"));
  _fwriteline(f, S(""));
  _fclosefile(f);

  f = _freadfile(S("enc.bin"));
  int i, bad = -1;
  for (i = 0; i < (int)sizeof expected; i++)
    if (_freadbyte(f) != expected[i] && bad < 0) bad = i;
  if (bad >= 0 || !_feof(f))
    sayKI("raw bytes differ at", bad);
  else
    say("raw bytes match");
  _fclosefile(f);

  f = _freadfile(S("enc.bin"));
  sayKI("byte", _freadbyte(f));
  sayKI("byte", _freadbyte(f));
  sayKI("short", _freadshort(f));
  sayKI("short", _freadshort(f));
  sayKI("int", _freadint(f));
  sayKI("int", _freadint(f));
  sayKF("float", _freadfloat(f));
  sayKV("string", bracket(_freadstring(f)));
  sayKV("string", bracket(_freadstring(f)));
  sayKV("line", bracket(_freadline(f)));
  sayKV("line", bracket(_freadline(f)));
  sayKI("eof", _feof(f));
  sayKI("end int", _freadint(f));
  sayKI("end byte", _freadbyte(f));
  sayKF("end float", _freadfloat(f));
  sayKV("end string", bracket(_freadstring(f)));
  sayKV("end line", bracket(_freadline(f)));
  _fclosefile(f);

  /* CR is dropped wherever it stands; LF ends a line; a last line without LF still counts. */
  f = _fwritefile(S("lines.txt"));
  const char* raw = "a\rb\nx\r\r\nlast";
  for (i = 0; raw[i]; i++) _fwritebyte(f, raw[i]);
  _fclosefile(f);
  f = _freadfile(S("lines.txt"));
  for (i = 0; i < 4; i++) sayKV("line", bracket(_freadline(f)));
  _fclosefile(f);
  return 0;
}
