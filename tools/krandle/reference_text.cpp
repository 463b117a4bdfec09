/*
 * Reads the reference Markdown format. The text is split into "## " sections, and code fences are
 * followed so that a heading inside an example stays in its body. From a section body, the code
 * takes the summary sentence and the "See also:" names, checks the body against the required
 * parts, and builds the published entry text. Every line is walked by forEachLine, whose callback
 * ends the walk by returning true.
 */
#include "tools/krandle/reference_text.h"

#include <cctype>

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The body's lines one at a time.
template <typename Fn>
void forEachLine(std::string_view text, Fn fn) {
  // A last line without a newline is still passed to fn. A trailing newline yields no extra empty
  // line, because the text is then empty.
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (fn(line)) return;
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

const std::string_view kSeeAlso = "See also:";

}  // namespace

std::string lowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<ReferenceSection> referenceSections(std::string_view markdown) {
  std::vector<ReferenceSection> sections;
  std::string body;
  bool inCode = false;
  // Lines before the first heading are cleared here without being stored, because no section
  // exists yet.
  auto close = [&] {
    if (!sections.empty()) sections.back().body = std::string(trimmed(body));
    body.clear();
  };
  forEachLine(markdown, [&](std::string_view line) {
    // The fence line toggles inCode before the heading test and is kept in the body itself.
    if (line.substr(0, 3) == "```") inCode = !inCode;
    if (!inCode && line.substr(0, 3) == "## ") {
      close();
      sections.push_back({std::string(trimmed(line.substr(3))), ""});
    } else {
      body.append(line).push_back('\n');
    }
    return false;
  });
  close();
  return sections;
}

std::string firstSentence(std::string_view body) {
  std::string paragraph;
  // Lines are joined with spaces up to the first blank line, so the summary may be wrapped in the
  // file.
  forEachLine(body, [&](std::string_view line) {
    line = trimmed(line);
    if (line.empty()) return true;
    if (!paragraph.empty()) paragraph += ' ';
    paragraph += line;
    return false;
  });
  // A body that opens with a list item, a code fence or the "See also:" line has no summary
  // sentence.
  if (paragraph.empty() || paragraph[0] == '-' || paragraph.substr(0, 3) == "```" ||
      paragraph.substr(0, kSeeAlso.size()) == kSeeAlso)
    return "";
  // A sentence ends at a period followed by a space: "Draws text. More." gives "Draws text.".
  // Without such a period, the whole paragraph is returned with its final period.
  for (size_t i = 0; i + 1 < paragraph.size(); ++i)
    if (paragraph[i] == '.' && paragraph[i + 1] == ' ') return paragraph.substr(0, i + 1);
  return paragraph;
}

std::string entryMarkdown(std::string_view name, std::string_view declaration, std::string_view body) {
  std::string out = "## " + std::string(name) + "\n\n`" + std::string(declaration) + "`\n";
  if (!body.empty()) out += "\n" + std::string(body) + "\n";
  return out;
}

std::vector<std::string> relatedNames(std::string_view body) {
  std::vector<std::string> names;
  // Only the first "See also:" line is read, since the callback returns true after it.
  forEachLine(body, [&](std::string_view line) {
    if (line.substr(0, kSeeAlso.size()) != kSeeAlso) return false;
    std::string_view rest = line.substr(kSeeAlso.size());
    while (!rest.empty()) {
      size_t comma = rest.find(',');
      std::string_view item = trimmed(rest.substr(0, comma));
      // Backticks on either side and trailing periods are stripped, so "See also: `Text`, Rect."
      // gives "Text" and "Rect".
      while (!item.empty() && (item.front() == '`' || item.back() == '`' || item.back() == '.'))
        item = item.front() == '`' ? item.substr(1) : item.substr(0, item.size() - 1);
      if (!item.empty()) names.emplace_back(item);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    return true;
  });
  return names;
}

std::vector<std::string> sectionFaults(const ReferenceSection& section, const std::set<std::string>& known) {
  std::vector<std::string> faults;
  if (firstSentence(section.body).empty()) faults.push_back("no summary sentence first");
  // The fence must be followed directly by a newline, so "```basic " with a trailing space does
  // not count as an example.
  if (section.body.find("```basic\n") == std::string::npos) faults.push_back("no ```basic example");
  if (section.body.find(kSeeAlso) == std::string::npos) faults.push_back("no \"See also:\" line");
  // Names are compared in lower case, matching the lower-case keys the caller puts in known.
  for (const std::string& name : relatedNames(section.body))
    if (!known.count(lowerCase(name)))
      faults.push_back("\"See also\" names " + name + ", which does not exist");
  return faults;
}
