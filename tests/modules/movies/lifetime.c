/* What a movie holds is freed by CloseMovie and by replacing the display: the frame canvas shows in
 * AvailVidMem. Closing twice, or drawing and asking a closed movie, does nothing and gives 0 (the
 * handle is not checked, in any mode, and still never used). Movies left open at the end are freed with
 * the display. */
//@ driver movie_render
//@ timeout 300
#include "kr.h"

//> two movies hold 153600 bytes
//> closed: back to 0, width 0, playing 0, draw 0
//> replaced display: the same memory 1
//> handles of the old display: 0 0

int main(void) {
  int before, m1, m2, i, fresh;
  _fgraphics(320, 240, 32, 2);
  before = _favailvidmem();
  m1 = _fopenmovie(S("count.avi"));
  m2 = _fopenmovie(S("count.mp4"));
  _fdrawmovie(m1, 0, 0, -1, -1);
  _fdrawmovie(m2, 0, 0, -1, -1);
  sayKV("two movies hold", __krStrConcat(__krStrFromInt(before - _favailvidmem()), S(" bytes")));
  _fclosemovie(m1);
  _fclosemovie(m1);
  _fclosemovie(m2);
  _fdebuglog(__krStrConcat(
      __krStrConcat(__krStrConcat(S("closed: back to "), __krStrFromInt(before - _favailvidmem())),
                    __krStrConcat(S(", width "), __krStrFromInt(_fmoviewidth(m1)))),
      __krStrConcat(__krStrConcat(S(", playing "), __krStrFromInt(_fmovieplaying(m2))),
                    __krStrConcat(S(", draw "), __krStrFromInt(_fdrawmovie(m2, 0, 0, -1, -1))))));
  _fgraphics(320, 240, 32, 2);
  fresh = _favailvidmem();
  for (i = 0; i < 4; ++i) _fdrawmovie(_fopenmovie(S("count.ogv")), 0, 0, -1, -1);
  _fgraphics(320, 240, 32, 2);
  sayKI("replaced display: the same memory", _favailvidmem() == fresh);
  sayKV("handles of the old display:",
        __krStrConcat(__krStrConcat(__krStrFromInt(_fmovieplaying(m1)), S(" ")),
                      __krStrFromInt(_fmoviewidth(m2))));
  _fopenmovie(S("count.webm"));
  return 0;
}
