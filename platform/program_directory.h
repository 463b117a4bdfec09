// The directory SystemProperty("appdir") reports.
#pragma once
#include <string>

// A game bound into an executable lives beside that executable, which is the default. A tool that runs
// a module file (`krandle run GAME.kmod`) names the module's directory here instead, so the game finds
// the files it ships with in both cases. Empty restores the default.
void setProgramDirectory(const std::string& directory);
