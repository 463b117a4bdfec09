// Display drivers and their modes: each SDL video display is one driver, the primary display first.
// Depth is emulated in software, so every resolution a display offers is listed at 16, 24 and 32 bits.
#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/display_internal.h"
#include "platform/platform_runtime.h"

namespace {

DisplayDriver describeDisplay(int index) {
  DisplayDriver d;
  d.sdlDisplay = index;
  const char* name = SDL_GetDisplayName(index);
  d.description = name && *name ? name : "Display " + std::to_string(index + 1);
  int count = SDL_GetNumDisplayModes(index);
  for (int m = 0; m < count; ++m) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(index, m, &mode) != 0) continue;
    bool seen = std::any_of(d.modes.begin(), d.modes.end(), [&](const DisplayModeInfo& i) {
      return i.width == mode.w && i.height == mode.h;
    });
    if (seen) continue;
    for (int depth : {16, 24, 32}) d.modes.push_back(DisplayModeInfo{mode.w, mode.h, depth, 0});
  }
  return d;
}

}  // namespace

// At first use the primary display alone is listed; the first CountGfxDrivers lists every display.
void listDisplayDrivers(PlatformRuntime& p, bool all) {
  int keep = p.currentDriver ? p.currentDriver->sdlDisplay : -1;
  p.drivers.clear();
  p.currentDriver = nullptr;
  if (!p.backends.sdlVideo) return;
  int displays = SDL_GetNumVideoDisplays();
  if (displays <= 0) return;
  if (!all) displays = 1;
  for (int i = 0; i < displays; ++i) p.drivers.push_back(describeDisplay(i));
  for (DisplayDriver& d : p.drivers)
    if (d.sdlDisplay == keep) p.currentDriver = &d;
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
