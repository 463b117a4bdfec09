// Name hints.
#include "compiler/name_hints.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace basic {

namespace {

// Lower-cases byte by byte. Each byte is cast to unsigned char first, so bytes above 127 are valid
// std::tolower arguments.
std::string lower(const std::string& s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Edits between two names: insertions, deletions, substitutions and swaps of neighbours.
size_t editDistance(const std::string& a, const std::string& b) {
  // d[i][j] is the distance between the first i characters of a and the first j of b, which takes
  // (|a|+1)·(|b|+1) entries.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  // The borders turn a prefix into an empty string, which costs its length in deletions or
  // insertions.
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      // Takes the cheapest of a deletion, an insertion or a substitution, and a substitution is
      // free when the two characters are equal.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      // Two swapped neighbours cost one edit instead of two: "ab" against "ba" gives 1. The step
      // starts from d[i-2][j-2], so a swapped pair is not edited again after the swap.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  // The comparison is case-sensitive, so nearestNames lower-cases both sides before calling.
  return d[a.size()][b.size()];
}

// Returns at most three names from known that are all equally close to name within the allowed
// distance, sorted and in their own spelling. It returns an empty list when none is close enough
// or known is empty.
std::vector<std::string> nearestNames(const std::string& name, const std::vector<std::string>& known) {
  const std::string wanted = lower(name);
  // A third of the name may differ (one edit at least), so "Colour" finds "Color" and "Txt" no "Text".
  const size_t limit = std::max<size_t>(1, wanted.size() / 3);
  // Starts above the limit, so the first candidate within the limit always sets the best distance.
  size_t best = limit + 1;
  std::vector<std::string> found;
  for (const std::string& candidate : known) {
    const std::string l = lower(candidate);
    // The distance is at least the difference in length, so these candidates could never be within
    // the limit, and the table is not built for them.
    if (l.size() > wanted.size() + limit || wanted.size() > l.size() + limit) continue;
    const size_t d = editDistance(wanted, l);
    // Candidates exactly as close as the best so far are kept, and farther ones are skipped.
    if (d > limit || d > best) continue;
    // A strictly closer candidate drops all earlier ones. With "colr", "colors" at 2 is kept until
    // "color" at 1 replaces it.
    if (d < best) found.clear(), best = d;
    // A repeated candidate with the same spelling is added once. Two entries that differ only in
    // case are both kept, since the check compares the original spellings.
    if (std::find(found.begin(), found.end(), candidate) == found.end()) found.push_back(candidate);
  }
  // Sorting comes before the cut, so the three kept are the first in byte order among the equally
  // close names, not the first three met in known.
  std::sort(found.begin(), found.end());
  if (found.size() > 3) found.resize(3);
  return found;
}

// Matches the argument exactly against a fixed list, so it must already be in lower case:
// "createwindow" gives true and "CreateWindow" gives false. The set is built once, on the first
// call.
bool isGuiCommand(const std::string& lowerName) {
  static const std::set<std::string> names = {"createwindow",
                                              "createbutton",
                                              "createcanvas",
                                              "createlabel",
                                              "createtextfield",
                                              "createtextarea",
                                              "createlistbox",
                                              "createcombobox",
                                              "createtabber",
                                              "createpanel",
                                              "createslider",
                                              "createprogbar",
                                              "createtoolbar",
                                              "createtreeview",
                                              "createhtmlview",
                                              "createmenu",
                                              "createtreeviewnode",
                                              "waitevent",
                                              "eventid",
                                              "eventdata",
                                              "eventsource",
                                              "eventx",
                                              "eventy",
                                              "eventextra",
                                              "eventtext",
                                              "flushevents",
                                              "setgadgettext",
                                              "gadgettext",
                                              "setgadgetshape",
                                              "hidegadget",
                                              "showgadget",
                                              "enablegadget",
                                              "disablegadget",
                                              "freegadget",
                                              "activategadget",
                                              "setbuttonstate",
                                              "buttonstate",
                                              "canvasbuffer",
                                              "updatewindowmenu",
                                              "setstatustext",
                                              "desktop",
                                              "queryobject",
                                              "addgadgetitem",
                                              "cleargadgetitems",
                                              "selectgadgetitem",
                                              "selectedgadgetitem",
                                              "countgadgetitems",
                                              "gadgetitemtext",
                                              "modifygadgetitem",
                                              "removegadgetitem",
                                              "insertgadgetitem",
                                              "setsliderrange",
                                              "setslidervalue",
                                              "slidervalue",
                                              "updateprogbar",
                                              "textareatext",
                                              "addtextareatext",
                                              "formattextareatext",
                                              "settextareatext",
                                              "settextareacolor",
                                              "settextareafont",
                                              "locktextarea",
                                              "unlocktextarea",
                                              "textarealen",
                                              "textareacursor",
                                              "textareachar",
                                              "textarealine",
                                              "textarealinelen",
                                              "textareasellen",
                                              "settextareatabs",
                                              "treeviewroot",
                                              "inserttreeviewnode",
                                              "modifytreeviewnode",
                                              "freetreeviewnode",
                                              "counttreeviewnodes",
                                              "selectedtreeviewnode",
                                              "treeviewnodetext",
                                              "expandtreeviewnode",
                                              "collapsetreeviewnode",
                                              "selecttreeviewnode",
                                              "windowmenu",
                                              "menutext",
                                              "setmenutext",
                                              "checkmenu",
                                              "uncheckmenu",
                                              "menuchecked",
                                              "enablemenu",
                                              "disablemenu",
                                              "menuenabled",
                                              "htmlviewgo",
                                              "htmlviewback",
                                              "htmlviewforward",
                                              "htmlviewstatus",
                                              "htmlviewcurrenturl",
                                              "htmlviewrun",
                                              "htmlvieweventurl",
                                              "minimizewindow",
                                              "maximizewindow",
                                              "restorewindow",
                                              "windowminimized",
                                              "windowmaximized",
                                              "clientwidth",
                                              "clientheight",
                                              "gadgetx",
                                              "gadgety",
                                              "gadgetwidth",
                                              "gadgetheight",
                                              "gadgetgroup",
                                              "gadgetfont",
                                              "setgadgetfont",
                                              "setgadgetlayout",
                                              "setgadgetcolor",
                                              "setpanelcolor",
                                              "setpanelimage",
                                              "settoolbartips",
                                              "setgadgeticonstrip",
                                              "loadiconstrip",
                                              "freeiconstrip",
                                              "setgadgettooltip",
                                              "requestfile",
                                              "requestcolor",
                                              "requestfont",
                                              "requestdir",
                                              "requestedred",
                                              "requestedgreen",
                                              "requestedblue",
                                              "notify",
                                              "confirm",
                                              "proceed",
                                              "setminwindowsize",
                                              "gadgetclass",
                                              "setgadgetsensitivity",
                                              "gadgetsensitivity",
                                              "setgadgetfilter",
                                              "activewindow",
                                              "redrawgadget"};
  // std::set holds each name once, so count is 0 or 1.
  return names.count(lowerName) > 0;
}

}  // namespace basic
