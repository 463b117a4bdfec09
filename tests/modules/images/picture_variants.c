/* Every BMP and TGA variant that current tools write loads with exact pixels: BMP headers of 12, 40, 52,
 * 56, 108 and 124 bytes in every depth, RLE8 and RLE4 (the last row ending with an end-of-line code),
 * bit fields of any masks (5-6-5, 4-4-4, R-G-B-A bytes, 10-10-10-2), top-down rows; TGA true colour,
 * grey and colour-mapped, run-length packets across rows, every origin, colour maps of 15, 16, 24 and
 * 32-bit entries whose first entry is not 0, and a 15-bit picture with an extension area and postage
 * stamp. A 16-bit PNG keeps each value's high byte, grey included. A JPEG with stray bytes between two
 * segments loads, and so does one with a damaged EXIF block (lengths that stop short of its data). Hostile
 * files load nothing, at once: a JPEG declaring 30000 x 30000 pixels, and formats outside BMP, PNG, JPEG,
 * TGA, PCX and IFF (a truncated X bitmap, a PSD with a negative layer count, a wireless bitmap).
 *
 * The files and the hashes below come from tests/fixtures/images/make_variants.py, which computes each
 * expected pixel from the values it wrote (channels narrower than 8 bits widen as v * 255 / max). */
#include "kr.h"
//@ fixture images/variants

static const char* const kVariants[] = {
    "bmp40_24.bmp",
    "bmp40_8.bmp",
    "bmp40_4.bmp",
    "bmp40_1.bmp",
    "bmp40_16.bmp",
    "bmp40_32.bmp",
    "bmp52_24.bmp",
    "bmp52_8.bmp",
    "bmp52_4.bmp",
    "bmp52_1.bmp",
    "bmp52_16.bmp",
    "bmp52_32.bmp",
    "bmp56_24.bmp",
    "bmp56_8.bmp",
    "bmp56_4.bmp",
    "bmp56_1.bmp",
    "bmp56_16.bmp",
    "bmp56_32.bmp",
    "bmp108_24.bmp",
    "bmp108_8.bmp",
    "bmp108_4.bmp",
    "bmp108_1.bmp",
    "bmp108_16.bmp",
    "bmp108_32.bmp",
    "bmp124_24.bmp",
    "bmp124_8.bmp",
    "bmp124_4.bmp",
    "bmp124_1.bmp",
    "bmp124_16.bmp",
    "bmp124_32.bmp",
    "bmp40_bf565.bmp",
    "bmp56_bf565.bmp",
    "bmp108_bf565.bmp",
    "bmp124_bf565.bmp",
    "bmp40_bf444.bmp",
    "bmp56_bf444.bmp",
    "bmp108_bf444.bmp",
    "bmp124_bf444.bmp",
    "bmp40_bfrgba.bmp",
    "bmp56_bfrgba.bmp",
    "bmp108_bfrgba.bmp",
    "bmp124_bfrgba.bmp",
    "bmp40_bf1010102.bmp",
    "bmp56_bf1010102.bmp",
    "bmp108_bf1010102.bmp",
    "bmp124_bf1010102.bmp",
    "bmp124_32_topdown.bmp",
    "bmp40_24_topdown.bmp",
    "bmp12_24.bmp",
    "bmp12_8.bmp",
    "bmp12_4.bmp",
    "bmp12_1.bmp",
    "bmp40_rle8.bmp",
    "bmp108_rle8.bmp",
    "bmp124_rle8.bmp",
    "bmp40_rle4.bmp",
    "bmp108_rle4.bmp",
    "bmp124_rle4.bmp",
    "tga2_24.tga",
    "tga2_24_id.tga",
    "tga2_24_topleft.tga",
    "tga2_24_righttoleft.tga",
    "tga2_32_topleft.tga",
    "tga2_16.tga",
    "tga2_15.tga",
    "tga3_8.tga",
    "tga10_24.tga",
    "tga10_32_topleft.tga",
    "tga10_16.tga",
    "tga11_8.tga",
    "tga1_map24_first0.tga",
    "tga1_map32_first0.tga",
    "tga1_map15_first0.tga",
    "tga1_map16_first0.tga",
    "tga9_map16_first0.tga",
    "tga1_map24_first40.tga",
    "tga1_map32_first40.tga",
    "tga1_map15_first40.tga",
    "tga1_map16_first40.tga",
    "tga9_map16_first40.tga",
    "tga2_15_extension.tga",
    "png_grey16.png",
    "png_rgb16.png",
};

/* FNV-1a over the blue, green and red bytes of every pixel, rows top to bottom. */
static unsigned pixelHash(int img) {
  unsigned h = 0x811C9DC5u;
  int buf = _fimagebuffer(img, 0);
  for (int y = 0; y < _fimageheight(img); ++y)
    for (int x = 0; x < _fimagewidth(img); ++x) {
      unsigned c = (unsigned)_freadpixel(x, y, buf) & 0xFFFFFF;
      for (int s = 0; s < 24; s += 8) h = (h ^ ((c >> s) & 255)) * 0x01000193u;
    }
  return h;
}

static Str path(const char* name) { return __krStrConcat(S("variants/"), S(name)); }

//> bmp40_24.bmp 7x5 2CA415F8
//> bmp40_8.bmp 7x5 2CA415F8
//> bmp40_4.bmp 7x5 2CA415F8
//> bmp40_1.bmp 7x5 ABEDC187
//> bmp40_16.bmp 7x5 A91645CB
//> bmp40_32.bmp 7x5 2CA415F8
//> bmp52_24.bmp 7x5 2CA415F8
//> bmp52_8.bmp 7x5 2CA415F8
//> bmp52_4.bmp 7x5 2CA415F8
//> bmp52_1.bmp 7x5 ABEDC187
//> bmp52_16.bmp 7x5 A91645CB
//> bmp52_32.bmp 7x5 2CA415F8
//> bmp56_24.bmp 7x5 2CA415F8
//> bmp56_8.bmp 7x5 2CA415F8
//> bmp56_4.bmp 7x5 2CA415F8
//> bmp56_1.bmp 7x5 ABEDC187
//> bmp56_16.bmp 7x5 A91645CB
//> bmp56_32.bmp 7x5 2CA415F8
//> bmp108_24.bmp 7x5 2CA415F8
//> bmp108_8.bmp 7x5 2CA415F8
//> bmp108_4.bmp 7x5 2CA415F8
//> bmp108_1.bmp 7x5 ABEDC187
//> bmp108_16.bmp 7x5 A91645CB
//> bmp108_32.bmp 7x5 2CA415F8
//> bmp124_24.bmp 7x5 2CA415F8
//> bmp124_8.bmp 7x5 2CA415F8
//> bmp124_4.bmp 7x5 2CA415F8
//> bmp124_1.bmp 7x5 ABEDC187
//> bmp124_16.bmp 7x5 A91645CB
//> bmp124_32.bmp 7x5 2CA415F8
//> bmp40_bf565.bmp 7x5 B2B566B6
//> bmp56_bf565.bmp 7x5 B2B566B6
//> bmp108_bf565.bmp 7x5 B2B566B6
//> bmp124_bf565.bmp 7x5 B2B566B6
//> bmp40_bf444.bmp 7x5 7B47AF00
//> bmp56_bf444.bmp 7x5 7B47AF00
//> bmp108_bf444.bmp 7x5 7B47AF00
//> bmp124_bf444.bmp 7x5 7B47AF00
//> bmp40_bfrgba.bmp 7x5 2CA415F8
//> bmp56_bfrgba.bmp 7x5 2CA415F8
//> bmp108_bfrgba.bmp 7x5 2CA415F8
//> bmp124_bfrgba.bmp 7x5 2CA415F8
//> bmp40_bf1010102.bmp 7x5 2CA415F8
//> bmp56_bf1010102.bmp 7x5 2CA415F8
//> bmp108_bf1010102.bmp 7x5 2CA415F8
//> bmp124_bf1010102.bmp 7x5 2CA415F8
//> bmp124_32_topdown.bmp 7x5 2CA415F8
//> bmp40_24_topdown.bmp 7x5 2CA415F8
//> bmp12_24.bmp 7x5 2CA415F8
//> bmp12_8.bmp 7x5 2CA415F8
//> bmp12_4.bmp 7x5 2CA415F8
//> bmp12_1.bmp 7x5 ABEDC187
//> bmp40_rle8.bmp 7x5 77C2D82C
//> bmp108_rle8.bmp 7x5 77C2D82C
//> bmp124_rle8.bmp 7x5 77C2D82C
//> bmp40_rle4.bmp 7x5 77C2D82C
//> bmp108_rle4.bmp 7x5 77C2D82C
//> bmp124_rle4.bmp 7x5 77C2D82C
//> tga2_24.tga 7x5 2CA415F8
//> tga2_24_id.tga 7x5 2CA415F8
//> tga2_24_topleft.tga 7x5 2CA415F8
//> tga2_24_righttoleft.tga 7x5 2CA415F8
//> tga2_32_topleft.tga 7x5 2CA415F8
//> tga2_16.tga 7x5 A91645CB
//> tga2_15.tga 7x5 A91645CB
//> tga3_8.tga 7x5 C6A2F060
//> tga10_24.tga 7x5 2CA415F8
//> tga10_32_topleft.tga 7x5 2CA415F8
//> tga10_16.tga 7x5 A91645CB
//> tga11_8.tga 7x5 C6A2F060
//> tga1_map24_first0.tga 7x5 2CA415F8
//> tga1_map32_first0.tga 7x5 2CA415F8
//> tga1_map15_first0.tga 7x5 A91645CB
//> tga1_map16_first0.tga 7x5 A91645CB
//> tga9_map16_first0.tga 7x5 A91645CB
//> tga1_map24_first40.tga 7x5 2CA415F8
//> tga1_map32_first40.tga 7x5 2CA415F8
//> tga1_map15_first40.tga 7x5 A91645CB
//> tga1_map16_first40.tga 7x5 A91645CB
//> tga9_map16_first40.tga 7x5 A91645CB
//> tga2_15_extension.tga 7x5 A91645CB
//> png_grey16.png 7x5 69CC5180
//> png_rgb16.png 7x5 2CA415F8
//> jpeg_stray_bytes.jpg 32x24
//> jpeg_bad_exif.jpg 32x24
//> hostile_huge.jpg 0
//> hostile.xbm 0
//> hostile.psd 0
//> hostile.wbmp 0
int main(void) {
  _fgraphics(640, 480, 32, 2);
  for (unsigned i = 0; i < sizeof kVariants / sizeof kVariants[0]; ++i) {
    int img = _floadimage(path(kVariants[i]));
    char line[96];
    int n = 0;
    for (const char* p = kVariants[i]; *p; ++p) line[n++] = *p;
    if (!img) {
      line[n++] = ' ', line[n++] = '0', line[n] = 0;
      say(line);
      continue;
    }
    line[n++] = ' ', line[n++] = '0' + _fimagewidth(img) % 10, line[n++] = 'x';
    line[n++] = '0' + _fimageheight(img) % 10, line[n++] = ' ';
    unsigned h = pixelHash(img);
    for (int s = 28; s >= 0; s -= 4) line[n++] = "0123456789ABCDEF"[(h >> s) & 15];
    line[n] = 0;
    say(line);
    _ffreeimage(img);
  }
  int jpg = _floadimage(path("jpeg_stray_bytes.jpg"));
  sayKV("jpeg_stray_bytes.jpg", __krStrConcat(__krStrFromInt(_fimagewidth(jpg)),
                                              __krStrConcat(S("x"), __krStrFromInt(_fimageheight(jpg)))));
  int exif = _floadimage(path("jpeg_bad_exif.jpg"));
  sayKV("jpeg_bad_exif.jpg", __krStrConcat(__krStrFromInt(_fimagewidth(exif)),
                                           __krStrConcat(S("x"), __krStrFromInt(_fimageheight(exif)))));
  const char* const hostile[] = {"hostile_huge.jpg", "hostile.xbm", "hostile.psd", "hostile.wbmp"};
  for (int i = 0; i < 4; ++i) sayKI(hostile[i], _floadimage(path(hostile[i])));
  return 0;
}
