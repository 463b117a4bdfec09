// Cheap checks that a sound file is whole before it is decoded: a container that announces more bytes
// than the file holds, or an Ogg stream without its last page, is cut short.
#pragma once
#include <string>

bool fileLooksWhole(const std::string& path);
