// krandle bind GAME.kmod -o DIR --bundle: a folder a player unpacks and runs, without installing
// anything, on any Linux of the build's architecture (the i386 build's on any x86-64 Linux that runs
// i386 programs; a native build's on its own architecture):
//   DIR/NAME        the launcher (NAME is the folder's name): starts the game through the bundled loader
//                   and libraries, from inside the folder
//   DIR/NAME.bin    the stripped game executable with its module attached
//   DIR/lib/        every library it needs, found by following DT_NEEDED from the executable
//                   (the C library and the loader included), and libudev, which SDL loads by name for
//                   joysticks; when the program calls OpenMovie, also FFmpeg's decoder module (which
//                   the run-time loads at the first movie) and FFmpeg's libraries. All stripped.
//   DIR/fonts/      the faces the default font resolves to here, their licences, and a fontconfig file
//                   that adds them to the system's fonts and makes them the default font's face
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Makes the bundle from a checked module image, with the krandle-runtime at `runtimePath`.
bool makeBundle(const std::vector<uint8_t>& image, const std::string& runtimePath, const std::string& dir,
                std::string& error);
