// Graphics: one open display. It owns the front and back canvases and every canvas, font and movie
// created on it; destroying it destroys them all. It calls no window-system function: the platform's
// video backend creates it and presents its front canvas.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/pixel_format.h"
#include "runtime/handle_registry.h"

struct Font;
struct Movie;

class Graphics {
 public:
  // A display of width x height in `format`. shared: one pixel buffer serves as front and back buffer
  // (a window); otherwise two buffers that Flip exchanges (full screen). refreshHz drives the emulated
  // vertical blank. Throws std::bad_alloc when the buffers cannot be had.
  Graphics(int width, int height, const PixelFormat& format, bool shared, int refreshHz);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // A new registered canvas in the display format, cleared black unless `clear` is false; null when the
  // size is not positive or the memory cannot be had.
  Canvas* createCanvas(int width, int height, uint32_t flags, bool clear = true);
  // Removes and destroys a registered canvas; anything else (front and back buffers too) is ignored.
  void freeCanvas(Canvas* canvas);

  // Full-screen Flip: exchanges the pixel buffers of the front and back canvases.
  void exchangeBuffers();
  // A windowed display's one buffer (front and back share it) moves, pixels and all, into memory the
  // window system shows directly, so that presenting only hands it over; ownDisplayPixels moves it
  // back into memory of its own (false when that cannot be had: it then stays where it is). The video
  // memory figures do not change either way.
  void moveDisplayPixels(uint8_t* to, int pitch);
  bool ownDisplayPixels();
  // Kept for suspension in full screen: copies every canvas' pixels aside and puts them back.
  void backupSurfaces();
  void restoreSurfaces();

  // The emulated vertical blank (monotonic clock and the refresh rate).
  void waitVerticalBlank();
  bool inVerticalBlank() const;
  int scanLine() const;  // 0 while in the vertical blank

  // Video memory: an estimate (a 256 MiB card less the pixel bytes of this display's canvases).
  int totalVideoMemory() const;
  int availableVideoMemory() const;

  PixelFormat format;  // the display format of every canvas made here
  bool sharedBuffers;
  int refreshHz;
  Canvas* frontBuffer = nullptr;
  Canvas* backBuffer = nullptr;
  Font* defaultFont = nullptr;
  // What a handle of this display names. canvases holds the front and back buffers too.
  HandleRegistry<Font> fonts;
  HandleRegistry<Canvas> canvases;
  HandleRegistry<Movie> movies;
  std::vector<std::string> fontFiles;
  int64_t pixelBytes = 0;  // bytes of pixel memory held by this display's canvases
  int64_t blankEpochNs;    // monotonic time of a vertical blank start

 private:
  // Points the shared display buffer at `to` (taking ownership of it when `owned`).
  void rebaseDisplay(uint8_t* to, int pitch, bool owned);
};

// Hooks of the subsystems that build on canvases.
// Loads the display's default font ("courier", height 12, plain); null when none could be made.
Font* loadDefaultFont(Graphics& g);  // gfx/default_font.cpp
// Frees every font of the display and removes the font files it registered.
void freeAllFonts(Graphics& g);  // gfx/default_font.cpp
// Closes every movie of the display.
void closeAllMovies(Graphics& g);  // gfx/movie_hooks.cpp
