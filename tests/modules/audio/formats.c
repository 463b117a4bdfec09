/* Sound files as other programs write them, measured in the rendered mix against the 16-bit sine of the
 * same level: 32- and 64-bit floating-point WAV and AIFF-C through LoadSound and PlayMusic, and a WAV
 * whose RIFF size counts 8 bytes past the end of the file although its data chunk is whole. Then files
 * cut short where the format cannot tell: PlayMusic plays what decodes of an MP3 and of a tracker
 * module, while LoadSound refuses an MP3 shorter than its header announces. Last a MIDI song whose
 * running status goes on across meta events, as some sequencers write it, opens and plays. */
//@ driver audio_render
//@ timeout 120
#include "kr.h"

//~ 440 centre 1
//~ 440 centre 1
//~ 440 centre 1
//~ 440 centre 1
//~ 440 centre 1
//~ 440 centre 1
//~ 440 centre 1
//~ 440 centre 1
//~ 440 centre 1
//~ 440 centre -
//~ - any -
//> sound: float32.wav 1, float64.wav 1, float32.aifc 1, float64.aifc 1, oversized.wav 1
//> music: float32.wav 1, float64.wav 1, oversized.wav 1
//> cut short: cut.mp3 sound 0, cut.mp3 music 1, cutsamples.mod music 1
//> running status across meta events: music 1

static void hear(int channel, int millisecs) {
  _fdelay(millisecs);
  _fstopchannel(channel);
  _fdelay(400);
}

static Str item(Str line, const char* sep, const char* name, int value) {
  line = __krStrConcat(line, S(sep));
  line = __krStrConcat(line, S(name));
  return __krStrConcat(__krStrConcat(line, S(" ")), __krStrFromInt(value != 0));
}

int main(void) {
  static const char* const sounds[] = {"float32.wav", "float64.wav", "float32.aifc", "float64.aifc",
                                       "oversized.wav"};
  static const char* const music[] = {"float32.wav", "float64.wav", "oversized.wav"};
  Str line = S("sound:");
  int i, s, c, mp3, mod, mid;

  hear(_fplaysound(_floadsound(S("sine440.wav"))), 300);
  for (i = 0; i < 5; i++) {
    s = _floadsound(S(sounds[i]));
    line = item(line, i ? ", " : " ", sounds[i], s);
    hear(_fplaysound(s), 300);
  }
  sayStr(line);
  line = S("music:");
  for (i = 0; i < 3; i++) {
    c = _fplaymusic(S(music[i]));
    line = item(line, i ? ", " : " ", music[i], c);
    hear(c, 300);
  }
  sayStr(line);

  line = item(S("cut short:"), " ", "cut.mp3 sound", _floadsound(S("cut.mp3")));
  mp3 = _fplaymusic(S("cut.mp3"));
  line = item(line, ", ", "cut.mp3 music", mp3);
  hear(mp3, 300);
  mod = _fplaymusic(S("cutsamples.mod"));
  line = item(line, ", ", "cutsamples.mod music", mod);
  hear(mod, 700);
  sayStr(line);

  /* What the song sounds like is measured where it is decoded (host test audio_midi_songs). */
  mid = _fplaymusic(S("runningmeta.mid"));
  sayStr(item(S("running status across meta events:"), " ", "music", mid && _fchannelplaying(mid)));
  _fstopchannel(mid);
  return 0;
}
