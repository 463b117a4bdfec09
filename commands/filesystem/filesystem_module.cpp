// The filesystem module: file streams, positions, directory scans and path operations.
#include <set>

#include "core/strings.h"
#include "files/file_stream.h"
#include "files/file_system.h"
#include "files/path_resolve.h"
#include "platform/platform_runtime.h"
#include "runtime/kr_error.h"
#include "runtime/modules.h"
#include "runtime/stream.h"

namespace {

FileSystem* fileSystem = nullptr;
// The files the program opened; their handles are stream handles.
std::set<FileStream*> openFiles;

// Every live file stream is one of openFiles: the program's files are the only ones made.
FileStream* fileArg(int32_t handle) {
  FileStream* f = dynamic_cast<FileStream*>(findStream(handle));
  if (!f) raiseError("File does not exist");
  return f;
}

Directory* dirArg(int32_t handle) {
  Directory* d = fileSystem->findDir(handle);
  if (!d) raiseError("Directory does not exist");
  return d;
}

// Path texts with an embedded NUL name nothing real; they fail like a missing path.
bool usable(const StrArg& path) { return path.view().find('\0') == std::string_view::npos; }

int32_t openFile(StringObject* filename, FileStream::Mode mode) {
  StrArg name(filename);
  if (name.view().empty() || !usable(name)) return 0;
  FileStream* f = fileSystem->openFile(name.view(), mode);
  if (!f) return 0;
  openFiles.insert(f);
  return f->handleId;
}

int32_t openFileCommand(StringObject* filename) { return openFile(filename, FileStream::Mode::Update); }
int32_t readFile(StringObject* filename) { return openFile(filename, FileStream::Mode::Read); }
int32_t writeFile(StringObject* filename) { return openFile(filename, FileStream::Mode::Write); }

// A handle that is no longer open (a second CloseFile) is ignored outside debug mode.
void closeFile(int32_t handle) {
  FileStream* f = dynamic_cast<FileStream*>(findStream(handle));
  if (f && openFiles.erase(f))
    delete f;
  else if (debugMode)
    raiseError("File does not exist");
}

int32_t filePos(int32_t handle) { return static_cast<int32_t>(fileArg(handle)->position()); }
int32_t seekFile(int32_t handle, int32_t pos) { return static_cast<int32_t>(fileArg(handle)->seek(pos)); }

int32_t readDir(StringObject* dirname) {
  StrArg name(dirname);
  return usable(name) ? handleOf(fileSystem->openDir(name.view())) : 0;
}

// A handle that names no open directory is ignored.
void closeDir(int32_t handle) { fileSystem->closeDir(fileSystem->findDir(handle)); }

StringObject* nextFile(int32_t handle) { return newString(dirArg(handle)->nextEntry()); }

StringObject* currentDir() { return newString(fileSystem->currentDir()); }

void changeDir(StringObject* dir) {
  StrArg path(dir);
  if (usable(path)) fileSystem->setCurrentDir(path.view());
}

void createDir(StringObject* dir) {
  StrArg path(dir);
  if (usable(path)) fileSystem->createDir(path.view());
}

void deleteDir(StringObject* dir) {
  StrArg path(dir);
  if (usable(path)) fileSystem->deleteDir(path.view());
}

int32_t fileSize(StringObject* file) {
  StrArg path(file);
  return usable(path) ? fileSystem->fileSize(path.view()) : 0;
}

int32_t fileType(StringObject* file) {
  StrArg path(file);
  return usable(path) ? fileSystem->fileType(path.view()) : 0;
}

void copyFile(StringObject* file, StringObject* to) {
  StrArg from(file), target(to);
  if (usable(from) && usable(target)) fileSystem->copyFile(from.view(), target.view());
}

void deleteFile(StringObject* file) {
  StrArg path(file);
  if (usable(path)) fileSystem->deleteFile(path.view());
}

}  // namespace

void filesystem_register(RegisterFn fn) {
  KR_REG(fn, "%OpenFile$filename", openFileCommand);
  KR_REG(fn, "%ReadFile$filename", readFile);
  KR_REG(fn, "%WriteFile$filename", writeFile);
  KR_REG(fn, "CloseFile%file_stream", closeFile);
  KR_REG(fn, "%FilePos%file_stream", filePos);
  KR_REG(fn, "%SeekFile%file_stream%pos", seekFile);
  KR_REG(fn, "%ReadDir$dirname", readDir);
  KR_REG(fn, "CloseDir%dir", closeDir);
  KR_REG(fn, "$NextFile%dir", nextFile);
  KR_REG(fn, "$CurrentDir", currentDir);
  KR_REG(fn, "ChangeDir$dir", changeDir);
  KR_REG(fn, "CreateDir$dir", createDir);
  KR_REG(fn, "DeleteDir$dir", deleteDir);
  KR_REG(fn, "%FileSize$file", fileSize);
  KR_REG(fn, "%FileType$file", fileType);
  KR_REG(fn, "CopyFile$file$to", copyFile);
  KR_REG(fn, "DeleteFile$file", deleteFile);
}

bool filesystem_create() {
  fileSystem = currentPlatform->openFileSystem();
  return fileSystem != nullptr;
}

// Closing every file the program left open writes out what it still buffered.
void filesystem_destroy() {
  for (FileStream* f : openFiles) delete f;
  openFiles.clear();
  currentPlatform->closeFileSystem(fileSystem);
  fileSystem = nullptr;
}
