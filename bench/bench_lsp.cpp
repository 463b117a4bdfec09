// The language server's work for one keystroke in a 5 000-line program: the edit applied, the program
// analysed again (front end with name resolution, diagnostics, the index of names) and a completion
// answered, against a plain parse of the same text (the least any analysis must do).
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "best_times.h"
#include "compiler/parser.h"
#include "generated_program.h"
#include "tools/krandle/lsp_features.h"
#include "tools/krandle/program_index.h"

namespace {

double cpuMilliseconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

int main() {
  std::string text = generateProgram(5000);
  // No file is needed: the editor's text stands in for it.
  const std::string path = "/tmp/krandle-bench-lsp-unsaved/game.bb";
  const std::string canonical = lsp::canonicalPath(path);
  const int line = 2500;
  const size_t at = lsp::offsetOf(text, line, 2, lsp::Encoding::Utf16);
  bool inserted = false;
  size_t items = 0, diagnostics = 0;

  auto change = [&] {
    // Type a character, or take it back: the text alternates between two states, both valid.
    if (inserted)
      text.erase(at, 1);
    else
      text.insert(at, " ");
    inserted = !inserted;
    auto index = lsp::ProgramIndex::build(path, {{canonical, text}});
    diagnostics += index->diagnostics().size();
    lsp::Cursor cursor{*index,
                       index->fileOf(canonical),
                       text,
                       line,
                       4,
                       lsp::Encoding::Utf16,
                       [](int) { return std::string(); }};
    items += lsp::completion(cursor)["items"].size();
  };
  auto parse = [&] {
    basic::Sources sources;
    basic::Diagnostics diag(sources);
    int file = sources.add(path, text);
    basic::Program program = basic::parse(sources, file, diag);
    diagnostics += program.functions.size() == 0;
  };
  auto best = bestTimes<std::milli, 2>(5, 2, {change, parse});
  // The same work in processor time: on a machine that other work keeps busy the clock also counts the
  // time the process waited for a processor; this is the answer's time on an idle one.
  double cpuBest = 1e30;
  for (int round = 0; round < 5; ++round) {
    double start = cpuMilliseconds();
    change();
    cpuBest = std::min(cpuBest, cpuMilliseconds() - start);
  }
  std::printf("one keystroke in 5 000 lines (edit, analysis, index, completion of %zu items): %.1f ms\n",
              items / 15, best[0]);
  std::printf("the same in processor time: %.1f ms\n", cpuBest);
  std::printf("plain parse of the same text: %.1f ms\n", best[1]);
  std::printf("ratio: %.2f x a plain parse%s\n", best[0] / best[1],
              diagnostics ? " (diagnostics seen!)" : "");
  return 0;
}
