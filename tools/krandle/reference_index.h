// The command reference: one entry per registered command, written beside each command module
// (commands/<module>/reference.md) and embedded into the tool at build time. `krandle help`, the
// generated docs/reference/ pages and the language server read it through this interface.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ReferenceEntry {
  std::string_view name;         // the command's name as registered ("KeyDown")
  std::string_view module;       // the command module that registers it ("input")
  std::string_view declaration;  // as a person reads it: "Text x, y, text$ [, centre_x = 0, centre_y = 0]"
  std::string_view summary;      // the first sentence of the entry, empty where the entry is missing
  std::string_view markdown;     // the whole entry: heading, declaration, text, example, related commands
};

// The entry of a command, the name matched without regard to case; null for no registered command.
const ReferenceEntry* findReferenceEntry(std::string_view name);

// Every registered command in registration order (modules in their fixed order).
std::span<const ReferenceEntry> referenceEntries();

// What is wrong with the written entries: a registered command without an entry, an entry that names no
// command of its module, an entry without a summary or an example, a related command that does not exist.
// Empty when the reference is complete.
std::vector<std::string> referenceProblems();

// A topic page beside the entries ("keys", "colours", "paths"): its Markdown, or empty for no such topic.
std::string referenceTopic(std::string_view name);

// The names of the topic pages, in the order the index lists them.
std::span<const std::string_view> referenceTopicNames();
