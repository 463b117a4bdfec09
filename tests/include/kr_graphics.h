/* Test declarations of the graphics commands (link names; see kr.h): the header generated from the
 * run-time's registry declares every command; the helpers below read pixels back for expectations. */
#include "krandle/game.h"

/* Prints the rows y0..y1-1, columns x0..x1-1 of the current buffer as text: '#' where the pixel is not
 * black, '.' where it is. Shapes read as pictures in the expectations. */
static inline void sayRows(int x0, int y0, int x1, int y1) {
  char row[128];
  for (int y = y0; y < y1; ++y) {
    int n = 0;
    for (int x = x0; x < x1 && n < 127; ++x) row[n++] = (_freadpixel(x, y, 0) & 0xFFFFFF) ? '#' : '.';
    row[n] = 0;
    say(row);
  }
}
/* A hexadecimal ARGB value as "$XXXXXXXX". */
static inline void sayHex(const char* label, unsigned v) {
  char t[64];
  int n = 0;
  while (label[n] && n < 40) { t[n] = label[n]; ++n; }
  t[n++] = ' ';
  t[n++] = '$';
  for (int i = 7; i >= 0; --i) t[n++] = "0123456789ABCDEF"[(v >> (i * 4)) & 15];
  t[n] = 0;
  say(t);
}

