// Display drivers and their modes: each display of the video backend is one driver, the primary display
// first. Depth is emulated in software, so every resolution a display offers is listed at 16, 24 and
// 32 bits.
#include <string>

#include "platform/display_internal.h"
#include "platform/platform_runtime.h"
#include "platform/video_backend.h"

namespace {

DisplayDriver describeDisplay(VideoBackend& video, int index) {
  DisplayInfo info = video.describeDisplay(index);
  DisplayDriver d;
  d.display = index;
  d.description = info.name;
  for (const DisplayInfo::Size& s : info.sizes)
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
