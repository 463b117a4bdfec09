// The command reference as the tool and the language server see it: every registered command has a
// written entry and every entry a command, declarations read as a person writes them, look-up ignores
// case, and the format check finds what an entry lacks.
#include "tools/krandle/reference_index.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/registry.h"
#include "tools/krandle/reference_declaration.h"
#include "tools/krandle/reference_text.h"

namespace {

// Filled only by recordCommand during runtime_register, in registration order. It is cleared right
// before each walk so that a second walk does not append to a first.
std::vector<std::string> registeredCommands;
// Keeps the name of each declaration not starting with "_" and ignores the address. Underscore
// declarations are helpers and data with no reference entry; findReferenceEntry("_krStrLoad")
// returns null below.
void recordCommand(const char* declaration, uintptr_t) {
  if (declaration[0] != '_') registeredCommands.emplace_back(declarationName(declaration));
}

// Runs the format check first and then compares the entry list with the registry.
TEST(Reference, EveryRegisteredCommandHasOneCompleteEntry) {
  std::string report;
  // Joins every problem into one string so that a failure prints all of them at once, not just the
  // first.
  for (const std::string& problem : referenceProblems()) report += problem + "\n";
  EXPECT_EQ(report, "");
  registeredCommands.clear();
  runtime_register(recordCommand);
  // Equal sizes plus a name-by-name comparison mean the entries follow registration order exactly,
  // with no missing, extra or duplicated command.
  ASSERT_EQ(referenceEntries().size(), registeredCommands.size());
  for (size_t i = 0; i < registeredCommands.size(); ++i)
    EXPECT_EQ(referenceEntries()[i].name, registeredCommands[i]);
}

// Each case shows a rule of the readable form. A leading type character makes a function with
// parentheses, and without one the form is a command. "%" parameters lose their character while
// "#" and "$" keep theirs. The first defaulted parameter opens a bracket that runs to the end.
TEST(Reference, DeclarationsReadAsCallsAreWritten) {
  const std::pair<const char*, const char*> cases[] = {
      {"Text%x%y$text%centre_x=0%centre_y=0", "Text x, y, text$ [, centre_x = 0, centre_y = 0]"},
      {"#Rnd#from#to=0", "Rnd#(from# [, to# = 0])"},
      {"%KeyDown%key", "KeyDown(key)"},
      {"%MilliSecs", "MilliSecs()"},
      {"$Input$prompt=\"\"", "Input$([prompt$ = \"\"])"},
      {"VWait%frames=1", "VWait [frames = 1]"},
      {"End", "End"},
      {"$Mid$string%start%count=-1", "Mid$(string$, start [, count = -1])"},
      {"WriteFloat%stream#float", "WriteFloat stream, float#"},
  };
  // Each pair gives a raw declaration and the text a person writes for it.
  for (auto [declaration, readable] : cases) {
    EXPECT_EQ(readableDeclaration(declaration), readable) << declaration;
    // The bare name must be the start of the readable form. For example, "#Rnd#from#to=0" gives
    // "Rnd", which begins "Rnd#(from# [, to# = 0])".
    EXPECT_EQ(declarationName(declaration),
              std::string(readable).substr(0, declarationName(declaration).size()));
  }
}

TEST(Reference, LookUpIgnoresCaseAndEntriesCarryTheirDeclaration) {
  // Look-up is by command name only, so "text" must find the entry registered as "Text".
  const ReferenceEntry* text = findReferenceEntry("text");
  ASSERT_NE(text, nullptr);
  // Differently cased look-ups return the same entry pointer, not an equal copy.
  EXPECT_EQ(findReferenceEntry("TEXT"), text);
  EXPECT_EQ(text->name, "Text");
  EXPECT_EQ(text->module, "graphics");
  EXPECT_EQ(text->declaration, "Text x, y, text$ [, centre_x = 0, centre_y = 0]");
  // The entry's Markdown carries the readable declaration as inline code.
  EXPECT_NE(text->markdown.find("`Text x, y, text$ [, centre_x = 0, centre_y = 0]`"), std::string::npos);
  // Helpers are registered but have no entry, so looking one up fails like an unknown name.
  EXPECT_EQ(findReferenceEntry("_krStrLoad"), nullptr);
  EXPECT_EQ(findReferenceEntry("Txet"), nullptr);
  EXPECT_EQ(findReferenceEntry("keydown")->module, "input");
  // Shows that the readable declaration keeps the result and parameter "#" of "#Sin#degrees".
  EXPECT_EQ(findReferenceEntry("sin")->declaration, "Sin#(degrees#)");
}

// The sample file has an intro and then three "##" sections. The "## not a heading" line sits
// inside a fenced block, so it must not start a fourth section.
TEST(Reference, SectionsSummariesAndTheFormatCheck) {
  const char* file =
      "# Module\n\nIntro text.\n\n"
      "## Good\nDoes one thing. Then more\nof it.\n\n```basic\n## not a heading\n```\n\nSee also: `Other`, "
      "keys.\n\n"
      "## NoSummary\n- `x`: a parameter\n\n```basic\nx\n```\nSee also: Good\n\n"
      "## NoExample\nSays what it does.\n\nSee also: Missing, Good\n";
  std::vector<ReferenceSection> sections = referenceSections(file);
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].name, "Good");
  // The summary stops at the first full stop, even though the sentence's line continues.
  EXPECT_EQ(firstSentence(sections[0].body), "Does one thing.");
  // Backticks and the trailing full stop are stripped from the "See also" names.
  EXPECT_EQ(relatedNames(sections[0].body), (std::vector<std::string>{"Other", "keys"}));
  // Known names are given in lower case, matching the case-blind look-up.
  std::set<std::string> known = {"good", "other", "keys"};
  EXPECT_TRUE(sectionFaults(sections[0], known).empty());
  // This section opens with a parameter list item instead of a sentence, and it has a basic
  // example and a valid "See also".
  EXPECT_EQ(sectionFaults(sections[1], known), std::vector<std::string>{"no summary sentence first"});
  // This section lacks a basic example, and "Missing" is not among the known names, so both faults
  // are reported in that order.
  EXPECT_EQ(
      sectionFaults(sections[2], known),
      (std::vector<std::string>{"no ```basic example", "\"See also\" names Missing, which does not exist"}));
}

TEST(Reference, TopicPagesIncludeTheRuntimesKeyTable) {
  // The keys topic is built from the runtime's own key table, shown as "| code | name |" rows.
  std::string keys = referenceTopic("keys");
  EXPECT_NE(keys.find("| 1 | Escape |"), std::string::npos);
  EXPECT_NE(keys.find("| 30 | A |"), std::string::npos);
  EXPECT_NE(keys.find("| 200 | Up |"), std::string::npos);
  // Keys SDL leaves unnamed get the names of their codes; Markdown's own characters are escaped.
  EXPECT_NE(keys.find("| 86 | ISO extra key (left of Z) |"), std::string::npos);
  // A backtick and a backslash are Markdown characters, so each appears with a backslash before
  // it.
  EXPECT_NE(keys.find("| 41 | \\` |"), std::string::npos);
  EXPECT_NE(keys.find("| 43 | \\\\ |"), std::string::npos);
  // Every listed topic must produce text.
  for (std::string_view topic : referenceTopicNames()) EXPECT_FALSE(referenceTopic(topic).empty()) << topic;
  // An unknown topic gives an empty string rather than failing.
  EXPECT_EQ(referenceTopic("nothing"), "");
}

}  // namespace
