// Display drivers and their modes: each display of the video backend is one driver, the primary display
// first. Depth is emulated in software, so every resolution a display offers is listed at 16, 24 and
// 32 bits.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/display_internal.h"
#include "platform/platform_runtime.h"
#include "platform/video_backend.h"

namespace {

// Sizes that games commonly ask for. Those that fit the desktop and that the display does not offer
// itself are listed after its own modes: full screen shows them scaled on the unchanged desktop, so a
// game gets a display of exactly that size and the list says so.
constexpr DisplayInfo::Size kCommonSizes[] = {
    {320, 240},  {400, 300},   {512, 384},   {640, 400},   {640, 480},   {800, 600},   {1024, 768},
    {1152, 864}, {1280, 720},  {1280, 800},  {1280, 960},  {1280, 1024}, {1366, 768},  {1440, 900},
    {1600, 900}, {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440},
};

DisplayDriver describeDisplay(VideoBackend& video, int index) {
  DisplayInfo info = video.describeDisplay(index);
  DisplayDriver d;
  d.display = index;
  d.description = info.name;
  std::vector<DisplayInfo::Size> sizes = info.sizes;
  for (const DisplayInfo::Size& c : kCommonSizes) {
    if (c.width > info.desktopWidth || c.height > info.desktopHeight) continue;
    bool listed = std::any_of(sizes.begin(), sizes.end(), [&](const DisplayInfo::Size& s) {
      return s.width == c.width && s.height == c.height;
    });
    if (!listed) sizes.push_back(c);
  }
  for (const DisplayInfo::Size& s : sizes)
    for (int depth : {16, 24, 32}) d.modes.push_back(DisplayModeInfo{s.width, s.height, depth, 0});
  return d;
}

}  // namespace

// At first use the primary display alone is listed; the first CountGfxDrivers lists every display.
void listDisplayDrivers(PlatformRuntime& p, bool all) {
  int keep = p.currentDriver ? p.currentDriver->display : -1;
  p.drivers.clear();
  p.currentDriver = nullptr;
  int displays = p.video->displayCount();
  if (displays <= 0) return;
  if (!all) displays = 1;
  for (int i = 0; i < displays; ++i) p.drivers.push_back(describeDisplay(*p.video, i));
  for (DisplayDriver& d : p.drivers)
    if (d.display == keep) p.currentDriver = &d;
}

void ensureDisplayDrivers(PlatformRuntime& p) {
  if (p.drivers.empty()) listDisplayDrivers(p, p.allDriversListed);
}

int PlatformRuntime::countGraphicsDrivers() {
  if (!allDriversListed) {
    allDriversListed = true;
    listDisplayDrivers(*this, true);
  }
  return static_cast<int>(drivers.size());
}

const char* PlatformRuntime::graphicsDriverInfo(int driverIndex) {
  ensureDisplayDrivers(*this);
  if (driverIndex < 0 || driverIndex >= static_cast<int>(drivers.size())) return "";
  return drivers[driverIndex].description.c_str();
}

int PlatformRuntime::countGraphicsModes(int driverIndex) {
  ensureDisplayDrivers(*this);
  if (driverIndex < 0 || driverIndex >= static_cast<int>(drivers.size())) return 0;
  return static_cast<int>(drivers[driverIndex].modes.size());
}

DisplayModeInfo PlatformRuntime::graphicsModeInfo(int driverIndex, int modeIndex) {
  ensureDisplayDrivers(*this);
  if (driverIndex < 0 || driverIndex >= static_cast<int>(drivers.size())) return {0, 0, 0, 0};
  const auto& modes = drivers[driverIndex].modes;
  if (modeIndex < 0 || modeIndex >= static_cast<int>(modes.size())) return {0, 0, 0, 0};
  return modes[modeIndex];
}
