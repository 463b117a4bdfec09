// The small Markdown format of the command reference. A module's reference.md holds one section per
// command:
//
//   ## Name
//   One sentence that says what the command does (the summary). Further sentences.
//
//   - `param`: what it means (one item per parameter, or a group: `x`, `y`).
//   - Result: what the function returns.
//   - Errors: the run-time errors, in debug mode and without it.
//   - Notes: defaults, rounding, what 0 means.
//
//   ```basic
//   an example
//   ```
//
//   See also: Other, Commands, keys
//
// The declaration is not written: it is generated from the registry's declaration string.
#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct ReferenceSection {
  std::string name;  // the heading
  std::string body;  // everything after the heading, blank lines around it trimmed
};

// The "## " sections of a file, in order; text before the first heading is left out.
std::vector<ReferenceSection> referenceSections(std::string_view markdown);

// The first sentence of the first paragraph, its lines joined; empty when the body starts otherwise.
std::string firstSentence(std::string_view body);

// The entry as printed and published: heading, generated declaration, then the written body.
std::string entryMarkdown(std::string_view name, std::string_view declaration, std::string_view body);

// What the section lacks of the format: a summary, an example, a "See also:" line whose names are all in
// `known` (lower case).
std::vector<std::string> sectionFaults(const ReferenceSection& section, const std::set<std::string>& known);

// The related names of a "See also:" line of the body, as written.
std::vector<std::string> relatedNames(std::string_view body);

std::string lowerCase(std::string_view s);
