// Directory scans and path operations over POSIX.
#include "files/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "files/path_resolve.h"

namespace {

bool isDotName(std::string_view n) { return n == "." || n == ".."; }

bool listingLess(const FoundEntry& a, const FoundEntry& b) {
  bool da = isDotName(a.name), db = isDotName(b.name);
  // When only one of the two is "." or "..", that one sorts first: ".." comes before "a", but "a"
  // does not come before "..".
  if (da != db) return da;
  return nameLess(a.name, b.name);
}

FoundEntry entryFor(const std::string& path, std::string name) {
  FoundEntry e;
  e.name = std::move(name);
  struct stat64 st;
  // stat follows symbolic links; when it fails, as for a link whose target is gone, the entry
  // keeps its defaults: not a directory, size 0.
  if (stat64(path.c_str(), &st) == 0) {
    e.isDirectory = S_ISDIR(st.st_mode);
    e.size = static_cast<uint64_t>(st.st_size);
  }
  return e;
}

std::string lastComponent(const std::string& path) {
  // "a/b/c.txt" gives "c.txt"; a path with no slash is returned whole.
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Device and inode are compared, so two spellings or hard links of one file count as the same;
// false as soon as either path cannot be examined, such as a target that does not yet exist.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat64 sa, sb;
  return stat64(a.c_str(), &sa) == 0 && stat64(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Loops over partial writes; -1 when a write fails or writes nothing, 0 once all n bytes are out.
int writeAll(int fd, const char* p, ssize_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, static_cast<size_t>(n));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return -1;
    p += w;
    n -= w;
  }
  return 0;
}

// Copies the contents of one open file to another; false on any failure.
bool copyContents(int in, int out) {
  std::unique_ptr<char[]> buffer(new char[65536]);
  for (;;) {
    ssize_t r = ::read(in, buffer.get(), 65536);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    // A read of 0 is the end of the input, the only way the copy succeeds.
    if (r == 0) return true;
    if (writeAll(out, buffer.get(), r) != 0) return false;
  }
}

}  // namespace

std::vector<FoundEntry> findEntries(std::string_view pattern) {
  std::string path(pattern);
  // Backslashes count as separators, so "dir\\*.txt" splits into "dir/" and "*.txt".
  std::replace(path.begin(), path.end(), '\\', '/');
  std::vector<FoundEntry> found;
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A pattern ending in a slash has no name to search for and finds nothing.
  if (name.empty()) return found;
  if (!hasWildcard(name)) {
    std::string real = resolvePath(path);
    struct stat64 st;
    // lstat lets a dangling link still be reported; the name comes from the resolved path, so it
    // has the case found on disk.
    if (lstat64(real.c_str(), &st) == 0) found.push_back(entryFor(real, lastComponent(real)));
    return found;
  }
  // The directory part keeps its slash so that realDir + name makes a full path.
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string realDir = dir.empty() ? "" : resolvePath(dir);
  // With no directory part the current directory is scanned and the full paths stay relative.
  DIR* d = opendir(realDir.empty() ? "." : realDir.c_str());
  if (!d) return found;
  while (dirent64* e = readdir64(d)) {
    // readdir also reports "." and "..", so "*" matches them and listingLess puts them first.
    if (!wildcardMatch(name, e->d_name)) continue;
    std::string full = realDir.empty() ? std::string(e->d_name) : realDir + e->d_name;
    found.push_back(entryFor(full, e->d_name));
  }
  closedir(d);
  std::sort(found.begin(), found.end(), listingLess);
  return found;
}

std::string Directory::nextEntry() {
  // Frees the names at the end; since names_ is then empty and next_ is 0, every later call also
  // returns the empty text.
  if (next_ >= names_.size()) {
    names_.clear();
    names_.shrink_to_fit();
    next_ = 0;
    return {};
  }
  // Each name is moved out, so it can be handed out only once.
  return std::move(names_[next_++]);
}

FileSystem::~FileSystem() {
  dirs_.clear([](Directory* d) { delete d; });
}

Directory* FileSystem::openDir(std::string_view name) {
  std::vector<std::string> names = listDir(name);
  // A directory that is missing or cannot be read lists no names and gives no scan.
  if (names.empty()) return nullptr;
  Directory* d = new Directory(std::move(names));
  // The registry owns the scan: closeDir deletes only what remove confirms it held, so a second
  // close or a foreign pointer is ignored.
  dirs_.add(d);
  return d;
}

void FileSystem::closeDir(Directory* dir) {
  if (dirs_.remove(dir)) delete dir;
}

FileStream* PosixFileSystem::openFile(std::string_view path, FileStream::Mode mode) {
  return FileStream::open(resolvePath(path), mode);
}

std::vector<std::string> PosixFileSystem::listDir(std::string_view name) {
  std::string pattern(name);
  if (pattern.empty() || !isPathSeparator(pattern.back())) pattern += '/';
  pattern += '*';
  std::vector<FoundEntry> entries = findEntries(pattern);
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (FoundEntry& e : entries) names.push_back(std::move(e.name));
  return names;
}

std::string PosixFileSystem::currentDir() const {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) return {};
  std::string path(buffer);
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool PosixFileSystem::setCurrentDir(std::string_view path) { return chdir(resolvePath(path).c_str()) == 0; }

// The mode 0777 is narrowed by the process umask.
bool PosixFileSystem::createDir(std::string_view path) { return mkdir(resolvePath(path).c_str(), 0777) == 0; }

bool PosixFileSystem::deleteDir(std::string_view path) { return rmdir(resolvePath(path).c_str()) == 0; }

int PosixFileSystem::fileType(std::string_view path) const {
  struct stat64 st;
  if (path.empty() || stat64(resolvePath(path).c_str(), &st) != 0) return 0;
  // stat follows links; anything that exists and is not a directory, such as a FIFO, counts as a
  // file.
  return S_ISDIR(st.st_mode) ? 2 : 1;
}

int32_t PosixFileSystem::fileSize(std::string_view path) const {
  std::vector<FoundEntry> entries = findEntries(path);
  // With a wildcard pattern this is the first match in listing order, so a "." that matches makes
  // the result 0.
  if (entries.empty() || entries[0].isDirectory) return 0;
  // Only the low 32 bits survive, read as signed: a size of 3000000000 bytes comes back as
  // -1294967296.
  return static_cast<int32_t>(static_cast<uint32_t>(entries[0].size));
}

// The copy goes to a temporary file beside the target, which then replaces the target in one step:
// a copy that fails half way leaves the old target as it was, and copying a file onto itself keeps it.
bool PosixFileSystem::copyFile(std::string_view from, std::string_view to) {
  std::string source = resolvePath(from);
  std::string target = resolvePath(to);
  // O_NONBLOCK keeps a FIFO source from blocking the open; the S_ISREG check then refuses it.
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_LARGEFILE | O_NONBLOCK);
  if (in < 0) return false;
  struct stat64 st;
  if (fstat64(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  if (sameFile(source, target)) {
    ::close(in);
    return true;
  }
  // mkostemp rewrites the XXXXXX in temp to a unique name and creates the file there, in the
  // target's directory, so the rename never crosses file systems.
  std::string temp = target + ".krcopy-XXXXXX";
  int out = mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    ::close(in);
    return false;
  }
  // The copy takes the source's permission bits in place of the private ones mkostemp gives the
  // new file.
  bool ok = copyContents(in, out) && fchmod(out, st.st_mode & 07777) == 0;
  // A failing close counts as a failed copy, and in is closed on every path.
  ok = (::close(out) == 0) && ok;
  ::close(in);
  if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
  // On any failure the temporary file is removed and the target is left untouched.
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool PosixFileSystem::deleteFile(std::string_view path) {
  std::string real = resolvePath(path);
  struct stat64 st;
  // lstat makes a symbolic link itself the thing deleted, not its target; directories are refused.
  if (lstat64(real.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return unlink(real.c_str()) == 0;
}
