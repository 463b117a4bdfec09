/* Scaled displays on a real X screen (Xvfb 1024 x 768, no window manager): a 160 x 120 scaled window
 * that tests/drivers/scaled_capture resizes to 500 x 400 shows the display three times enlarged with
 * nearest filtering, centred with black bars; clicks in it come back as display pixels. Then a full
 * screen of 320 x 240 x 16, a size the screen has no mode for, shows through desktop full screen
 * (enlarged three times on the unchanged 1024 x 768 desktop). The driver compares the screen with a
 * nearest-neighbour enlargement of what SaveBuffer wrote. */
#include "kr.h"

//@ xvfb
//@ driver scaled_capture
//@ timeout 120
static int exists(const char* name) { return _ffiletype(S(name)) == 1; }

/* Colours that change at every pixel, so a misplaced row or column shows. */
static void paint(int w, int h) {
  _flockbuffer(0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      _fwritepixelfast(x, y,
                       (int)(0xFF000000u | (unsigned)((x * 53) & 255) << 16 |
                             (unsigned)((y * 29) & 255) << 8 | (unsigned)(((x ^ y) * 17) & 255)),
                       0);
  _funlockbuffer(0);
}

/* Answers each left click with the display pixel it landed on, until the driver says "next". */
static void answerClicks(void) {
  for (int i = 0; i < 3000 && !exists("next"); ++i) {
    if (_fmousehit(1)) {
      Str line = __krStrConcat(__krStrConcat(S("mouse "), __krStrFromInt(_fmousex())),
                               __krStrConcat(S(" "), __krStrFromInt(_fmousey())));
      sayStr(line);
    }
    _fdelay(20);
  }
}

int main(void) {
  _fapptitle(S("scaled capture"), S(""));
  _fgraphics(160, 120, 0, 3);
  _fsetbuffer(_fbackbuffer());
  paint(160, 120);
  _fflip(0);
  _fsavebuffer(_ffrontbuffer(), S("window.bmp"));
  say("scaled");
  answerClicks();
  _fdeletefile(S("next"));

  sayKI("mode exists", _fgfxmodeexists(320, 240, 16));
  _fgraphics(320, 240, 16, 1);
  _fsetbuffer(_fbackbuffer());
  paint(320, 240);
  _fflip(0);
  _fsavebuffer(_ffrontbuffer(), S("full.bmp"));
  sayKI("width", _fgraphicswidth());
  say("fullscreen");
  for (int i = 0; i < 3000 && !exists("next"); ++i) _fdelay(20);
  return 0;
}
