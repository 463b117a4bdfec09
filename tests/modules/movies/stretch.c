/* DrawMovie at the movie's own size and stretched, in 16, 24 and 32-bit displays: pixels read back. The
 * buffer's origin and viewport do not apply; a rectangle that does not lie wholly inside the buffer
 * draws nothing, while the movie goes on playing. */
//@ driver movie_render
//@ timeout 300
#include "movie_frames.h"

//> 16: own size 1 0 0, stretched 1 1 1 1, off the edge 1 0 0, origin and viewport ignored 1 1
//> 24: own size 1 0 0, stretched 1 1 1 1, off the edge 1 0 0, origin and viewport ignored 1 1
//> 32: own size 1 0 0, stretched 1 1 1 1, off the edge 1 0 0, origin and viewport ignored 1 1

static Str num(Str s, int v) { return __krStrConcat(__krStrConcat(s, S(" ")), __krStrFromInt(v)); }
static int black(int x, int y) { return (_freadpixel(x, y, 0) & 0xFFFFFF) == 0; }

static void check(int depth) {
  int m, playing;
  Str line;
  _fgraphics(640, 480, depth, 2);
  _fsetbuffer(_fbackbuffer());
  _fcls();
  m = _fopenmovie(S("count.avi"));
  line = __krStrConcat(__krStrFromInt(depth), S(": own size"));
  /* At (100, 50), 160 x 120: the frame lies there and nothing around it changed. */
  _fdrawmovie(m, 100, 50, -1, -1);
  line = num(line, frameNumberAt(100, 50, 1) >= 0);
  line = num(line, !black(99, 140) || !black(260, 140));
  line = num(line, !black(100, 170));
  line = __krStrConcat(line, S(", stretched"));
  _fcls();
  _fdrawmovie(m, 0, 0, 320, 240);
  line = num(line, frameNumberAt(0, 0, 2) >= 0);
  line = num(line, isRed(_freadpixel(0, 239, 0)));
  line = num(line, isBlue(_freadpixel(319, 239, 0)));
  line = num(line, black(320, 100) && black(100, 240));
  line = __krStrConcat(line, S(", off the edge"));
  _fcls();
  playing = _fdrawmovie(m, 500, 0, -1, -1);
  line = num(line, playing);
  line = num(line, !black(600, 100));
  playing = _fdrawmovie(m, -1, 10, 100, 100);
  line = num(line, !black(50, 50));
  line = __krStrConcat(line, S(", origin and viewport ignored"));
  _fcls();
  _forigin(50, 50);
  _fviewport(0, 0, 10, 10);
  _fdrawmovie(m, 0, 0, -1, -1);
  _forigin(0, 0);
  _fviewport(0, 0, 640, 480);
  line = num(line, frameNumberAt(0, 0, 1) >= 0);
  line = num(line, black(150, 149));
  sayStr(line);
  _fclosemovie(m);
}

int main(void) {
  check(16);
  check(24);
  check(32);
  return 0;
}
