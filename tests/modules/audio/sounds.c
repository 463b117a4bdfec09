/* Sounds and sound channels outside debug mode: which files load (damaged ones give 0), names that
 * resolve like other files, a channel that stops playing when its sound ends and is then handed out
 * again, stale and made-up handles that touch nothing, and a run that ends with sounds still playing. */
//@ driver audio_render
#include "kr.h"

//> load sine 1, stereo 1, backslash and case 1
//> load damaged: cut.wav 0, noise.wav 0, cut.ogg 0, noise.ogg 0, stub.flac 0, missing.wav 0, empty 0, snd 0
//> flac of unknown length loads 1, plays to its end 0
//> play 0 gives 0, bogus sound 0
//> short sound playing 1, after it ends 0, next play reuses its channel 1
//> freed while playing: channel 0, other still 1, free twice ok
//> stale channel: stop leaves the other playing 1
//> channel 0 and made-up handles: playing 0 0 0
//> ends with two sounds playing

static int waitEnd(int channel) {
  int t = _fmillisecs();
  while (_fchannelplaying(channel) && _fmillisecs() - t < 5000) _fdelay(20);
  return _fchannelplaying(channel);
}

int main(void) {
  int sine = _floadsound(S("sine440.wav")), stereo = _floadsound(S("stereo.wav"));
  int blip = _floadsound(S("SND\\blip.WAV")), shortSound = _floadsound(S("short.wav"));
  int a, b, c, d;
  sayKV("load sine", __krStrConcat(__krStrFromInt(sine != 0),
                                   __krStrConcat(S(", stereo "),
                                                 __krStrConcat(__krStrFromInt(stereo != 0),
                                                               __krStrConcat(S(", backslash and case "),
                                                                             __krStrFromInt(blip != 0))))));
  {
    static const char* const damaged[] = {"cut.wav",   "noise.wav",   "cut.ogg", "noise.ogg",
                                          "stub.flac", "missing.wav", "",        "snd"};
    Str line = S("load damaged:");
    int i;
    for (i = 0; i < 8; i++) {
      line = __krStrConcat(line, S(i ? ", " : " "));
      line = __krStrConcat(line, S(damaged[i][0] ? damaged[i] : "empty"));
      line = __krStrConcat(line, S(" "));
      line = __krStrConcat(line, __krStrFromInt(_floadsound(S(damaged[i]))));
    }
    sayStr(line);
  }
  {
    /* A streaming encoder leaves FLAC's length unknown: the sound is read to its end. */
    int unsized = _floadsound(S("unsized.flac"));
    sayKV("flac of unknown length loads",
          __krStrConcat(
              __krStrFromInt(unsized != 0),
              __krStrConcat(S(", plays to its end "), __krStrFromInt(waitEnd(_fplaysound(unsized))))));
    _ffreesound(unsized);
  }
  sayKV("play 0 gives",
        __krStrConcat(__krStrFromInt(_fplaysound(0)),
                      __krStrConcat(S(", bogus sound "), __krStrFromInt(_fplaysound(12345)))));

  a = _fplaysound(shortSound);
  b = _fchannelplaying(a);
  c = waitEnd(a);
  d = _fplaysound(blip);
  sayKV("short sound playing",
        __krStrConcat(
            __krStrFromInt(b),
            __krStrConcat(S(", after it ends "),
                          __krStrConcat(__krStrFromInt(c), __krStrConcat(S(", next play reuses its channel "),
                                                                         __krStrFromInt(d == a))))));
  waitEnd(d);

  /* A sound freed while it plays stops; the other channel plays on. */
  a = _fplaysound(sine);
  b = _fplaysound(stereo);
  _ffreesound(sine);
  c = _fchannelplaying(a);
  _ffreesound(sine);
  sayKV("freed while playing: channel",
        __krStrConcat(__krStrFromInt(c),
                      __krStrConcat(S(", other still "), __krStrConcat(__krStrFromInt(_fchannelplaying(b)),
                                                                       S(", free twice ok")))));

  /* The freed sound's channel is stale: stopping it again must not stop the stereo sound. */
  _fstopchannel(a);
  _fpausechannel(a);
  _fchannelvolume(a, 0.0f);
  sayKI("stale channel: stop leaves the other playing", _fchannelplaying(b));

  _fstopchannel(0);
  _fstopchannel(-1);
  _fchannelpan(7, 1.0f);
  sayKV("channel 0 and made-up handles: playing",
        __krStrConcat(
            __krStrFromInt(_fchannelplaying(0)),
            __krStrConcat(S(" "),
                          __krStrConcat(__krStrFromInt(_fchannelplaying(-1)),
                                        __krStrConcat(S(" "), __krStrFromInt(_fchannelplaying(b + 4)))))));
  _floopsound(blip);
  _fplaysound(blip);
  say("ends with two sounds playing");
  return 0;
}
