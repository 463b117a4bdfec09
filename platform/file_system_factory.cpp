// Handing out the run's one FileSystem: the backend chosen when the run started.
#include "files/file_system.h"
#include "platform/platform_runtime.h"

FileSystem* PlatformRuntime::openFileSystem() {
  if (fileSystem) return nullptr;
  fileSystem = backends.files;
  return fileSystem;
}

void PlatformRuntime::closeFileSystem(FileSystem* f) {
  if (!f || f != fileSystem) return;
  fileSystem = nullptr;
}
