// Cheap checks that a sound file is whole before it is decoded: a WAV or AIFF whose sound chunk runs past
// the end of the file, or an Ogg stream without its last page, is cut short.
#pragma once
#include <string>

bool fileLooksWhole(const std::string& path);
