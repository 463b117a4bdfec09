// The text renderer under the fonts: a face found by name through fontconfig, rendered by FreeType
// with smoothing off, so that every glyph pixel is pure ink or pure background.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

// The face fontconfig chooses for a family name and style: its file, the face's index in that file, and
// the family it really is (a similar face stands in where there is none of the name asked for).
struct FontFaceMatch {
  std::string file;
  int index = 0;
  std::string family;
};
bool matchFontFace(const char* name, bool bold, bool italic, FontFaceMatch& face);

struct RasterFontMetrics {
  int height;       // cell height in pixels: exactly the height asked for
  int ascent;       // baseline, in pixels below the cell top
  int maxWidth;     // widest advance over firstChar .. lastChar
  int firstChar;    // first byte code the font covers
  int lastChar;     // last byte code the font covers
  int defaultChar;  // code drawn for bytes the face has no glyph for
};

class RasterFont {
 public:
  // Finds the face for `name` (a family such as "courier" or "times new roman"; fontconfig substitutes
  // a similar face when there is none of that name) and sizes it to a cell of `height` pixels, or,
  // for a negative height, to a character (em) height of -height pixels.
  // With `fontFile`, that file's first face is used instead, whatever its family name (bold and italic
  // are then synthesised where the face is not already so).
  // Returns null when no face can be opened or the height is 0 or beyond 65535 pixels either way.
  static std::unique_ptr<RasterFont> open(const char* name, int height, bool bold, bool italic,
                                          bool underline, const char* fontFile = nullptr);
  ~RasterFont();

  const RasterFontMetrics& metrics() const { return metrics_; }
  // Advance width of a byte code (codes the face lacks measure as defaultChar).
  int width(int code) const;
  // Draws the glyph of `code` into an 8-bit coverage buffer (255 where the glyph has ink), with its
  // cell's top-left corner at (x, y); nothing outside width × height of the buffer is touched.
  void draw(int code, uint8_t* pixels, int pitch, int bufferWidth, int bufferHeight, int x, int y) const;

 private:
  RasterFont() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RasterFontMetrics metrics_{};
  int widths_[256] = {};
  bool present_[256] = {};
};

// Offers a font file to the face look-up (for the life of the display); false if it is no font file.
bool registerFontFile(const char* path);
// Forgets every font file registered so far.
void unregisterFontFiles();
