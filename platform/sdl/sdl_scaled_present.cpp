// Presenting a scaled display (the scaled window, desktop full screen) through SDL's renderer: the
// canvas goes into a streaming texture of its own size and format (one upload; a format the renderer
// cannot show directly, such as 16-bit 5-6-5 on some GPUs, is converted by SDL in that same pass), and
// the texture is drawn with nearest filtering into the viewport that ScaleViewport gives, on black.
#include <cstring>

#include "gfx/canvas.h"
#include "platform/scale_viewport.h"
#include "platform/sdl/sdl_video.h"

namespace {

// Whether the OpenGL implementation behind the current context rasterises on the processor (Mesa's
// llvmpipe, softpipe or swrast, as under Xvfb or on a machine without a GPU driver).
bool glRasterisesInSoftware() {
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  const char* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (std::strstr(name, soft)) return true;
  return false;
}

// SDL's first choice of renderer, unless that is OpenGL drawn by the processor: then SDL's own software
// renderer, which copies the frame straight into the window instead of through a rasteriser (about 40
// times faster per frame under Xvfb). A renderer the user names in SDL_RENDER_DRIVER is kept.
SDL_Renderer* createRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer || SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return renderer;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strncmp(info.name, "opengl", 6) == 0 &&
      glRasterisesInSoftware()) {
    SDL_DestroyRenderer(renderer);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  return renderer;
}

}  // namespace

void SdlVideo::dropRenderer() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

bool SdlVideo::ensureRenderer() {
  if (!renderer_) renderer_ = createRenderer(window_);
  return renderer_ != nullptr;
}

int SdlVideo::presentScaled(const Canvas& front) {
  if (!ensureRenderer()) return -1;
  const int w = front.width(), h = front.height();
  const Uint32 format = sdlPixelFormatOf(front.format);
  if (!texture_ || textureWidth_ != w || textureHeight_ != h || textureFormat_ != format) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) return -1;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    textureWidth_ = w;
    textureHeight_ = h;
    textureFormat_ = format;
  }
  if (SDL_UpdateTexture(texture_, nullptr, front.pixels(), front.rowBytes()) != 0) return -1;
  int cw = 0, ch = 0;
  SDL_GetRendererOutputSize(renderer_, &cw, &ch);
  ScaleViewport v = ScaleViewport::fit(cw, ch, w, h);
  SDL_Rect target{v.x, v.y, v.width, v.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  int r = SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  return r;
}
