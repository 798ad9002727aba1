// The lister's screen layout: the geometry by screen height, the title bar, the
// status line with its number (and "Line :" moving with a wider one), the page
// draw and the end view of what the page holds, and the layout for a new window
// size (the top line kept, the page filled again).
#include <algorithm>
#include <charconv>

#include "console/console_output.h"
#include "console/fast_write.h"
#include "lister/lister.h"
#include "text/pad_trim.h"

namespace lister {

namespace {

constexpr int kStatusNumberColumn = 75;
constexpr int kStatusNumberWidth = 5;
constexpr const char* kStatusLabel = "  File : ";
constexpr std::string_view kStatusMiddle = "            Press F1 for Help                 Line : ";
constexpr int kStatusMiddleColumn = 22;
// "Line : " stands right before the number; the blanks in front of it (from
// the column after "Press F1 for Help") give way to a wider number.
constexpr std::string_view kLineLabel = "Line : ";
constexpr int kLineBlanksColumn = kStatusMiddleColumn +
                                  static_cast<int>(kStatusMiddle.find_last_not_of(
                                      ' ', kStatusMiddle.size() - kLineLabel.size() - 1)) +
                                  1;
static_assert(kStatusMiddle.substr(kStatusMiddle.size() - kLineLabel.size()) == kLineLabel);

// R: the last list row P is the console's last row index, at most 50; at
// least one list row even on a console too small for the lister (the
// program's edge refuses those before anything is drawn).
int listRows(const console::Console& console) { return std::clamp(console.lastRow(), 2, 50) - 1; }

}  // namespace

Lister::Lister(console::Console& console, list::OpenedList& opened)
    : console_(console),
      opened_(opened),
      page_(listRows(console), opened.file, opened.path, opened.firstLineOffset) {}

void Lister::takeScreenSize() { page_.resize(listRows(console_)); }

void Lister::LayOut() {
  // The top line as the user sees it: buffer 1's line, or buffer 2's while
  // the end view shows the page moved up by one row.
  const std::int64_t top = page_.shownTopLine();
  takeScreenSize();
  page_.fillFrom(top);
  console::clearScreen(console_);  // rows no longer used go blank
  TitleBar();
  StatusLine();
  if (pageDrawn_) PageDraw();
  // A page from line 1 that ends early stays as the start leaves it; any other
  // that reached the end of the list is brought under the invariant, as PgDn does.
  if (page_.endsEarly() && !page_.atTop()) page_.endOfListRule();
}

void Lister::PageDraw() {
  pageDrawn_ = true;
  page_.setView(Page::View::page);
  drawListRows();
  StatusNumber();
}

void Lister::drawListRows() {
  for (int row = 1; row <= page_.R(); ++row) {
    console::writeListText(console_.screen(), 1, row + 1, colours_.foreground, colours_.background,
                           page_.shownRow(row));
  }
}

void Lister::StatusNumber() { writeStatusValue(page_.statusNumber()); }

void Lister::writeStatusValue(std::int64_t value) {
  // Called often while End runs: no allocation here.
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  const int length = ec == std::errc() ? static_cast<int>(end - digits) : 0;
  const int width = std::max(length, kStatusNumberWidth);
  const int column = kStatusNumberColumn + kStatusNumberWidth - width;
  const int statusRow = P() + 1;
  if (width != lastStatusWidth_) {
    // The label moves with the number's first column, over the blanks in
    // front of it, and they come back behind it when the number shrinks.
    const int label = std::max(column - static_cast<int>(kLineLabel.size()), kLineBlanksColumn);
    char tail[list::kRowWidth];
    const int blanks = label - kLineBlanksColumn;
    std::fill(tail, tail + blanks, ' ');
    const std::size_t labelLength =
        std::min(kLineLabel.size(), static_cast<std::size_t>(std::max(column - label, 0)));
    std::copy_n(kLineLabel.data(), labelLength, tail + blanks);
    console::writeAt(console_.screen(), kLineBlanksColumn, statusRow, kBarForeground,
                     kBarBackground,
                     std::string_view(tail, static_cast<std::size_t>(blanks) + labelLength));
  }
  char field[32];
  std::fill(field, field + (width - length), ' ');
  std::copy(digits, digits + length, field + (width - length));
  console::writeAt(console_.screen(), column, statusRow, kBarForeground, kBarBackground,
                   std::string_view(field, static_cast<std::size_t>(width)));
  lastStatusWidth_ = width;
}

void Lister::EndView() { showMovedUp(page_.endViewNumber()); }

void Lister::showMovedUp(std::int64_t status) {
  pageDrawn_ = true;
  page_.setView(Page::View::movedUp);
  drawListRows();
  writeStatusValue(status);
}

void Lister::TitleBar() {
  console::Screen& screen = console_.screen();
  console::writeAt(screen, 1, 1, kBarForeground, kBarBackground, std::string(list::kRowWidth, ' '));
  std::string title;
  if (!opened_.source.title.empty()) {
    title = opened_.source.title;
  } else if (opened_.header.bbsName.empty()) {
    title = kVersionBanner;
  } else if (opened_.header.listKind == list::kAllFilesList) {
    title = "An allfileslisting from " + opened_.header.bbsName;
  } else if (opened_.header.listKind == list::kNewFilesList) {
    title = "A newfileslisting from " + opened_.header.bbsName;
  }
  // The frame words are ASCII, which every code page shows alike.
  console::writeListCentred(screen, 1, kBarForeground, kBarBackground, title);
}

void Lister::StatusLine() {
  const std::string text = std::string(kStatusLabel) + text::padRight(opened_.programNameExt, 12) +
                           std::string(kStatusMiddle);
  console::writeAt(console_.screen(), 1, P() + 1, kBarForeground, kBarBackground, text);
  lastStatusWidth_ = kStatusNumberWidth;
  StatusNumber();
}

}  // namespace lister
