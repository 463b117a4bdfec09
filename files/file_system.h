// The FileSystem of a run: path operations, opening files and the open directory scans it owns. Two
// backends: PosixFileSystem works on the real files; NullFileSystem is a file system in which nothing
// exists and nothing can be made (every operation fails as on a missing path).
//
// Every path is a program path (see path_resolve.h). Failures of the operating system are results,
// never errors: false, 0 or an empty text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_stream.h"
#include "runtime/handle_registry.h"

// One directory scan: the names a search found, handed out one by one. Names carry no path.
class Directory : public Handled {
 public:
  explicit Directory(std::vector<std::string> names) : names_(std::move(names)) {}
  // The next name, or the empty text once the scan is exhausted (and on every later call).
  std::string nextEntry();

 private:
  std::vector<std::string> names_;
  size_t next_ = 0;
};

// One entry found by a search.
struct FoundEntry {
  std::string name;
  bool isDirectory = false;
  uint64_t size = 0;
};

// The entries that a search pattern matches, in listing order: "." and ".." first, then by name
// without regard to case. Wildcards ('*', '?') are understood in the last component only.
std::vector<FoundEntry> findEntries(std::string_view pattern);

class FileSystem {
 public:
  FileSystem() = default;
  virtual ~FileSystem();  // closes every scan still open
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  // Opens a file by its program path; null when it cannot be opened or is not a regular file.
  virtual FileStream* openFile(std::string_view path, FileStream::Mode mode) = 0;
  // A registered scan of the directory, or null when the search finds nothing.
  Directory* openDir(std::string_view name);
  void closeDir(Directory* dir);  // ignores anything it does not hold (null too)
  // The open scan a handle names, or null.
  Directory* findDir(int32_t handle) const { return dirs_.find(handle); }

  virtual std::string currentDir() const = 0;  // ends with '/', or empty on failure
  virtual bool setCurrentDir(std::string_view path) = 0;
  virtual bool createDir(std::string_view path) = 0;
  virtual bool deleteDir(std::string_view path) = 0;
  virtual int fileType(std::string_view path) const = 0;  // 0 nothing, 1 file, 2 directory
  virtual int32_t fileSize(std::string_view path) const = 0;
  virtual bool copyFile(std::string_view from, std::string_view to) = 0;
  virtual bool deleteFile(std::string_view path) = 0;

 protected:
  // The names in the directory as a scan hands them out; empty when the search finds nothing.
  virtual std::vector<std::string> listDir(std::string_view name) = 0;

 private:
  HandleRegistry<Directory> dirs_;
};

// The real files, through POSIX.
class PosixFileSystem final : public FileSystem {
 public:
  FileStream* openFile(std::string_view path, FileStream::Mode mode) override;
  std::string currentDir() const override;
  bool setCurrentDir(std::string_view path) override;
  bool createDir(std::string_view path) override;
  bool deleteDir(std::string_view path) override;
  int fileType(std::string_view path) const override;
  int32_t fileSize(std::string_view path) const override;
  bool copyFile(std::string_view from, std::string_view to) override;
  bool deleteFile(std::string_view path) override;

 protected:
  std::vector<std::string> listDir(std::string_view name) override;
};

// No files at all: nothing opens, nothing is found, nothing can be made.
class NullFileSystem final : public FileSystem {
 public:
  FileStream* openFile(std::string_view, FileStream::Mode) override { return nullptr; }
  std::string currentDir() const override { return {}; }
  bool setCurrentDir(std::string_view) override { return false; }
  bool createDir(std::string_view) override { return false; }
  bool deleteDir(std::string_view) override { return false; }
  int fileType(std::string_view) const override { return 0; }
  int32_t fileSize(std::string_view) const override { return 0; }
  bool copyFile(std::string_view, std::string_view) override { return false; }
  bool deleteFile(std::string_view) override { return false; }

 protected:
  std::vector<std::string> listDir(std::string_view) override { return {}; }
};
