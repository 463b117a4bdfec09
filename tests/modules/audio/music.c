/* PlayMusic and PlayCDTrack: one channel per exact name for the whole run, restarted when played
 * again; streams for names that contain a stream extension (case-sensitive), songs otherwise; damaged
 * files give 0 and are tried again later; the CD channel always reports playing. */
//@ driver audio_render
#include "kr.h"

//> ogg 1 playing 1, same name same handle 1 playing 1, stopped 0
//> MUSIC.OGG is a song name: 0
//> mod 1 playing 1, paused still playing 1, stopped 0, restarted 1
//> mid 1 playing 1
//> damaged: cut.ogg 0, noise.ogg 0, cut.mod 0, cut.mid 0, noise.mid 0, unreadable.mid 0, missing 0, empty 0
//> missing file tried again: 0 then 1
//> cd 1, same channel 1, after stop still playing 1
//> ends with music playing

static Str num(int v) { return __krStrFromInt(v); }
static Str cat3(Str a, const char* b, Str c) { return __krStrConcat(__krStrConcat(a, S(b)), c); }

int main(void) {
  int ogg = _fplaymusic(S("music.ogg")), again, mod, mid, cd;
  int p1 = _fchannelplaying(ogg);
  again = _fplaymusic(S("music.ogg"));
  {
    Str line = cat3(num(ogg != 0), " playing ", num(p1));
    line = cat3(line, ", same name same handle ", num(again == ogg));
    line = cat3(line, " playing ", num(_fchannelplaying(again)));
    _fstopchannel(ogg);
    line = cat3(line, ", stopped ", num(_fchannelplaying(ogg)));
    sayKV("ogg", line);
  }
  sayKI("MUSIC.OGG is a song name:", _fplaymusic(S("MUSIC.OGG")));

  mod = _fplaymusic(S("song.mod"));
  {
    Str line = cat3(num(mod != 0), " playing ", num(_fchannelplaying(mod)));
    _fpausechannel(mod);
    line = cat3(line, ", paused still playing ", num(_fchannelplaying(mod)));
    _fstopchannel(mod);
    line = cat3(line, ", stopped ", num(_fchannelplaying(mod)));
    line = cat3(line, ", restarted ", num(_fplaymusic(S("song.mod")) == mod && _fchannelplaying(mod)));
    sayKV("mod", line);
    _fstopchannel(mod);
  }
  mid = _fplaymusic(S("song.mid"));
  sayKV("mid", cat3(num(mid != 0), " playing ", num(_fchannelplaying(mid))));
  _fchannelpitch(mid, 22050);
  _fchannelpan(mid, -1.0f);
  _fchannelvolume(mid, 0.5f);
  _fstopchannel(mid);

  {
    static const char* const damaged[] = {"cut.ogg",   "noise.ogg",      "cut.mod",     "cut.mid",
                                          "noise.mid", "unreadable.mid", "missing.mod", ""};
    static const char* const shown[] = {"cut.ogg",   "noise.ogg",      "cut.mod", "cut.mid",
                                        "noise.mid", "unreadable.mid", "missing", "empty"};
    Str line = S("damaged:");
    int i;
    for (i = 0; i < 8; i++) {
      line = __krStrConcat(line, S(i ? ", " : " "));
      line = cat3(line, shown[i], S(""));
      line = cat3(line, " ", num(_fplaymusic(S(damaged[i]))));
    }
    sayStr(line);
  }
  {
    int first = _fplaymusic(S("later.ogg")), second;
    _fcopyfile(S("music.ogg"), S("later.ogg"));
    second = _fplaymusic(S("later.ogg"));
    sayKV("missing file tried again:", cat3(num(first), " then ", num(second != 0)));
  }

  cd = _fplaycdtrack(3, 1);
  {
    Str line = cat3(num(cd != 0), ", same channel ", num(_fplaycdtrack(1, 2) == cd));
    _fstopchannel(cd);
    line = cat3(line, ", after stop still playing ", num(_fchannelplaying(cd)));
    sayKV("cd", line);
  }
  _fplaymusic(S("music.ogg"));
  _fplaymusic(S("song.mod"));
  say("ends with music playing");
  return 0;
}
