/* Files that are no movie give 0 from OpenMovie: missing, empty, random bytes, a picture, a text, an
 * MP4 cut before its index. A movie that is cut short or damaged in the middle either gives 0 or plays
 * what it can and ends; one whose headers declare a 30000 x 30000 picture gives 0 or plays at a size a
 * movie may have. A few bytes declaring a 3024 x 57344 picture give 0 without that picture ever being
 * allocated (the process's peak resident memory grows by less than 64 MB; it grew by half a gigabyte).
 * None of them crashes or hangs. Names resolve like every other file. */
//@ driver movie_render
//@ timeout 300
#include "kr.h"

//> missing.avi 0
//> empty.avi 0
//> garbage.avi 0
//> picture.png 0
//> picture.bmp 0
//> text.txt 0
//> header_only.mp4 0
//> (nothing) 0
//> truncated.avi ends
//> corrupt.mkv ends
//> huge.avi ends
//> tall.mkv 0, its picture never allocated 1
//> COUNT.AVI opens 160

static void none(const char* name) { sayKI(name, _fopenmovie(S(name))); }

/* 0, or plays to its end within a bounded time at a bounded size. */
static void ends(const char* name) {
  int m = _fopenmovie(S(name)), start = _fmillisecs(), ok = 1;
  if (m) {
    if (_fmoviewidth(m) > 4096 || _fmovieheight(m) > 4096) ok = 0;
    while (_fdrawmovie(m, 0, 0, -1, -1))
      if (_fmillisecs() - start > 120000) {
        ok = 0;
        break;
      }
    _fclosemovie(m);
  }
  sayKV(name, S(ok ? "ends" : "DOES NOT END"));
}

/* The process's peak resident memory in kB (VmHWM of /proc/self/status). */
static int peakKb(void) {
  int f = _freadfile(S("/proc/self/status")), kb = -1;
  while (f && !_feof(f)) {
    Str line = _freadline(f);
    if (__krStrCompare(_fleft(__krStrLoad(&line), 6), S("VmHWM:")) == 0)
      kb = __krStrToInt(_ftrim(_freplace(_fmid(__krStrLoad(&line), 7, -1), S("kB"), S(""))));
    __krStrRelease(line);
  }
  if (f) _fclosefile(f);
  return kb;
}

int main(void) {
  int m;
  _fgraphics(320, 240, 32, 2);
  none("missing.avi");
  none("empty.avi");
  none("garbage.avi");
  none("picture.png");
  none("picture.bmp");
  none("text.txt");
  none("header_only.mp4");
  sayKI("(nothing)", _fopenmovie(S("")));
  ends("truncated.avi");
  ends("corrupt.mkv");
  ends("huge.avi");
  {
    int before = peakKb(), tall = _fopenmovie(S("tall.mkv")), after = peakKb();
    Str line = __krStrConcat(__krStrFromInt(tall), S(", its picture never allocated "));
    sayKV("tall.mkv", __krStrConcat(line, __krStrFromInt(before > 0 && after - before < 65536)));
  }
  m = _fopenmovie(S("COUNT.AVI"));
  sayKI(m ? "COUNT.AVI opens" : "COUNT.AVI 0", _fmoviewidth(m));
  return 0;
}
