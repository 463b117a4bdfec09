/* What a listener hears: each play below is rendered by OpenAL Soft into a WAV file and measured
 * (pitch, left/right balance, level relative to the first). SoundPan -1 is full left, SoundVolume 0
 * mutes (no sound at all between the stretches 5 and 6), sound defaults reach only later plays, and
 * channel commands change the one play. Then a stream, a tracker module and a MIDI song. */
//@ driver audio_render
//@ timeout 120
#include "kr.h"

//~ 440 centre 1
//~ 440 left -
//~ 440 right -
//~ 440 centre 0.5
//~ 880 centre 1
//~ 220 right -
//~ 440 centre 1
//~ 330 centre -
//~ - any -
//~ - any -
//> done

static void hear(int channel, int millisecs) {
  _fdelay(millisecs);
  _fstopchannel(channel);
  _fdelay(400);
}

int main(void) {
  int s = _floadsound(S("sine440.wav")), c;
  hear(_fplaysound(s), 500);
  _fsoundpan(s, -1.0f);
  hear(_fplaysound(s), 500);
  _fsoundpan(s, 1.0f);
  hear(_fplaysound(s), 500);
  _fsoundpan(s, 0.0f);
  _fsoundvolume(s, 0.5f);
  hear(_fplaysound(s), 500);
  _fsoundvolume(s, 1.0f);
  _fsoundpitch(s, 88200);
  hear(_fplaysound(s), 400);
  _fsoundpitch(s, 44100);
  _fsoundvolume(s, 0.0f);
  hear(_fplaysound(s), 500); /* muted: no stretch */
  _fsoundvolume(s, 1.0f);
  c = _fplaysound(s);
  _fchannelpan(c, 1.0f);
  _fchannelpitch(c, 22050);
  hear(c, 600);
  c = _fplaysound(s);
  _fsoundvolume(s, 0.5f); /* for later plays only */
  _fsoundpan(s, -1.0f);
  hear(c, 500);
  hear(_fplaymusic(S("music.ogg")), 700);
  hear(_fplaymusic(S("song.mod")), 700);
  hear(_fplaymusic(S("song.mid")), 2000);
  say("done");
  return 0;
}
