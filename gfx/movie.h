// Movies: a video file played into a buffer. The Movie holds the frame canvas of the video's size and
// the frame source that fills it; DrawMovie stretches the canvas onto a buffer. Decoding is not done
// here: a MovieFrames source (movie/, over FFmpeg) decodes ahead on a thread of its own and hands over
// the frame that is due, so drawing costs a copy, never a decode.
#pragma once
#include <cstdint>
#include <memory>

#include "gfx/canvas.h"

class Graphics;

// The pictures of one open movie, in the display's pixel format, with their own clock.
class MovieFrames {
 public:
  enum class Due { kSame, kNew, kEnded };
  virtual ~MovieFrames() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Puts the frame due now into `frame` (width × height, the format given at opening) unless it is
  // already there. kEnded once every frame has been shown and the stream has nothing more.
  virtual Due takeDueFrame(Canvas& frame) = 0;
};

struct Movie : Handled {
  bool playing = true;  // 1 from opening until the stream stops delivering frames
  IRect frameRect;      // (0, 0, width, height): the source of every draw
  int width = 0, height = 0;
  Graphics* graphics = nullptr;
  Canvas* frameCanvas = nullptr;  // a canvas of the display; not a buffer the program can name
  std::unique_ptr<MovieFrames> frames;
};

// A movie of `frames` on the display, in its set of live movies; null (and `frames` freed) when the
// frame canvas cannot be made.
Movie* createMovie(Graphics& g, std::unique_ptr<MovieFrames> frames);

// Shows the frame due now, stretched into (x, y, x + w, y + h) of `buffer`: the buffer's origin and
// viewport do not apply, and a rectangle that does not lie inside the buffer draws nothing (the movie
// still advances). Raises the buffer's modification count and updates its collision mask over the
// rectangle. Returns the playing flag afterwards; after the end it draws nothing and returns false.
bool drawMovie(Movie& m, Canvas& buffer, int x, int y, int w, int h);

// Removes the movie from its display's set and destroys it; anything not in the set is ignored.
void closeMovie(Graphics& g, Movie* m);
