// Making and closing the FileSystem (placeholder until files are built).
#include "platform/platform_runtime.h"

FileSystem* PlatformRuntime::openFileSystem() { return nullptr; }
void PlatformRuntime::closeFileSystem(FileSystem*) {}
