/* Without an output device (OpenAL Soft given a driver that does not exist) the run says why in the
 * debug log and goes on silently: sounds load, channels play for as long as their sounds last, pause
 * holds them, the pool hands a finished channel out again, damaged files still give 0, music plays. */
//@ driver audio_render
//@ env ALSOFT_DRIVERS=none
#include "kr.h"

//> Audio: no audio output device could be opened; sounds play silently
//> sine 1, playing 1, paused 1, resumed 1, stopped 0
//> short sound ends 0, its channel is reused 1, damaged 0 0
//> music: ogg playing 1, mod playing 1, stopped 0 0
static Str num(int v) { return __krStrFromInt(v); }
static Str cat3(Str a, const char* b, Str c) { return __krStrConcat(__krStrConcat(a, S(b)), c); }

int main(void) {
  int sine = _floadsound(S("sine440.wav")), blip = _floadsound(S("short.wav")), c, d, t;
  Str line;
  c = _fplaysound(sine);
  line = cat3(S("sine"), " ", num(sine != 0));
  line = cat3(line, ", playing ", num(_fchannelplaying(c)));
  _fpausechannel(c);
  _fdelay(1200); /* longer than the sound: a paused channel does not run out */
  line = cat3(line, ", paused ", num(_fchannelplaying(c)));
  _fresumechannel(c);
  line = cat3(line, ", resumed ", num(_fchannelplaying(c)));
  _fstopchannel(c);
  line = cat3(line, ", stopped ", num(_fchannelplaying(c)));
  sayStr(line);

  c = _fplaysound(blip);
  t = _fmillisecs();
  while (_fchannelplaying(c) && _fmillisecs() - t < 5000) _fdelay(20);
  line = cat3(S("short sound ends"), " ", num(_fchannelplaying(c)));
  d = _fplaysound(sine);
  line = cat3(line, ", its channel is reused ", num(d == c));
  line = cat3(line, ", damaged ", num(_floadsound(S("cut.wav"))));
  line = cat3(line, " ", num(_fplaymusic(S("cut.mod"))));
  sayStr(line);

  c = _fplaymusic(S("music.ogg"));
  d = _fplaymusic(S("song.mod"));
  line = cat3(S("music: ogg playing"), " ", num(_fchannelplaying(c)));
  line = cat3(line, ", mod playing ", num(_fchannelplaying(d)));
  _fstopchannel(c);
  _fstopchannel(d);
  line = cat3(line, ", stopped ", num(_fchannelplaying(c)));
  line = cat3(line, " ", num(_fchannelplaying(d)));
  sayStr(line);
  return 0;
}
