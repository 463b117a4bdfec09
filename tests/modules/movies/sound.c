/* A movie's sound track is heard: the 440 Hz tone of an MP4 (AAC) and of an OGV (Vorbis), each while its
 * pictures play, rendered by OpenAL Soft into a WAV file and measured. */
//@ driver movie_render
//@ timeout 300
#include "kr.h"

//~ 440 centre -
//~ 440 centre -
//> done

static void play(const char* name) {
  int m = _fopenmovie(S(name)), start = _fmillisecs();
  while (_fdrawmovie(m, 0, 0, -1, -1) && _fmillisecs() - start < 60000) _fdelay(10);
  _fdelay(500);
  _fclosemovie(m);
}

int main(void) {
  _fgraphics(320, 240, 32, 2);
  play("count.mp4");
  play("count.ogv");
  say("done");
  return 0;
}
