// The FileSystem of a run: path operations on real files and the open directory scans it owns.
//
// Every path is a program path (see path_resolve.h). Failures of the operating system are results,
// never errors: false, 0 or an empty text.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// One directory scan: the names a search found, handed out one by one. Names carry no path.
class Directory {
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
  ~FileSystem();  // closes every scan still open
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  // A registered scan of the directory, or null when the search finds nothing.
  Directory* openDir(std::string_view name);
  void closeDir(Directory* dir);  // ignores anything it does not hold
  bool verifyDir(const Directory* dir) const { return dirs_.count(dir) != 0; }

  std::string currentDir() const;  // ends with '/', or empty on failure
  bool setCurrentDir(std::string_view path);
  bool createDir(std::string_view path);
  bool deleteDir(std::string_view path);
  int fileType(std::string_view path) const;  // 0 nothing, 1 file, 2 directory
  int32_t fileSize(std::string_view path) const;
  bool copyFile(std::string_view from, std::string_view to);
  bool deleteFile(std::string_view path);

 private:
  std::set<const Directory*> dirs_;
};
