/* Every container and codec pair plays its 30 frames in order, on the movie's clock, to the end: the
 * first frame shown is 0, the last 29, numbers never go back, and then MoviePlaying and DrawMovie give
 * 0. The run has no sound device (the null audio backend): the movies still play, sound tracks and all. */
//@ driver movie_render
//@ env KRANDLE_NULL_BACKENDS=audio
//@ timeout 600
#include "movie_frames.h"

//> avi 160x120 first 0 last 29 in order, then 0 0
//> mp4 160x120 first 0 last 29 in order, then 0 0
//> mkv 160x120 first 0 last 29 in order, then 0 0
//> ogv 160x120 first 0 last 29 in order, then 0 0
//> webm 160x120 first 0 last 29 in order, then 0 0
//> mpg 160x120 first 0 last 29 in order, then 0 0

static void play(const char* ext) {
  int m = _fopenmovie(__krStrConcat(S("count."), S(ext)));
  int first = -1, last = -1, ordered = 1, start = _fmillisecs();
  Str line;
  if (!m) {
    sayKV(ext, S("does not open"));
    return;
  }
  while (_fdrawmovie(m, 0, 0, -1, -1)) {
    int n = frameNumberAt(0, 0, 1);
    if (n < 0 || n < last) ordered = 0;
    if (first < 0) first = n;
    last = n;
    if (_fmillisecs() - start > 120000) break; /* a movie that never ends fails below */
    _fdelay(5);
  }
  line = __krStrConcat(S(ext), S(" "));
  line = __krStrConcat(line, __krStrFromInt(_fmoviewidth(m)));
  line = __krStrConcat(line, S("x"));
  line = __krStrConcat(line, __krStrFromInt(_fmovieheight(m)));
  line = __krStrConcat(line, S(" first "));
  line = __krStrConcat(line, __krStrFromInt(first));
  line = __krStrConcat(line, S(" last "));
  line = __krStrConcat(line, __krStrFromInt(last));
  line = __krStrConcat(line, S(ordered ? " in order, then " : " OUT OF ORDER, then "));
  line = __krStrConcat(line, __krStrFromInt(_fmovieplaying(m)));
  line = __krStrConcat(line, S(" "));
  line = __krStrConcat(line, __krStrFromInt(_fdrawmovie(m, 0, 0, -1, -1)));
  sayStr(line);
  _fclosemovie(m);
}

int main(void) {
  _fgraphics(320, 240, 32, 2);
  _fsetbuffer(_fbackbuffer());
  play("avi");
  play("mp4");
  play("mkv");
  play("ogv");
  play("webm");
  play("mpg");
  return 0;
}
