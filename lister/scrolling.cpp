// The scrolling operations of the key loop: one line, one page, the start, the
// end, and smooth scrolling. Each one leaves the page invariant (lister.h)
// restored and the read position at the start of line N.
#include <algorithm>

#include "lister/lister.h"
#include "lister/long_run.h"

namespace lister {

namespace {
// The remembered scroll key after End stopped by a key: no scroll key has it.
constexpr std::uint8_t kNoScrollKey = 2;
constexpr int kSmoothStepMs = 100;
}  // namespace

void Lister::LineUp(std::uint8_t keyScan) {
  if (atTop()) {
    ErrorBeep();
    return;
  }
  scrollKey = keyScan;
  if (atEnd()) markLinesPastEnd();
  std::rotate(buffers.rbegin(), buffers.rbegin() + 1, buffers.rend());
  const std::int64_t above = N - R - 2;
  if (offsets.get(above) < firstLineOffset) offsets.set(above, firstLineOffset);
  readListLine(offsets.get(above), buffer(1));
  --N;
  list.seek(offsets.get(N));
  PageDraw();
}

void Lister::LineDown(std::uint8_t keyScan) {
  if (atEnd()) {
    ErrorBeep();
    EndView();
    return;
  }
  scrollKey = keyScan;
  std::rotate(buffers.begin(), buffers.begin() + 1, buffers.end());
  list.seek(offsets.get(N));
  readNextLine(R + 1);
  PageDraw();
}

void Lister::PageDown(std::uint8_t keyScan) {
  if (atEnd()) {
    ErrorBeep();
    return;
  }
  scrollKey = keyScan;
  blankPage();
  // The look-ahead line becomes the top line: the page moves by R lines.
  const std::int64_t top = N - 1;
  pageFill(top);
  PageDraw();
  if (atEnd()) endOfListRule(top);
}

void Lister::PageUp(std::uint8_t keyScan) {
  if (atTop()) {
    ErrorBeep();
    return;
  }
  scrollKey = keyScan;
  const std::int64_t top = std::max<std::int64_t>(1, N - 2 * std::int64_t{R + 1} + 1);
  if (offsets.get(top) < firstLineOffset) offsets.set(top, firstLineOffset);
  blankPage();
  pageFill(top);
  PageDraw();
}

void Lister::GoHome() {
  if (atTop()) {
    ErrorBeep();
    return;
  }
  // The numbering starts again at the list's first line.
  offsets.set(1, firstLineOffset);
  pageFill(1);
  PageDraw();
}

void Lister::GoEnd() {
  // Every line is passed once and its start recorded; a waiting key (looked
  // at, not taken) stops the run. The lines' rows are not needed (the page is
  // filled afresh below), so they are not built. The count runs on the status
  // line: it is written when the screen is shown, which the user cannot tell
  // from every line.
  LongRun run(console);
  PassedLines passed;
  while (!atEnd() && !console.keyPressed()) {
    ioCheck(list.passLines(run.linesPerLook(), nullptr, passed), dos::CheckSite::endRun, exePath,
            kListFileShrunk);
    offsets.setRun(N + 1, passed.next.data(), passed.count);
    N += static_cast<std::int64_t>(passed.count);
    if (run.passed(passed.count)) {
      StatusNumber();
      console.present();
    }
  }
  StatusNumber();
  if (!atEnd()) {
    // A whole page with the last line read on the last list row.
    pageFill(std::max<std::int64_t>(1, N - R));
    scrollKey = kNoScrollKey;
    PageDraw();
    return;
  }
  const std::int64_t top = std::max<std::int64_t>(1, N - R - 1);
  blankPage();
  if (pageFill(top) == R + 1) {
    // The last line of the list is the look-ahead line: show it on the last
    // list row, with the number of the line above it.
    showMovedUp(N - 2);
  } else {
    PageDraw();
    endOfListRule(top);
  }
}

void Lister::SmoothScroll() {
  // It can run for minutes: a window resized meanwhile gets its new page at once.
  const auto step = [this] {
    console.delay(kSmoothStepMs);
    if (console.takeResize()) LayOut();
  };
  if (scrollKey == console::scan::up || scrollKey == console::scan::pgUp) {
    while (!atTop() && !console.keyPressed()) {
      LineUp(console::scan::space);
      step();
    }
  } else if (scrollKey == console::scan::down || scrollKey == console::scan::pgDn) {
    while (!atEnd() && !console.keyPressed()) {
      LineDown(console::scan::space);
      step();
    }
  }
}

}  // namespace lister
