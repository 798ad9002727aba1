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
#include "list/row_pattern.h"
#include "lister/lister.h"
#include "lister/long_run.h"
#include "text/pad_trim.h"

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

constexpr char kPrompt[] = " Enter searchstring:";
constexpr char kAgainBar[] = " Searchstring:";
constexpr char kNotFound[] = " Searchstring not found! Press a key...";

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

}  // namespace

// The scan starts with the line on the second list row (s = N − R, at least
// 1), so the line on the first list row, where the last hit stands, is not
// searched again. Lines are passed many at a time and looked at only where a
// byte that can begin the text stands; only the line found becomes a row.
// While it runs, N is the scan's line s; a miss sets it back.
void Lister::scanForSearchText() {
  const list::RowPattern pattern(searchText_, console_.listCodePage());
  const std::int64_t savedN = page_.N();
  page_.seekLine(page_.searchStart());

  bool haveLine = false;  // a line has been read and looked at
  bool found = false;
  LongRun run(console_);
  list::PassedLines passed;
  // The progress number changes with every line but is seen only when the
  // screen is shown: it is written then, at the first line, and once more
  // when the scan ends.
  while (!page_.atEnd() && !console_.keyPressed()) {
    ioCheck(page_.passLines(run.linesPerLook(), &pattern, passed), dos::CheckSite::searchRun,
            opened_.path, list::kListFileShrunk);
    const bool due = run.passed(passed.count);
    if (!haveLine || due) {
      writeProgress(console_.screen(), page_.N());
      console_.present();
    }
    haveLine = true;
    if (passed.found) {
      found = true;
      break;
    }
  }

  if (!found) {
    // The lister is as before the search at once (nothing shown changes), so
    // that a new window size meanwhile lays out the page it stands on.
    const std::int64_t s = page_.N();
    page_.seekLine(savedN);
    if (haveLine) writeProgress(console_.screen(), s);
    const auto bar = [this] {
      console::writeAt(console_.screen(), 1, P(), kAlertForeground, kAlertBackground,
                       text::padRight(kNotFound, list::kRowWidth));
    };
    bar();
    console_.bell();
    [[maybe_unused]] const console::Key dismiss = console::waitForKey(console_, [&] {
      LayOut();
      bar();
    });
    PageDraw();
    return;
  }

  // A hit: the line found, the last one passed, becomes the top line.
  showHit(pattern);
}

void Lister::showHit(const list::RowPattern& pattern) {
  page_.fillWithLastReadIn(1);
  const std::size_t match = pattern.findInRow(page_.buffer(1));
  PageDraw();
  if (match != std::string::npos) {
    console::writeListText(console_.screen(), static_cast<int>(match) + 1, 2, kMarkForeground,
                           kMarkBackground, pattern.upper());
  }
  page_.endOfListRule();
}

void Lister::SearchItem() {
  const auto prompt = [this] {
    console::writeAt(console_.screen(), 1, 2, kBarForegroundSearch, kBarBackgroundSearch,
                     text::padRight(kPrompt, list::kRowWidth));
    console_.cursor() = console::Cursor{22, 2, true};
  };
  const std::optional<std::uint8_t> textAttr = console_.textAttr();
  const std::uint8_t entryAttr = console::makeAttr(kBarForegroundSearch, kBarBackgroundSearch);
  prompt();
  console_.setTextAttr(entryAttr);
  // A new window size shows the page laid out again (cleared in the console's
  // own colours, not the entry's) with the prompt and the text typed so far.
  searchText_ = console::readLine(
      console_, kEntryMax,
      [&] {
        console_.setTextAttr(textAttr);
        LayOut();
        console_.setTextAttr(entryAttr);
        prompt();
      },
      true);
  if (searchText_.size() > kSearchTextMax) searchText_.resize(kSearchTextMax);
  // The console's own text colour comes back (light grey on black on DOS, the
  // terminal's default colours here).
  console_.setTextAttr(textAttr);
  console_.cursor().visible = false;
  if (searchText_.empty()) {
    PageDraw();
    return;
  }
  scanForSearchText();
}

void Lister::SearchAgain() {
  if (searchText_.empty()) {
    SearchItem();
    return;
  }
  console::Screen& screen = console_.screen();
  console::writeAt(screen, 1, 2, kBarForegroundSearch, kBarBackgroundSearch,
                   text::padRight(kAgainBar, list::kRowWidth));
  console::writeListText(screen, 16, 2, kBarForegroundSearch, kBarBackgroundSearch,
                         std::string_view(searchText_).substr(0, list::kRowWidth));
  scanForSearchText();
}

}  // namespace lister
