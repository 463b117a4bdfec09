// FFmpeg's picture converter, as a movie's frames use it (straight into a canvas of the display's
// format, see movie/ffmpeg/ffmpeg_movie.cpp), stores whole vector registers and writes past the end
// of the last row. Every canvas keeps room for that: for each display format and picture width here,
// the bytes the converter writes past the last row (measured in a scratch buffer) fit in the canvas's
// allocation. Without the room, a 40 × 24 movie on a 24-bit display overran its canvas on the heap.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/pixel_format.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

TEST(MovieCanvasRoom, TheConverterWritesInsideTheCanvas) {
  const struct {
    PixelFormat format;
    AVPixelFormat av;
  } formats[] = {{pixelFormatRGB565(), AV_PIX_FMT_RGB565LE},
                 {pixelFormatRGB24(), AV_PIX_FMT_BGR24},
                 {pixelFormatXRGB32(), AV_PIX_FMT_BGR0},
                 {pixelFormatARGB32(), AV_PIX_FMT_BGRA}};
  const int h = 24;
  for (const auto& f : formats) {
    for (int w = 2; w <= 160; w += 2) {
      AVFrame* frame = av_frame_alloc();
      frame->width = w, frame->height = h, frame->format = AV_PIX_FMT_YUV420P;
      ASSERT_EQ(av_frame_get_buffer(frame, 0), 0);
      for (int p = 0; p < 3; ++p) std::memset(frame->data[p], 100, frame->linesize[p] * (p ? h / 2 : h));
      SwsContext* sws =
          sws_getContext(w, h, AV_PIX_FMT_YUV420P, w, h, f.av, SWS_BILINEAR, nullptr, nullptr, nullptr);
      ASSERT_NE(sws, nullptr);
      Canvas canvas(nullptr, w, h, f.format, 0);
      const size_t total = size_t(canvas.rowBytes()) * h;
      std::vector<uint8_t> scratch(total + 1024, 0xAB);
      uint8_t* dst[4] = {scratch.data(), nullptr, nullptr, nullptr};
      int stride[4] = {canvas.rowBytes(), 0, 0, 0};
      sws_scale(sws, frame->data, frame->linesize, 0, h, dst, stride);
      size_t past = 0;
      for (size_t i = total; i < scratch.size(); ++i)
        if (scratch[i] != 0xAB) past = i - total + 1;
      EXPECT_GE(malloc_usable_size(canvas.pixels()), total + past)
          << "width " << w << ", " << f.format.depth << " bits";
      sws_freeContext(sws);
      av_frame_free(&frame);
    }
  }
}

}  // namespace
