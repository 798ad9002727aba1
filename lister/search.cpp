// The forward search: S asks for a search text and scans the list from the
// second list row down for it; L scans again for the text entered last. Letters
// a to z match either case, every other byte only itself. A hit brings the line
// to the first list row with the match marked; a miss (the end of the list, or a
// key pressed meanwhile) shows a bar and leaves the lister as it was.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "console/fast_write.h"
#include "console/line_input.h"
#include "console/modal_wait.h"
#include "console/text_helpers.h"
#include "lister/lister.h"

namespace lister {

namespace {

constexpr int kBarForegroundSearch = 15;
constexpr int kBarBackgroundSearch = 2;  // white on green
constexpr int kMarkForeground = 142;     // with background 4: attribute 0xCE,
constexpr int kMarkBackground = 4;       // blinking yellow on red
constexpr std::size_t kEntryMax = 126;
constexpr std::size_t kSearchTextMax = 255;
constexpr int kProgressColumn = 59;
constexpr std::size_t kProgressDigits = 5;
constexpr std::int64_t kClockEvery = 255;  // a mask: every 256th line

constexpr char kPrompt[] = " Enter searchstring:";
constexpr char kAgainBar[] = " Searchstring:";
constexpr char kNotFound[] = " Searchstring not found! Press a key...";

// The position (from 0) of the upper-cased `needle` in the row upper-cased, or
// npos. Works on a copy on the stack (no allocation per line); the fixed-length
// branch-free loop lets the compiler upper-case many bytes at a time.
std::size_t findUpper(const std::string& row, std::string_view needle) {
  std::array<unsigned char, kRowWidth> hay{};
  const std::size_t length = std::min(row.size(), hay.size());
  std::memcpy(hay.data(), row.data(), length);
  for (std::size_t i = 0; i < kRowWidth; ++i) {
    const unsigned char c = hay[i];
    const bool lower = static_cast<unsigned char>(c - 'a') < 26;
    hay[i] = static_cast<unsigned char>(c - (lower ? 32 : 0));
  }
  return std::string_view(reinterpret_cast<const char*>(hay.data()), length).find(needle);
}

// "Searching line " + s on row 2, the number right-aligned in 5 columns and
// shown whole when wider (it then grows to the left, the text with it).
void writeProgress(console::Screen& screen, std::int64_t s) {
  static constexpr char kLabel[] = "Searching line ";
  constexpr std::size_t kLabelLength = sizeof(kLabel) - 1;
  std::array<char, kLabelLength + 24> text{};
  std::memcpy(text.data(), kLabel, kLabelLength);
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), s);
  (void)ec;
  const auto count = static_cast<std::size_t>(end - digits);
  const std::size_t pad = count < kProgressDigits ? kProgressDigits - count : 0;
  std::fill_n(text.data() + kLabelLength, pad, ' ');
  std::memcpy(text.data() + kLabelLength + pad, digits, count);
  const std::size_t length = kLabelLength + pad + count;
  const int grow = static_cast<int>(pad + count) - static_cast<int>(kProgressDigits);
  console::writeAt(screen, kProgressColumn - grow, 2, kBarForegroundSearch, kBarBackgroundSearch,
                   std::string_view(text.data(), length));
}

// The scan starts with the line on the second list row (s = N − R, at least
// 1), so the line on the first list row, where the last hit stands, is not
// searched again. Buffer 1 is the work area; on a miss it gets its line back.
void scanForSearchText(Lister& l) {
  const std::string needle = console::upperCase(l.searchText);
  std::int64_t s = std::max<std::int64_t>(l.N - l.R, 1);
  const std::int64_t savedN = l.N;
  const std::string savedFirst = l.buffer(1);
  std::string& work = l.buffer(1);
  l.list.seek(l.offsets.get(s));

  bool haveLine = false;  // the emptied buffer holds no line to look at
  std::size_t match = std::string::npos;
  // The progress number changes with every line but is seen only when the
  // screen is presented: it is written when a present is due (at most every
  // few tens of milliseconds) and once more when the scan ends.
  std::uint64_t lastShown = 0;
  for (;;) {
    if (haveLine) {
      match = findUpper(work, needle);
      if (match != std::string::npos) break;
    }
    if (l.atEnd() || l.console.keyPressed()) break;
    ioCheck(l.list.readLine(work), "0003:0041");
    ++s;
    l.offsets.set(s, l.list.position());
    // The clock is looked at every few hundred lines only: reading it costs
    // more than looking at a line.
    if (!haveLine || (s & kClockEvery) == 0) {
      const std::uint64_t now = l.console.nowMs();
      if (!haveLine || now - lastShown >= console::Console::kThrottleMs) {
        writeProgress(l.console.screen(), s);
        l.console.present();
        lastShown = now;
      }
    }
    haveLine = true;
  }

  if (match == std::string::npos) {
    // The lister is as before the search at once (nothing shown changes), so
    // that a new window size meanwhile lays out the page it stands on.
    l.N = savedN;
    l.list.seek(l.offsets.get(l.N));
    work = savedFirst;
    if (haveLine) writeProgress(l.console.screen(), s);
    const auto bar = [&l] {
      console::writeAt(l.console.screen(), 1, l.R + 1, kAlertForeground, kAlertBackground,
                       console::padRight(kNotFound, kRowWidth));
    };
    bar();
    l.console.bell();
    [[maybe_unused]] const console::Key dismiss = console::waitForKey(l.console, [&] {
      l.LayOut();
      bar();
    });
    l.PageDraw();
    return;
  }

  // A hit: line F = s − 1 is in buffer 1 and becomes the top line.
  const std::int64_t found = s - 1;
  l.N = s;
  l.offsets.set(l.N, l.list.position());
  for (int b = 2; b <= l.R + 1; ++b) l.buffer(b).assign(kRowWidth, ' ');
  for (int b = 2; b <= l.R + 1 && !l.atEnd(); ++b) l.readNextLine(b);
  l.PageDraw();
  console::writeAt(l.console.screen(), static_cast<int>(match) + 1, 2, kMarkForeground,
                   kMarkBackground, needle);
  if (l.atEnd()) l.endOfListRule(found);
}

}  // namespace

void Lister::SearchItem() {
  const auto prompt = [this] {
    console::writeAt(console.screen(), 1, 2, kBarForegroundSearch, kBarBackgroundSearch,
                     console::padRight(kPrompt, kRowWidth));
    console.cursor() = console::Cursor{22, 2, true};
  };
  const std::optional<std::uint8_t> textAttr = console.textAttr();
  const std::uint8_t entryAttr = console::makeAttr(kBarForegroundSearch, kBarBackgroundSearch);
  prompt();
  console.setTextAttr(entryAttr);
  // A new window size shows the page laid out again (cleared in the console's
  // own colours, not the entry's) with the prompt and the text typed so far.
  searchText = console::readLine(console, kEntryMax, [&] {
    console.setTextAttr(textAttr);
    LayOut();
    console.setTextAttr(entryAttr);
    prompt();
  });
  if (searchText.size() > kSearchTextMax) searchText.resize(kSearchTextMax);
  // The console's own text colour comes back (light grey on black on DOS, the
  // terminal's default colours here).
  console.setTextAttr(textAttr);
  console.cursor().visible = false;
  if (searchText.empty()) {
    PageDraw();
    return;
  }
  scanForSearchText(*this);
}

void Lister::SearchAgain() {
  if (searchText.empty()) {
    SearchItem();
    return;
  }
  console::Screen& screen = console.screen();
  console::writeAt(screen, 1, 2, kBarForegroundSearch, kBarBackgroundSearch,
                   console::padRight(kAgainBar, kRowWidth));
  console::writeAt(screen, 16, 2, kBarForegroundSearch, kBarBackgroundSearch,
                   std::string_view(searchText).substr(0, kRowWidth));
  scanForSearchText(*this);
}

}  // namespace lister
