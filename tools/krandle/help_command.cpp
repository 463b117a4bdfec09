// krandle help [NAME]: the command reference on the terminal. NAME is a command (any case) or a topic
// (language, keys, colours, paths); without one, a short index. An unknown name lists the nearest names.
#include <algorithm>
#include <cstdio>

#include "compiler/name_hints.h"
#include "tools/krandle/commands.h"
#include "tools/krandle/reference_index.h"
#include "tools/krandle/reference_text.h"

namespace {

// Edit distance between two names, case ignored, a swap of two neighbouring letters counting as one
// edit ("Txet" is one from "Text").
size_t distance(std::string_view a, std::string_view b) {
  return basic::editDistance(lowerCase(a), lowerCase(b));
}

// The names nearest to an unknown one: those that start with it, then the closest few by edit distance.
std::vector<std::string_view> nearestNames(std::string_view wanted) {
  std::vector<std::string_view> names;
  for (const ReferenceEntry& e : referenceEntries()) names.push_back(e.name);
  for (std::string_view t : referenceTopicNames()) names.push_back(t);
  std::string prefix = lowerCase(wanted);
  std::vector<std::pair<size_t, std::string_view>> ranked;
  for (std::string_view n : names) {
    bool starts = lowerCase(n).rfind(prefix, 0) == 0;
    ranked.emplace_back(starts ? 0 : distance(wanted, n), n);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t limit = std::max<size_t>(2, wanted.size() / 3);
  std::vector<std::string_view> out;
  for (auto& [d, n] : ranked)
    if (d <= limit && out.size() < 5) out.push_back(n);
  return out;
}

void printIndex() {
  std::puts("krandle help NAME shows a command's entry (any case); krandle help TOPIC a page.");
  std::string topics = "Topics:";
  for (std::string_view t : referenceTopicNames()) topics += " " + std::string(t);
  std::puts(topics.c_str());
  std::string_view module;
  std::string line;
  for (const ReferenceEntry& e : referenceEntries()) {
    if (e.module != module) {
      if (!line.empty()) std::puts(line.c_str());
      module = e.module;
      std::printf("\n%.*s:\n", static_cast<int>(module.size()), module.data());
      line = " ";
    }
    if (line.size() + e.name.size() + 1 > 100) {
      std::puts(line.c_str());
      line = " ";
    }
    line += " " + std::string(e.name);
  }
  if (!line.empty()) std::puts(line.c_str());
}

}  // namespace

int helpCommand(const Args& args) {
  if (args.size() > 1) {
    std::fputs("usage: krandle help [COMMAND|TOPIC]\n", stderr);
    return 2;
  }
  if (args.empty()) {
    printIndex();
    return 0;
  }
  const std::string& name = args[0];
  if (const ReferenceEntry* e = findReferenceEntry(name)) {
    std::fwrite(e->markdown.data(), 1, e->markdown.size(), stdout);
    return 0;
  }
  std::string topic = referenceTopic(lowerCase(name));
  if (!topic.empty()) {
    std::fputs(topic.c_str(), stdout);
    return 0;
  }
  std::string message = "krandle help: no command or topic named " + name;
  std::vector<std::string_view> near = nearestNames(name);
  for (size_t i = 0; i < near.size(); ++i) message += (i ? ", " : "; nearest: ") + std::string(near[i]);
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}
