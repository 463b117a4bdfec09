// How `krandle run` and a bound game meet a module they cannot link: a name found nowhere ends the
// process with code 1 after "Can't find symbol: ", a missing or malformed image with code 255 after
// "Unable to run Krandle Basic module". Neither ever runs the code.
#include <gtest/gtest.h>

#include "host/attached_module.h"
#include "host/module_image.h"
#include "toolchain_support.h"

namespace {

using namespace toolchain_test;

std::vector<uint8_t> image(size_t n, std::vector<ImageEntry> symbols, std::vector<ImageEntry> relative = {}) {
  ModuleImage m;
  m.code.assign(n, 0xc3);
  m.symbols = std::move(symbols);
  m.relative = std::move(relative);
  return serializeModuleImage(m);
}

struct Case {
  const char* what;
  std::vector<uint8_t> bytes;
  int status;
  const char* message;
};

TEST(LinkFailures, RunAndBoundGameAgree) {
  const char* unable = "Unable to run Krandle Basic module";
  std::vector<uint8_t> countPastEnd = image(8, {});
  countPastEnd[12] = 50;  // 50 symbols announced, none there
  std::vector<Case> cases = {
      {"unknown name", image(8, {}, {{"_fnosuchcommand", 1}}), 1, "Can't find symbol: _fnosuchcommand"},
      {"short image", {8, 0, 0}, 255, unable},
      {"code past the end", {200, 0, 0, 0, 0xc3}, 255, unable},
      {"count past the end", countPastEnd, 255, unable},
      {"symbol at N", image(8, {{"_x", 8}}), 255, unable},
      {"site outside the code", image(8, {}, {{"_fend", 6}}), 255, unable},
      {"empty file", {}, 255, unable},
  };
  TempDir temp;
  const std::string& dir = temp.path;
  std::vector<uint8_t> runtime = readBytes(tool("krandle-runtime"));
  ASSERT_FALSE(runtime.empty());
  for (const Case& c : cases) {
    writeBytes(dir + "/m.kmod", c.bytes);
    ProcessResult run = runProcess({tool("krandle"), "run", dir + "/m.kmod"}, dir);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << "\n" << run.err;
    EXPECT_EQ(run.err.find("Program has ended"), std::string::npos) << c.what;

    std::vector<uint8_t> game = runtime;
    attachModule(game, c.bytes);
    writeBytes(dir + "/game", game);
    chmod((dir + "/game").c_str(), 0755);
    ProcessResult bound = runProcess({dir + "/game"}, dir);
    EXPECT_EQ(bound.status, c.status) << c.what << " (bound)\n" << bound.err;
    EXPECT_NE(bound.err.find(c.message), std::string::npos) << c.what << " (bound)\n" << bound.err;
  }
  // No module at all: a file that is not there, and the bare run-time with nothing attached.
  ProcessResult missing = runProcess({tool("krandle"), "run", dir + "/nothing.kmod"}, dir);
  EXPECT_EQ(missing.status, 255);
  EXPECT_NE(missing.err.find(unable), std::string::npos);
  ProcessResult bare = runProcess({tool("krandle-runtime")}, dir);
  EXPECT_EQ(bare.status, 255);
  EXPECT_NE(bare.err.find(unable), std::string::npos);
}

// A game whose path holds a space: its name is quoted on the rebuilt command line, so the argument
// string starts after the closing quote; an argument holding a space keeps its quotes too. The text
// travels in a run-time error, which ends a bound game with code 1. SystemProperty("appdir") is the
// game's own directory.
TEST(BoundGame, PathWithASpace) {
  TempDir temp("/tmp/krandle tc XXXXXX");
  const std::string& dir = temp.path;
  std::string kmod = std::string(KR_TEST_BINARY_DIR) + "/modules/spine.bound_command_line.kmod";
  ProcessResult bind = runProcess({tool("krandle"), "bind", kmod, "-o", dir + "/my game"}, dir);
  ASSERT_EQ(bind.status, 0) << bind.err;
  ProcessResult r = runProcess({dir + "/my game", "-level", "3", "two words"}, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Error!: [-level 3 \"two words\"] in " + dir + "/"), std::string::npos) << r.err;
}

}  // namespace
