// The compiler driver.
#include "compiler/compile.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "compiler/codegen.h"
#include "compiler/parser.h"
#include "tools/krandle/module_builder.h"

namespace basic {

namespace {

// Flags of the generated C in every build: wrapping integers, IEEE single precision floats with every
// operation rounded on its own (never fused), no unwind tables (nothing unwinds through compiled code),
// and no calls to library routines that the run-time does not provide.
const char* const kGccFlags[] = {"-O2",
                                 "-ffreestanding",
                                 "-fwrapv",
                                 "-ffp-contract=off",
                                 "-fno-stack-protector",
                                 "-fno-asynchronous-unwind-tables",
                                 "-fno-builtin",
                                 "-fno-strict-aliasing",
                                 "-fno-tree-loop-distribute-patterns",
                                 "-w"};
#if defined(__i386__)
// An i386 object for the module builder: no position independence; floats in SSE registers (the i386
// calling convention still returns them on the x87 stack).
const Linkage kLinkage = Linkage::Module;
const char* const kTargetFlags[] = {"-m32", "-fno-pic", "-msse2", "-mfpmath=sse", "-c", "-x", "c"};
const char kObjectName[] = "/game.o";
#else
// A native shared object that needs nothing from elsewhere: every run-time routine comes through its
// link table.
const Linkage kLinkage = Linkage::LinkTable;
const char* const kTargetFlags[] = {"-fPIC", "-shared", "-nostdlib", "-Wl,-z,defs", "-Wl,-z,noexecstack",
                                    "-x",    "c"};
const char kObjectName[] = "/game.so";
#endif

bool readAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// The C compiler of the generated code: the host's gcc, or in a cross build the one that targets the
// build's architecture (KRANDLE_GAME_CC), fixed when the tool is built.
#ifndef KR_GAME_CC
#define KR_GAME_CC "gcc"
#endif
constexpr const char* kGameCc = KR_GAME_CC;

// Runs the C compiler on `source`, writing `object`; its messages go to `log`. No shell is involved.
bool runGcc(const std::string& source, const std::string& object, const std::string& log) {
  std::vector<const char*> argv = {kGameCc};
  for (const char* flag : kGccFlags) argv.push_back(flag);
  for (const char* flag : kTargetFlags) argv.push_back(flag);
  argv.push_back(source.c_str());
  argv.push_back("-o");
  argv.push_back(object.c_str());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    execvp(kGameCc, const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A private directory for the C file and the object; removed with its contents at the end.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/krandle-compile-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (mkdtemp(buffer.data())) path_ = buffer.data();
  }
  ~TempDir() {
    for (const char* name : {"/game.c", kObjectName, "/gcc.log"}) unlink((path_ + name).c_str());
    if (!path_.empty()) rmdir(path_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

bool isBasicSource(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 3);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".bb";
}

bool compileFile(const std::string& path, const CompileOptions& options, std::vector<uint8_t>& out,
                 std::string& messages) {
  Sources sources;
  std::string error;
  bool again = false;
  int mainFile = sources.load(path, error, again);
  if (mainFile < 0) {
    messages = options.tool + ": " + error + "\n";
    return false;
  }
  Diagnostics diagnostics(sources);
  Program program = parse(sources, mainFile, diagnostics);
  CodegenOptions codegenOptions;
  codegenOptions.debug = options.debug;
  codegenOptions.lint = options.lint;
  codegenOptions.linkage = kLinkage;
  std::string c = generateC(program, sources, diagnostics, codegenOptions);
  messages = diagnostics.text();
  if (diagnostics.errors()) {
    messages += std::to_string(diagnostics.errors()) + (diagnostics.errors() == 1 ? " error\n" : " errors\n");
    return false;
  }
  if (!options.keepC.empty()) {
    std::ofstream keep(options.keepC, std::ios::binary);
    keep << c;
  }
  if (options.checkOnly) return true;
  TempDir temp;
  if (temp.path().empty()) {
    messages += options.tool + ": cannot create a temporary directory\n";
    return false;
  }
  std::string source = temp.path() + "/game.c", object = temp.path() + kObjectName,
              log = temp.path() + "/gcc.log";
  {
    std::ofstream file(source, std::ios::binary);
    file << c;
    if (!file) {
      messages += options.tool + ": cannot write " + source + "\n";
      return false;
    }
  }
  if (!runGcc(source, object, log)) {
    std::string gccLog;
    readAll(log, gccLog);
    messages += options.tool + ": internal error: the C compiler rejected the generated code\n" + gccLog;
    return false;
  }
  std::string objectBytes;
  if (!readAll(object, objectBytes)) {
    messages += options.tool + ": cannot read " + object + "\n";
    return false;
  }
  std::vector<uint8_t> bytes(objectBytes.begin(), objectBytes.end());
  if (kLinkage == Linkage::LinkTable) {
    out = std::move(bytes);
    return true;
  }
  std::vector<InputObject> objects(1);
  ModuleImage module;
  if (!loadObject(object, std::move(bytes), objects[0], error) ||
      !buildModule(objects, "main", module, error)) {
    messages += options.tool + ": internal error: " + error + "\n";
    return false;
  }
  out = serializeModuleImage(module);
  return true;
}

}  // namespace basic
