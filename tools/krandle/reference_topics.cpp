// The topic pages beside the command entries: the language page, the key table (its code list generated
// from the run-time's own key table), the colour and mask rules, the file and path rules.
#include <string>

#include "platform/sdl/key_names.h"
#include "tools/krandle/reference_index.h"
#include "tools/krandle/reference_sources.h"

namespace {

const std::string_view kTopicNames[] = {"language", "keys", "colours", "paths"};

std::string_view writtenTopic(std::string_view name) {
  for (size_t i = 0; i < kReferenceTopicCount; ++i)
    if (kReferenceTopics[i].name == name) return kReferenceTopics[i].text;
  return {};
}

// Every key code that a key gives, with the key's name.
std::string keyCodeTable() {
  std::string out = "| Code | Key |\n|---:|---|\n";
  for (int code = 1; code < 256; ++code)
    if (const char* name = keyCodeName(code)) {
      std::string escaped;
      for (const char* c = name; *c; ++c) {
        if (*c == '|' || *c == '`' || *c == '\\') escaped += '\\';  // Markdown would read them
        escaped += *c;
      }
      out += "| " + std::to_string(code) + " | " + escaped + " |\n";
    }
  return out;
}

}  // namespace

std::string referenceTopic(std::string_view name) {
  std::string text(writtenTopic(name));
  if (name == "keys") text += "\n## Key codes\n\n" + keyCodeTable();
  return text;
}

std::span<const std::string_view> referenceTopicNames() { return kTopicNames; }
