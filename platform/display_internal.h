// Shared between the display window files of the platform.
#pragma once

class PlatformRuntime;

// Lists the video backend's displays as drivers: the primary alone, or every display when `all`.
void listDisplayDrivers(PlatformRuntime& p, bool all);
// Lists the primary display if nothing has been listed yet.
void ensureDisplayDrivers(PlatformRuntime& p);
