/* Shared by the image drawing tests: a 4 x 3 sprite and a printer of buffer regions as letters. */
#include "kr.h"

#define BLACK 0x000000
#define WHITE 0xFFFFFF
#define RED 0xFF0000
#define BLUE 0x0000FF
#define MAGENTA 0xFF00FF

/* Rows y0..y1-1, columns x0..x1-1 of a buffer: '.' black, 'W' white, 'R' red, 'B' blue, 'M' magenta. */
static void show(int buffer, int x0, int y0, int x1, int y1) {
  char row[80];
  for (int y = y0; y < y1; ++y) {
    int n = 0;
    for (int x = x0; x < x1 && n < 79; ++x) {
      unsigned c = (unsigned)_freadpixel(x, y, buffer) & 0xFFFFFF;
      row[n++] = c == BLACK ? '.' : c == WHITE ? 'W' : c == RED ? 'R' : c == BLUE ? 'B' : c == MAGENTA ? 'M' : '?';
    }
    row[n] = 0;
    say(row);
  }
}

/* The sprite, 4 x 3:   W R . M
 *                      R . W W
 *                      . W W R   (black '.' is transparent by default) */
static int makeSprite(void) {
  static const char* rows[3] = {"WR.M", "R.WW", ".WWR"};
  int img = _fcreateimage(4, 3, 1);
  int buf = _fimagebuffer(img, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      char c = rows[y][x];
      _fwritepixel(x, y, c == 'W' ? WHITE : c == 'R' ? RED : c == 'M' ? MAGENTA : BLACK, buf);
    }
  return img;
}

static void clearBlue(void) {
  _fclscolor(0, 0, 255);
  _fcls();
}
