// Placeholder movie hook until movies are built: no movie is ever open.
#include "gfx/graphics.h"

void closeAllMovies(Graphics& g) { g.movies.clear(); }
