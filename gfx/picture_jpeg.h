// JPEG files decoded through libjpeg-turbo with FreeImage's default settings (fast integer DCT, plain
// upsampling), so pictures come out as FreeImage gave them.
//
// Every warning libjpeg gives is seen here, not only its first: a picture whose data was lost (the file
// ends early, a scan is cut short, entropy data or restart markers are damaged, progressive scans do not
// add up) is refused; any other warning (stray bytes between segments, a malformed ICC or Adobe marker)
// loses no pixel, and the picture loads. The frame size is checked against the size limit from the
// markers (picture_precheck.h) before libjpeg allocates anything.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/picture_decoder.h"

std::unique_ptr<DecodedPicture> decodeJpeg(const uint8_t* data, size_t size);
