// Making and closing the run's one FileSystem.
#include "platform/file_system.h"
#include "platform/platform_runtime.h"

FileSystem* PlatformRuntime::openFileSystem() {
  if (fileSystem) return nullptr;
  fileSystem = new FileSystem();
  return fileSystem;
}

void PlatformRuntime::closeFileSystem(FileSystem* f) {
  if (!f || f != fileSystem) return;
  delete fileSystem;
  fileSystem = nullptr;
}
