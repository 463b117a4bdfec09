// The reference index: joins the registry's declarations, module by module, with the entries written in
// each module's reference.md. Every registered command gets an entry, a missing text included, so that
// callers always have the declaration; referenceProblems() reports what the texts lack.
#include "tools/krandle/reference_index.h"

#include <cctype>
#include <deque>
#include <map>
#include <set>

#include "runtime/modules.h"
#include "tools/krandle/reference_declaration.h"
#include "tools/krandle/reference_sources.h"
#include "tools/krandle/reference_text.h"

namespace {

struct ModuleRegistration {
  std::string_view name;
  void (*registerFn)(RegisterFn);
};

// The command modules in registration order; the names are their folders under commands/.
const ModuleRegistration kModules[] = {
    {"system", system_register},         {"basic", basic_register},   {"math", math_register},
    {"string", string_register},         {"stream", stream_register}, {"sockets", sockets_register},
    {"filesystem", filesystem_register}, {"bank", bank_register},     {"graphics", graphics_register},
    {"input", input_register},           {"audio", audio_register},   {"multiplay", multiplay_register},
};

std::vector<const char*>* collecting = nullptr;
void collect(const char* declaration, uintptr_t) { collecting->push_back(declaration); }

// The commands a module registers, helper routines and data symbols left out.
std::vector<const char*> commandsOf(const ModuleRegistration& module) {
  std::vector<const char*> all;
  collecting = &all;
  module.registerFn(collect);
  collecting = nullptr;
  std::vector<const char*> commands;
  for (const char* d : all)
    if (d[0] != '_') commands.push_back(d);
  return commands;
}

std::string_view moduleText(std::string_view module) {
  for (size_t i = 0; i < kReferenceModuleCount; ++i)
    if (kReferenceModules[i].name == module) return kReferenceModules[i].text;
  return {};
}

struct Index {
  std::deque<std::string> text;  // owns what the entries' views show; a deque never moves its elements
  std::vector<ReferenceEntry> entries;
  std::map<std::string, size_t> byName;  // lower-case name to entry
  std::vector<std::string> problems;

  std::string_view keep(std::string s) { return text.emplace_back(std::move(s)); }
};

Index build() {
  Index index;
  std::set<std::string> names;
  std::vector<std::pair<std::string, ReferenceSection>> written;  // "module/name" and its section
  for (const ModuleRegistration& module : kModules) {
    std::string file = "commands/" + std::string(module.name) + "/reference.md";
    std::map<std::string, ReferenceSection> sections;
    for (ReferenceSection& s : referenceSections(moduleText(module.name))) {
      std::string key = lowerCase(s.name);
      if (sections.count(key)) index.problems.push_back(file + ": " + s.name + " has two entries");
      sections[key] = std::move(s);
    }
    for (const char* declaration : commandsOf(module)) {
      std::string name(declarationName(declaration));
      std::string key = lowerCase(name);
      ReferenceEntry e;
      e.name = index.keep(name);
      e.module = module.name;
      e.declaration = index.keep(readableDeclaration(declaration));
      auto it = sections.find(key);
      if (it == sections.end()) {
        index.problems.push_back(file + ": " + name + " has no entry");
        e.markdown = index.keep(entryMarkdown(name, e.declaration, ""));
      } else {
        e.summary = index.keep(firstSentence(it->second.body));
        e.markdown = index.keep(entryMarkdown(name, e.declaration, it->second.body));
        written.emplace_back(file, std::move(it->second));
        sections.erase(it);
      }
      names.insert(key);
      index.byName[key] = index.entries.size();
      index.entries.push_back(e);
    }
    for (auto& [key, s] : sections)
      index.problems.push_back(file + ": " + s.name + " names no command of the " + std::string(module.name) +
                               " module");
  }
  for (size_t i = 0; i < kReferenceTopicCount; ++i) names.insert(std::string(kReferenceTopics[i].name));
  names.insert("keys");
  for (auto& [file, s] : written)
    for (const std::string& fault : sectionFaults(s, names))
      index.problems.push_back(file + ": " + s.name + ": " + fault);
  return index;
}

const Index& theIndex() {
  static const Index index = build();
  return index;
}

}  // namespace

const ReferenceEntry* findReferenceEntry(std::string_view name) {
  const Index& index = theIndex();
  auto it = index.byName.find(lowerCase(name));
  return it == index.byName.end() ? nullptr : &index.entries[it->second];
}

std::span<const ReferenceEntry> referenceEntries() { return theIndex().entries; }

std::vector<std::string> referenceProblems() { return theIndex().problems; }
