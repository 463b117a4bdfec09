// Closing a display's movies when the display goes (Graphics, EndGraphics, the end of the run).
#include "gfx/graphics.h"
#include "gfx/movie.h"

void closeAllMovies(Graphics& g) {
  g.movies.clear([&g](Movie* m) {
    m->frames.reset();
    g.freeCanvas(m->frameCanvas);
    delete m;
  });
}
