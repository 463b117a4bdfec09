// Graphics commands: movies. Handles are not checked in any mode, as with the other movie commands
// of the language; a handle that names no live movie of the display is still never used: it reads as
// a movie that has ended (0), and CloseMovie ignores it.
#include "commands/graphics/graphics_parts.h"
#include "core/strings.h"
#include "files/path_resolve.h"
#include "gfx/graphics_state.h"
#include "gfx/movie.h"
#include "movie/movie_decoder.h"
#include "platform/platform_runtime.h"
#include "runtime/kr_error.h"

namespace {

Movie* liveMovie(int32_t handle) {
  return gfxState.graphics ? gfxState.graphics->movies.find(handle) : nullptr;
}

// The audio driver while the run has one: a movie's sound track plays through it.
AudioDriver* runAudio() { return currentPlatform ? currentPlatform->audio : nullptr; }

int32_t openMovie(StringObject* file) {
  StrArg name(file);
  Graphics* g = gfxState.graphics;
  if (!g || !currentPlatform || !currentPlatform->backends.movies) return 0;
  std::string_view n = name.view();
  if (n.empty() || n.find('\0') != std::string_view::npos) return 0;
  std::unique_ptr<MovieFrames> frames =
      currentPlatform->backends.movies->open(resolvePath(n), g->format, runAudio);
  return handleOf(createMovie(*g, std::move(frames)));
}

int32_t drawMovieCommand(int32_t handle, int32_t x, int32_t y, int32_t w, int32_t h) {
  Movie* m = liveMovie(handle);
  Canvas* buffer = gfxState.currentBuffer;
  bool playing = false;
  if (m && buffer) playing = drawMovie(*m, *buffer, x, y, w < 0 ? m->width : w, h < 0 ? m->height : h);
  if (!currentPlatform->pollEvents()) endQuietly();
  return playing ? 1 : 0;
}

int32_t movieWidth(int32_t handle) {
  Movie* m = liveMovie(handle);
  return m ? m->width : 0;
}

int32_t movieHeight(int32_t handle) {
  Movie* m = liveMovie(handle);
  return m ? m->height : 0;
}

int32_t moviePlaying(int32_t handle) {
  Movie* m = liveMovie(handle);
  return m && m->playing ? 1 : 0;
}

void closeMovieCommand(int32_t handle) {
  if (Movie* m = liveMovie(handle)) closeMovie(*gfxState.graphics, m);
}

}  // namespace

void movieCommands_register(RegisterFn fn) {
  KR_REG(fn, "%OpenMovie$file", openMovie);
  KR_REG(fn, "%DrawMovie%movie%x=0%y=0%w=-1%h=-1", drawMovieCommand);
  KR_REG(fn, "%MovieWidth%movie", movieWidth);
  KR_REG(fn, "%MovieHeight%movie", movieHeight);
  KR_REG(fn, "%MoviePlaying%movie", moviePlaying);
  KR_REG(fn, "CloseMovie%movie", closeMovieCommand);
}
