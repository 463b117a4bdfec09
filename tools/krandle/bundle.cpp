// Making a game bundle (see bundle.h).
#include "tools/krandle/bundle.h"

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <set>

#include "gfx/font_raster.h"
#include "host/attached_module.h"
#include "host/module_image.h"
#include "host/native_program.h"
#include "movie/movie_decoder.h"
#include "tools/krandle/commands.h"
#include "tools/krandle/elf_dynamic.h"

extern char** environ;

namespace {

// Where Debian keeps the libraries of the build's architecture (multiarch first), and the loader's name.
#if defined(__i386__)
const char* const kLibraryDirs[] = {
    "/lib/i386-linux-gnu", "/usr/lib/i386-linux-gnu", "/lib32", "/usr/lib32", "/lib", "/usr/lib"};
const char kDefaultLoader[] = "ld-linux.so.2";
const char kArchitecture[] = "i386";
#elif defined(__x86_64__)
const char* const kLibraryDirs[] = {
    "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64", "/lib", "/usr/lib"};
const char kDefaultLoader[] = "ld-linux-x86-64.so.2";
const char kArchitecture[] = "x86-64";
#elif defined(__aarch64__)
const char* const kLibraryDirs[] = {
    "/lib/aarch64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/lib64", "/usr/lib64", "/lib", "/usr/lib"};
const char kDefaultLoader[] = "ld-linux-aarch64.so.1";
const char kArchitecture[] = "arm64";
#else
#error "bundle: unknown machine"
#endif
// Loaded by name at run time rather than linked: SDL opens libudev to find joysticks. Bundled when
// present. (GL drivers are left out on purpose: they belong to the player's graphics hardware, and SDL
// draws in software without them.)
const char* const kLoadedByName[] = {"libudev.so.1"};
// The link name of OpenMovie: the one command that makes movies, so a program that never calls it needs
// no FFmpeg.
const char kOpenMovie[] = "_fopenmovie";
// The face the display's default font asks for.
const char kDefaultFace[] = "courier";

bool fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool makeDirectory(const std::string& path, std::string& error) {
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
  return fail(error, path + ": cannot create: " + std::strerror(errno));
}

// Runs a program (never through a shell) and returns its standard output; false when it fails.
bool runProgram(const std::vector<std::string>& argv, std::string& output) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) output.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  if (spawned != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether the file is an ELF file of the build's own architecture.
bool isOwnArchitectureElf(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  ElfDynamicInfo info;
  return readFile(path, bytes, error) && readElfDynamic(bytes, info, error);
}

// The file of the build's architecture that the loader would find for a library name (an absolute name is
// taken as it is): in the search path of the library that needs it (whose directory replaces $ORIGIN), then
// the system's.
std::string findLibrary(const std::string& name, const std::vector<std::string>& searchPath = {},
                        const std::string& origin = {}) {
  if (!name.empty() && name[0] == '/') return isOwnArchitectureElf(name) ? name : std::string();
  std::vector<std::string> dirs;
  for (std::string dir : searchPath) {
    for (size_t at; (at = dir.find("$ORIGIN")) != std::string::npos;) dir.replace(at, 7, origin);
    dirs.push_back(dir);
  }
  dirs.insert(dirs.end(), std::begin(kLibraryDirs), std::end(kLibraryDirs));
  for (const std::string& dir : dirs) {
    std::string path = dir + "/" + name;
    if (access(path.c_str(), R_OK) == 0 && isOwnArchitectureElf(path)) return path;
  }
  return {};
}

bool copyFile(const std::string& from, const std::string& to, unsigned mode, std::string& error) {
  std::vector<uint8_t> bytes;
  return readFile(from, bytes, error) && writeFile(to, bytes, mode, error);
}

// Whether the program calls OpenMovie: a module image relocates a call to its link name; a native
// program lists the name in its link table (a list of NUL-ended names, so the name between two NULs is
// there; a string constant of the same text would only bring FFmpeg in needlessly).
bool programOpensMovies(const std::vector<uint8_t>& image) {
  if (isNativeProgram(image.data(), image.size())) {
    const std::string name = std::string(1, '\0') + kOpenMovie + std::string(1, '\0');
    return std::search(image.begin(), image.end(), name.begin(), name.end()) != image.end();
  }
  ModuleImage parsed;
  if (!parseModuleImage(image.data(), image.size(), parsed)) return false;
  for (const auto* entries : {&parsed.relative, &parsed.absolute})
    for (const ImageEntry& entry : *entries)
      if (entry.name == kOpenMovie) return true;
  return false;
}

// Copies every library the executable needs (and the files in `extra`, loaded by it at run time), and
// what those need in turn, into `libDir`; the loader is stored under its file name there.
bool bundleLibraries(const std::vector<uint8_t>& executable, const std::vector<std::string>& extra,
                     const std::string& libDir, std::string& error) {
  ElfDynamicInfo info;
  if (!readElfDynamic(executable, info, error)) return fail(error, "krandle-runtime: " + error);
  // Each pending name with the search path of the file that needs it, and that file's directory.
  struct Need {
    std::string name, origin;
    std::vector<std::string> searchPath;
  };
  std::deque<Need> pending;
  for (const std::string& name : info.needed) pending.push_back({name, {}, {}});
  if (!info.interpreter.empty()) pending.push_back({info.interpreter, {}, {}});
  for (const char* name : kLoadedByName)
    if (!findLibrary(name).empty()) pending.push_back({name, {}, {}});
  for (const std::string& path : extra) pending.push_back({path, {}, {}});
  std::set<std::string> done;
  while (!pending.empty()) {
    Need need = pending.front();
    pending.pop_front();
    const std::string& name = need.name;
    if (!done.insert(baseName(name)).second) continue;
    std::string path = findLibrary(name, need.searchPath, need.origin);
    if (path.empty())
      return fail(error, std::string("cannot find the ") + kArchitecture + " library " + name);
    std::vector<uint8_t> bytes;
    ElfDynamicInfo needs;
    if (!readFile(path, bytes, error) || !readElfDynamic(bytes, needs, error))
      return fail(error, path + ": " + error);
    for (const std::string& next : needs.needed)
      pending.push_back({next, path.substr(0, path.find_last_of('/')), needs.searchPath});
    if (!writeFile(libDir + "/" + baseName(name), bytes, 0755, error)) return false;
  }
  return true;
}

std::vector<std::string> listDirectory(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    // readdir64: an i386 process's readdir stops early at an inode number beyond 32 bits.
    while (const dirent64* entry = readdir64(d))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Strips the bundled libraries of their symbol tables and debug sections (a library's exported names
// stay in its dynamic table). The loader is left whole: some systems' debuggers need its symbols.
bool stripLibraries(const std::string& libDir, const std::string& loader, std::string& error) {
  std::vector<std::string> argv = {"strip", "--strip-unneeded"};
  for (const std::string& name : listDirectory(libDir))
    if (name != loader) argv.push_back(libDir + "/" + name);
  std::string ignored;
  if (argv.size() > 2 && !runProgram(argv, ignored)) return fail(error, "cannot strip the bundled libraries");
  return true;
}

// The licence of the Debian package that installed `file`, copied beside the fonts when it can be found.
void copyLicence(const std::string& file, const std::string& fontDir) {
  std::string owner, error;
  if (!runProgram({"dpkg-query", "-S", file}, owner)) return;
  std::string package = owner.substr(0, owner.find_first_of(":,"));
  copyFile("/usr/share/doc/" + package + "/copyright", fontDir + "/" + package + ".copyright", 0644, error);
}

bool bundleFonts(const std::string& fontDir, std::string& error) {
  std::string family;
  const bool styles[][2] = {{false, false}, {true, false}, {false, true}, {true, true}};  // bold, italic
  for (const auto& style : styles) {
    FontFaceMatch face;
    if (!matchFontFace(kDefaultFace, style[0], style[1], face))
      return fail(error, std::string("fontconfig finds no face for the default font (") + kDefaultFace + ")");
    if (family.empty()) family = face.family;
    const std::string& file = face.file;
    if (!copyFile(file, fontDir + "/" + baseName(file), 0644, error)) return false;
    copyLicence(file, fontDir);
  }
  // The system's own configuration first (fonts and rules), then the bundled faces, preferred for the
  // default font's name.
  std::string conf =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
      "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
      "  <dir prefix=\"relative\">.</dir>\n"
      "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
      "  <alias binding=\"strong\">\n    <family>" +
      std::string(kDefaultFace) + "</family>\n    <prefer><family>" + family +
      "</family></prefer>\n  </alias>\n</fontconfig>\n";
  return writeFile(fontDir + "/fonts.conf", std::vector<uint8_t>(conf.begin(), conf.end()), 0644, error);
}

bool writeLauncher(const std::string& dir, const std::string& name, const std::string& loader,
                   std::string& error) {
  std::string script =
      "#!/bin/sh\n"
      "# Starts " +
      name +
      " through the loader and libraries in this folder, with this folder as\n"
      "# the current directory (where the game finds its own files).\n"
      "here=$(dirname \"$(readlink -f \"$0\")\")\n"
      "cd \"$here\" || exit 1\n"
      "export FONTCONFIG_FILE=\"$here/fonts/fonts.conf\"\n"
      "exec \"$here/lib/" +
      loader + "\" --library-path \"$here/lib\" \"$here/" + name + ".bin\" \"$@\"\n";
  return writeFile(dir + "/" + name, std::vector<uint8_t>(script.begin(), script.end()), 0755, error);
}

}  // namespace

bool makeBundle(const std::vector<uint8_t>& image, const std::string& runtimePath, const std::string& dir,
                std::string& error) {
  std::string folder = dir;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string name = baseName(folder);
  if (name.empty() || name == "." || name == "..") return fail(error, "name the bundle's folder: -o DIR");
  if (!makeDirectory(folder, error) || !makeDirectory(folder + "/lib", error) ||
      !makeDirectory(folder + "/fonts", error))
    return false;

  // Strip a copy of the run-time first: strip rewrites the file and would drop an attached module.
  std::string stripped = folder + "/" + name + ".bin", ignored;
  std::vector<uint8_t> game;
  if (!runProgram({"strip", "--strip-all", "-o", stripped, runtimePath}, ignored))
    return fail(error, "cannot strip " + runtimePath + " (is binutils' strip installed?)");
  if (!readFile(stripped, game, error)) return false;
  // FFmpeg's decoder module, which the run-time loads at the first movie, and FFmpeg's libraries: only
  // for a program that opens movies.
  std::vector<std::string> extra;
  if (programOpensMovies(image)) {
    std::string reason, module = ffmpegModulePath(reason);
    if (module.empty())
      return fail(error, "the program plays movies, but FFmpeg's module cannot be loaded: " + reason);
    extra.push_back(module);
  }
  if (!bundleLibraries(game, extra, folder + "/lib", error)) return false;
  // The run-time's own search path names folders of the machine it was built on (the build's lib/): in
  // a bundle the launcher's library path alone must count, so it is emptied.
  ElfDynamicInfo paths;
  if (!readElfDynamic(game, paths, error)) return fail(error, stripped + ": " + error);
  for (uint64_t at : paths.searchPathText)
    for (size_t i = static_cast<size_t>(at); i < game.size() && game[i] != 0; ++i) game[i] = 0;
  attachModule(game, image);
  if (!writeFile(stripped, game, 0755, error)) return false;

  ElfDynamicInfo info;
  readElfDynamic(game, info, error);
  std::string loader = baseName(info.interpreter.empty() ? kDefaultLoader : info.interpreter);
  return stripLibraries(folder + "/lib", loader, error) && bundleFonts(folder + "/fonts", error) &&
         writeLauncher(folder, name, loader, error);
}
