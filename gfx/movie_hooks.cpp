// Closing a display's movies. No movie can be opened yet, so there is none to close.
#include "gfx/graphics.h"

void closeAllMovies(Graphics& g) {
  g.movies.clear([](Movie*) {});
}
