/* Files that are no movie give 0 from OpenMovie: missing, empty, random bytes, a picture, a text, an
 * MP4 cut before its index. A movie that is cut short or damaged in the middle either gives 0 or plays
 * what it can and ends; one whose headers declare a 30000 x 30000 picture gives 0 or plays at a size a
 * movie may have. None of them crashes or hangs. Names resolve like every other file. */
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
  m = _fopenmovie(S("COUNT.AVI"));
  sayKI(m ? "COUNT.AVI opens" : "COUNT.AVI 0", _fmoviewidth(m));
  return 0;
}
