// The page over the list and the screen layout: page buffers, page fill and
// the end-of-list rule, the title bar, the status line with its number, the
// page draw and the end view.
#include <algorithm>
#include <charconv>

#include "console/console_output.h"
#include "console/fast_write.h"
#include "console/text_helpers.h"
#include "dos/dos_path.h"
#include "lister/lister.h"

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

int lastListRow(const console::Console& console) {
  // At least one list row even on a console too small for the lister (the
  // program's edge refuses those before anything is drawn).
  return std::clamp(console.lastRow(), 2, 50);
}

std::string cut(std::string s, std::size_t max) {
  if (s.size() > max) s.resize(max);
  return s;
}

}  // namespace

Lister::Lister(console::Console& consoleRef, std::string path)
    : console(consoleRef),
      exePath(std::move(path)),
      programNameExt(cut(dos::lastComponent(exePath), 79)),
      programName(cut(dos::baseName(exePath), 8)),
      P(lastListRow(consoleRef)),
      R(P - 1),
      buffers(static_cast<std::size_t>(R + 1), std::string(kRowWidth, ' ')) {}

void Lister::blankPage() {
  for (std::string& b : buffers) b.assign(kRowWidth, ' ');
}

int Lister::pageFill(std::int64_t t) {
  N = t;
  list.seek(offsets.get(t));
  int filled = 0;
  while (filled < R + 1 && !atEnd()) {
    ++filled;
    readNextLine(filled);
  }
  // A buffer that receives no list line when a page is built is a blank row.
  for (int k = filled + 1; k <= R + 1; ++k) buffer(k).assign(kRowWidth, ' ');
  return filled;
}

void Lister::markLinesPastEnd() {
  // The lines after the end all start at the end of the file, so that moving
  // up from a page that ended early finds the read position at the end.
  const std::int64_t end = list.size();
  for (std::int64_t k = N + 1; k <= N + R + 1; ++k) offsets.set(k, end);
}

void Lister::endOfListRule(std::int64_t t) {
  markLinesPastEnd();
  N = t + R + 1;
}

void Lister::takeScreenSize() {
  P = lastListRow(console);
  R = P - 1;
  buffers.assign(static_cast<std::size_t>(R + 1), std::string(kRowWidth, ' '));
}

void Lister::LayOut() {
  // The top line as the user sees it: buffer 1's line, or buffer 2's while
  // the end view shows the page moved up by one row.
  const std::int64_t top =
      std::max<std::int64_t>(1, N - R - 1) + static_cast<std::int64_t>(firstShownBuffer_ - 1);
  takeScreenSize();
  const int filled = pageFill(top);
  console::clearScreen(console);  // rows no longer used go blank
  TitleBar();
  StatusLine();
  if (pageDrawn_) PageDraw();
  // A page from line 1 that ends early stays as the start leaves it; any other
  // that reached the end of the list is brought under the invariant, as PgDn does.
  if (filled < R + 1 && top > 1) endOfListRule(top);
}

void Lister::PageDraw() {
  pageDrawn_ = true;
  firstShownBuffer_ = 1;
  for (int k = 1; k <= R; ++k) {
    console::writeAt(console.screen(), 1, k + 1, colours.foreground, colours.background, buffer(k));
  }
  StatusNumber();
}

void Lister::StatusNumber() { writeStatusValue(N - 2); }

void Lister::writeStatusValue(std::int64_t value) {
  // Called often while End runs: no allocation here.
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  const int length = ec == std::errc() ? static_cast<int>(end - digits) : 0;
  const int width = std::max(length, kStatusNumberWidth);
  const int column = kStatusNumberColumn + kStatusNumberWidth - width;
  if (width != lastStatusWidth_) {
    // The label moves with the number's first column, over the blanks in
    // front of it, and they come back behind it when the number shrinks.
    const int label = std::max(column - static_cast<int>(kLineLabel.size()), kLineBlanksColumn);
    char tail[kRowWidth];
    const int blanks = label - kLineBlanksColumn;
    std::fill(tail, tail + blanks, ' ');
    const std::size_t labelLength =
        std::min(kLineLabel.size(), static_cast<std::size_t>(std::max(column - label, 0)));
    std::copy_n(kLineLabel.data(), labelLength, tail + blanks);
    console::writeAt(console.screen(), kLineBlanksColumn, P + 1, kBarForeground, kBarBackground,
                     std::string_view(tail, static_cast<std::size_t>(blanks) + labelLength));
  }
  char field[32];
  std::fill(field, field + (width - length), ' ');
  std::copy(digits, digits + length, field + (width - length));
  console::writeAt(console.screen(), column, P + 1, kBarForeground, kBarBackground,
                   std::string_view(field, static_cast<std::size_t>(width)));
  lastStatusWidth_ = width;
}

void Lister::EndView() { showMovedUp(N - 1); }

void Lister::showMovedUp(std::int64_t status) {
  pageDrawn_ = true;
  firstShownBuffer_ = 2;
  for (int k = 2; k <= R + 1; ++k) {
    console::writeAt(console.screen(), 1, k, colours.foreground, colours.background, buffer(k));
  }
  writeStatusValue(status);
}

void Lister::TitleBar() {
  console::Screen& screen = console.screen();
  console::writeAt(screen, 1, 1, kBarForeground, kBarBackground, std::string(kRowWidth, ' '));
  std::string title;
  if (!source.title.empty()) {
    title = source.title;
  } else if (header.bbsName.empty()) {
    title = kVersionBanner;
  } else if (header.listKind == kAllFilesList) {
    title = "An allfileslisting from " + header.bbsName;
  } else if (header.listKind == kNewFilesList) {
    title = "A newfileslisting from " + header.bbsName;
  }
  console::writeCentred(screen, 1, kBarForeground, kBarBackground, title);
}

void Lister::StatusLine() {
  const std::string text = std::string(kStatusLabel) + console::padRight(programNameExt, 12) +
                           std::string(kStatusMiddle);
  console::writeAt(console.screen(), 1, P + 1, kBarForeground, kBarBackground, text);
  lastStatusWidth_ = kStatusNumberWidth;
  StatusNumber();
}

void Lister::ErrorBeep() { console.bell(); }

}  // namespace lister
