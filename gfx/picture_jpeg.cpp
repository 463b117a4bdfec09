// The JPEG decoder (see picture_jpeg.h).
#include "gfx/picture_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared first, and jerror.h the configuration it brings.
#include <jpeglib.h>
// (jerror.h after jpeglib.h)
#include <jerror.h>

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf leave;
  bool dataLost = false;
};

[[noreturn]] void onError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->leave, 1);
}

void onMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  switch (err->base.msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
#ifdef D_ARITH_CODING_SUPPORTED
    case JWRN_ARITH_BAD_CODE:
#endif
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
      err->dataLost = true;
      break;
    default:
      break;
  }
}

// Whether `bytes` of file can hold the compressed data of the picture its header declares. Every 8 x 8
// block of every component costs at least two bits in a sequential Huffman-coded file (the shortest
// codes of its DC difference and of the end of its block) and at least one bit in a progressive one
// (its DC difference in the first DC scan). A file shorter than that is cut short: it is refused before
// a picture of the declared size is allocated and decoded from nothing. Arithmetic coding can spend
// less than a bit on a block, so it is not judged.
bool longEnoughFor(const jpeg_decompress_struct& cinfo, size_t bytes) {
  if (cinfo.arith_code) return true;
  uint64_t blocks = 0;
  for (int c = 0; c < cinfo.num_components; ++c) {
    const jpeg_component_info& comp = cinfo.comp_info[c];
    const uint64_t w = (uint64_t(cinfo.image_width) * comp.h_samp_factor + cinfo.max_h_samp_factor - 1) /
                       cinfo.max_h_samp_factor;
    const uint64_t h = (uint64_t(cinfo.image_height) * comp.v_samp_factor + cinfo.max_v_samp_factor - 1) /
                       cinfo.max_v_samp_factor;
    blocks += ((w + 7) / 8) * ((h + 7) / 8);
  }
  return uint64_t(bytes) * 8 >= blocks * (cinfo.progressive_mode ? 1 : 2);
}

// Decodes into `out`; false on an error. Kept apart from the setjmp frame so that nothing with a
// destructor lives across the longjmp.
bool decodeInto(jpeg_decompress_struct& cinfo, size_t bytes, std::unique_ptr<DecodedPicture>& out,
                std::vector<uint8_t>& line) {
  jpeg_read_header(&cinfo, TRUE);
  if (!longEnoughFor(cinfo, bytes)) return false;
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  cinfo.dct_method = JDCT_IFAST;
  cinfo.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&cinfo);
  out = DecodedPicture::create(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
  if (!out) return false;
  const unsigned w = cinfo.output_width;
  line.resize(size_t(w) * cinfo.output_components);
  // An Adobe CMYK file stores its inks inverted, as nearly all CMYK JPEGs do.
  const bool inverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = line.data();
    const int y = static_cast<int>(cinfo.output_scanline);
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) return false;
    // Damaged data refuses the picture (see below): stop at once rather than decode thousands of rows
    // of nothing from a few hundred bytes.
    if (reinterpret_cast<const ErrorManager*>(cinfo.err)->dataLost) return false;
    uint32_t* dst = out->mutableRow(y);
    const uint8_t* p = line.data();
    for (unsigned x = 0; x < w; ++x) {
      if (cmyk) {
        const uint32_t c = p[4 * x], m = p[4 * x + 1], ye = p[4 * x + 2], k = p[4 * x + 3];
        const uint32_t r = inverted ? c * k / 255 : (255 - c) * (255 - k) / 255,
                       g = inverted ? m * k / 255 : (255 - m) * (255 - k) / 255,
                       b = inverted ? ye * k / 255 : (255 - ye) * (255 - k) / 255;
        dst[x] = 0xFF000000u | r << 16 | g << 8 | b;
      } else {
        dst[x] = 0xFF000000u | uint32_t(p[3 * x]) << 16 | uint32_t(p[3 * x + 1]) << 8 | p[3 * x + 2];
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

std::unique_ptr<DecodedPicture> decodeJpeg(const uint8_t* data, size_t size) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = onError;
  err.base.emit_message = onMessage;
  std::unique_ptr<DecodedPicture> out;
  std::vector<uint8_t> line;
  if (setjmp(err.leave)) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  const bool ok = decodeInto(cinfo, size, out, line);
  jpeg_destroy_decompress(&cinfo);
  if (!ok || err.dataLost) return nullptr;
  return out;
}
