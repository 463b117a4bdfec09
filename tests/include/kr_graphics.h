/* Test declarations of the graphics commands (link names; see kr.h). */

/* --- displays, buffers and drawing --- */
int _fcountgfxdrivers(void);
Str _fgfxdrivername(int driver);
void _fsetgfxdriver(int driver);
int _fcountgfxmodes(void);
int _fgfxmodeexists(int width, int height, int depth);
int _fgfxmodewidth(int mode);
int _fgfxmodeheight(int mode);
int _fgfxmodedepth(int mode);
int _favailvidmem(void);
int _ftotalvidmem(void);
void _fgraphics(int width, int height, int depth, int mode);
void _fendgraphics(void);
int _ffrontbuffer(void);
int _fbackbuffer(void);
int _fscanline(void);
void _fvwait(int frames);
void _fflip(int vwait);
int _fgraphicswidth(void);
int _fgraphicsheight(void);
int _fgraphicsdepth(void);
void _fsetbuffer(int buffer);
int _fgraphicsbuffer(void);

void _flockbuffer(int buffer);
void _funlockbuffer(int buffer);
int _freadpixel(int x, int y, int buffer);
void _fwritepixel(int x, int y, int argb, int buffer);
int _freadpixelfast(int x, int y, int buffer);
void _fwritepixelfast(int x, int y, int argb, int buffer);
void _fcopypixel(int src_x, int src_y, int src_buffer, int dest_x, int dest_y, int dest_buffer);
void _fcopypixelfast(int src_x, int src_y, int src_buffer, int dest_x, int dest_y, int dest_buffer);
void _fcopyrect(int source_x, int source_y, int width, int height, int dest_x, int dest_y, int src_buffer,
                int dest_buffer);
int _floadbuffer(int buffer, Str bmpfile);
int _fsavebuffer(int buffer, Str bmpfile);

void _forigin(int x, int y);
void _fviewport(int x, int y, int width, int height);
void _fcolor(int red, int green, int blue);
void _fgetcolor(int x, int y);
int _fcolorred(void);
int _fcolorgreen(void);
int _fcolorblue(void);
void _fclscolor(int red, int green, int blue);
void _fcls(void);
void _fplot(int x, int y);
void _fline(int x1, int y1, int x2, int y2);
void _frect(int x, int y, int width, int height, int solid);
void _foval(int x, int y, int width, int height, int solid);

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

/* --- images, collisions and transforms --- */
int _floadimage(Str bmpfile);
int _floadanimimage(Str bmpfile, int cellwidth, int cellheight, int first, int count);
int _fcreateimage(int width, int height, int frames);
int _fcopyimage(int image);
void _ffreeimage(int image);
int _fsaveimage(int image, Str bmpfile, int frame);
void _fgrabimage(int image, int x, int y, int frame);
int _fimagebuffer(int image, int frame);
void _fdrawimage(int image, int x, int y, int frame);
void _fdrawblock(int image, int x, int y, int frame);
void _ftileimage(int image, int x, int y, int frame);
void _ftileblock(int image, int x, int y, int frame);
void _fdrawimagerect(int image, int x, int y, int rect_x, int rect_y, int rect_width, int rect_height, int frame);
void _fdrawblockrect(int image, int x, int y, int rect_x, int rect_y, int rect_width, int rect_height, int frame);
void _fmaskimage(int image, int red, int green, int blue);
void _fhandleimage(int image, int x, int y);
void _fmidhandle(int image);
void _fautomidhandle(int enable);
int _fimagewidth(int image);
int _fimageheight(int image);
int _fimagexhandle(int image);
int _fimageyhandle(int image);

int _fimagesoverlap(int image1, int x1, int y1, int image2, int x2, int y2);
int _fimagescollide(int image1, int x1, int y1, int frame1, int image2, int x2, int y2, int frame2);
int _frectsoverlap(int x1, int y1, int width1, int height1, int x2, int y2, int width2, int height2);
int _fimagerectoverlap(int image, int x, int y, int rect_x, int rect_y, int rect_width, int rect_height);
int _fimagerectcollide(int image, int x, int y, int frame, int rect_x, int rect_y, int rect_width,
                       int rect_height);

void _ftformimage(int image, float a, float b, float c, float d);
void _fscaleimage(int image, float xscale, float yscale);
void _fresizeimage(int image, float width, float height);
void _frotateimage(int image, float angle);
void _ftformfilter(int enable);
