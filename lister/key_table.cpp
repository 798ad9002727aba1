// The lister's keys, one row each, and the two readings of the table: the key
// loop's choice of a row and the help window's lines; see key_table.h.
#include "lister/key_table.h"

#include "config/list_colours.h"
#include "lister/lister.h"
#include "lister/tag_pick.h"
#include "request/route_report.h"
#include "text/ascii_case.h"

namespace lister {

namespace {

namespace scan = console::scan;
using console::Key;

// The one test of a row's mode, shared by bindingFor and helpLines, so that the help window lists
// a mode's keys by the same rule the key loop takes them by.
bool inMode(KeyMode mode, bool requestMode) {
  switch (mode) {
    case KeyMode::always:
      return true;
    case KeyMode::tagMode:
      return !requestMode;
    case KeyMode::requestMode:
      return requestMode;
  }
  // Each enumerator has returned above; a mode value outside them would make its row neither taken
  // nor listed.
  return false;
}

// What of the key a row of the group is compared with.
std::uint8_t codeOf(const Key& key, KeyMatch match) {
  // Both scan groups compare the scan code; only the letter group looks at the character, so 's'
  // and 'S' both meet the row with code 'S'.
  return match == KeyMatch::letter ? text::upperByte(key.ch) : key.scan;
}

}  // namespace

// The rows, in a class the Lister befriends: their handlers call the key
// loop's operations.
struct KeyTableRows {
  // Static, so that a row can hold it as a plain function pointer while it still reaches the
  // Lister's private members.
  static bool tagFromPage(Lister& l, const Key&);
  static bool viewTagList(Lister& l, const Key&);
  static const KeyBinding kRows[];
};

// T and R (by the mode) offer the page's names; the rows from the page, not
// the screen: a search hit's mark shows upper-cased text over the line it
// found.
bool KeyTableRows::tagFromPage(Lister& l, const Key&) {
  // A request that cannot be addressed is said before the names are picked,
  // once; they still go to the .TAG file at the exit.
  if (l.config_.requestMode() && !l.bbsLineTold_) {
    // Set before the look-up, so the question is put once per lister even when it finds nothing
    // wrong. In the tag mode the flag stays unset.
    l.bbsLineTold_ = true;
    if (const std::string why = request::bbsLineProblem(l.config_, l.opened_.path); !why.empty())
      ShowAlertBar(l.console_, l.P(), bbsLineBar(why), [&l] { return l.layOutForPickList(); });
  }
  // T and R fill the same tagList_, the one RunLister hands to WriteRequests once the key loop has
  // ended.
  TagFromPage(l.console_, l.page_.shownRows(), l.tagList_, [&l] { return l.layOutForPickList(); });
  l.PageDraw();
  // True keeps the key loop running. Among the rows only Esc's handler can return false.
  return true;
}

// Handler of both V rows, which differ only in their mode and help line.
bool KeyTableRows::viewTagList(Lister& l, const Key&) {
  ViewTagList(l.console_, l.tagList_, [&l] { return l.layOutForPickList(); });
  l.PageDraw();
  return true;
}

// The rows stand in the order of the help window; the order of testing comes from each row's match
// group. Space stands before S here, yet is tested after every letter. Two rows may share a match
// and a code as long as their modes exclude each other, as the two V rows do; otherwise the upper
// one would be taken whenever its own condition is met.
const KeyBinding KeyTableRows::kRows[] = {
    {.match = KeyMatch::scanFirst,
     .code = scan::up,
     .manualName = "Up",
     .help = "\x18     Scroll one line up",
     .handle =
         [](Lister& l, const Key& k) {
           l.LineUp(k.scan);
           return true;
         }},
    {.match = KeyMatch::scanFirst,
     .code = scan::down,
     .manualName = "Down",
     .help = "\x19     Scroll one line down",
     .handle =
         [](Lister& l, const Key& k) {
           l.LineDown(k.scan);
           return true;
         }},
    {.match = KeyMatch::scanFirst,
     .code = scan::pgUp,
     .manualName = "PgUp",
     .help = "PgUp  Scroll one page up",
     .handle =
         [](Lister& l, const Key& k) {
           l.PageUp(k.scan);
           return true;
         }},
    {.match = KeyMatch::scanFirst,
     .code = scan::pgDn,
     .manualName = "PgDn",
     .help = "PgDn  Scroll one page down",
     .handle =
         [](Lister& l, const Key& k) {
           l.PageDown(k.scan);
           return true;
         }},
    {.match = KeyMatch::scanFirst,
     .code = scan::home,
     .manualName = "Home",
     .help = "Home  Scroll to start of list",
     .handle =
         [](Lister& l, const Key&) {
           l.GoHome();
           return true;
         }},
    {.match = KeyMatch::scanFirst,
     .code = scan::end,
     .manualName = "End",
     .help = "End   Scroll to end of list",
     .handle =
         [](Lister& l, const Key&) {
           l.GoEnd();
           return true;
         }},
    {.match = KeyMatch::scanLast,
     .code = scan::space,
     .manualName = "Space",
     .help = "Space Smooth scrolling",
     .handle =
         [](Lister& l, const Key&) {
           l.SmoothScroll();
           return true;
         }},
    {.match = KeyMatch::letter,
     .code = 'S',
     .manualName = "S",
     .help = "S     Search item",
     .handle =
         [](Lister& l, const Key&) {
           l.SearchItem();
           return true;
         }},
    {.match = KeyMatch::letter,
     .code = 'L',
     .manualName = "L",
     .help = "L     Search again",
     .handle =
         [](Lister& l, const Key&) {
           l.SearchAgain();
           return true;
         }},
    // A plain-text list without an area file has no overview.
    {.match = KeyMatch::letter,
     .code = 'A',
     .available = [](const Lister& l) { return l.overview().present(); },
     .manualName = "A",
     .help = "A     Area-overview",
     .handle =
         [](Lister& l, const Key&) {
           l.ShowOverview();
           return true;
         }},
    {.match = KeyMatch::letter,
     .code = 'I',
     .manualName = "I",
     .help = "I     BBS-Info",
     .handle =
         [](Lister& l, const Key&) {
           l.ShowInfo();
           return true;
         }},
    {.match = KeyMatch::letter,
     .code = 'T',
     .mode = KeyMode::tagMode,
     .manualName = "T",
     .help = "T     Tag/untag files",
     .handle = tagFromPage},
    {.match = KeyMatch::letter,
     .code = 'R',
     .mode = KeyMode::requestMode,
     .manualName = "R",
     .help = "R     Request/unrequest files",
     .handle = tagFromPage},
    {.match = KeyMatch::letter,
     .code = 'V',
     .mode = KeyMode::tagMode,
     .manualName = "V",
     .help = "V     View/change taglist",
     .handle = viewTagList},
    {.match = KeyMatch::letter,
     .code = 'V',
     .mode = KeyMode::requestMode,
     .manualName = "V",
     .help = "V     View/change requestlist",
     .handle = viewTagList},
    {.match = KeyMatch::scanLast,
     .code = scan::right,
     .manualName = "Right",
     .help = "\x1a     Change foreground color",
     .handle =
         [](Lister& l, const Key&) {
           // Changes only the colours in memory, which the redraw then shows; the file is not
           // written until C.
           config::NextForeground(l.colours_);
           l.PageDraw();
           return true;
         }},
    {.match = KeyMatch::scanLast,
     .code = scan::left,
     .manualName = "Left",
     .help = "\x1b     Change background color",
     .handle =
         [](Lister& l, const Key&) {
           config::NextBackground(l.colours_);
           l.PageDraw();
           return true;
         }},
    {.match = KeyMatch::letter,
     .code = 'C',
     .manualName = "C",
     .help = "C     Save color-config",
     .handle =
         [](Lister& l, const Key&) {
           // colourFile_ is the path StartLister looked up before loading the colours, so the key
           // loop must not run before it.
           createCheck(config::SaveColours(l.colours_, l.colourFile_), dos::CheckSite::coloursSave,
                       l.colourFile_);
           return true;
         }},
    {.match = KeyMatch::scanLast,
     .code = scan::esc,
     .manualName = "Esc",
     .help = "Esc   End",
     .handle = [](Lister& l, const Key&) { return !l.ExitQuestion(); }},
    {.match = KeyMatch::scanFirst,
     .code = scan::f1,
     .manualName = "F1",
     .help = "F1    Help",
     .handle =
         [](Lister& l, const Key&) {
           l.ShowHelp();
           return true;
         }},
};

std::span<const KeyBinding> keyTable() { return KeyTableRows::kRows; }

// Goes through the whole table once per match group and takes the first row that fits. V in the
// request mode: no scanFirst row fits, then in the letter group the first V row fails inMode and
// the second is returned.
const KeyBinding* bindingFor(const Lister& lister, const Key& key) {
  const bool requestMode = lister.config().requestMode();
  // This order decides when a key fits rows of two groups: one with the scan code of Up and the
  // character 'S' scrolls and does not search.
  for (const KeyMatch match : {KeyMatch::scanFirst, KeyMatch::letter, KeyMatch::scanLast}) {
    const std::uint8_t code = codeOf(key, match);
    for (const KeyBinding& row : keyTable()) {
      if (row.match != match || row.code != code || !inMode(row.mode, requestMode)) continue;
      // An unmet condition passes over this row only, and the search goes on. For A without an
      // overview no later row fits, so the result is nullptr.
      if (row.available != nullptr && !row.available(lister)) continue;
      // Points into the static table, so it stays valid after the call.
      return &row;
    }
  }
  // HandleKey answers this with the beep and carries on; a resize never gets here, as it is dealt
  // with before the look-up.
  return nullptr;
}

// Of the 20 rows 16 belong to both modes and two to each single one, so either mode gets 18 lines.
// The views refer to string literals and outlive the vector. A row's `available` is not asked,
// since no lister is at hand here.
std::vector<std::string_view> helpLines(bool requestMode) {
  std::vector<std::string_view> lines;
  for (const KeyBinding& row : keyTable())
    if (inMode(row.mode, requestMode)) lines.push_back(row.help);
  return lines;
}

}  // namespace lister
