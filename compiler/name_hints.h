// Hints for names the compiler does not know: the nearest known names ("did you mean"), and the
// window and gadget commands of desktop-application programs, which Krandle does not have.
#pragma once
#include <string>
#include <vector>

namespace basic {

// The known names nearest to `name` (ignoring case), closest first; none when nothing is close.
std::vector<std::string> nearestNames(const std::string& name, const std::vector<std::string>& known);

// Edits between two names: insertions, deletions, substitutions and swaps of neighbours (case counts).
size_t editDistance(const std::string& a, const std::string& b);

// True when `lowerName` is a window, gadget, menu, event or requester command of desktop programs.
bool isGuiCommand(const std::string& lowerName);

}  // namespace basic
