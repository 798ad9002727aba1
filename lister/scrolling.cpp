// The scrolling operations of the key loop: one line, one page, the start, the
// end, and smooth scrolling: the refusals with their beep (a move up at the top
// from the end view shows the top line again instead), the remembered scroll
// key and the drawing around the page's own moves (page.h), which leave the
// page invariant restored.
#include "lister/lister.h"
#include "lister/long_run.h"

namespace lister {

namespace {
// The remembered scroll key after End stopped by a key: no scroll key has it.
constexpr std::uint8_t kNoScrollKey = 2;
constexpr int kSmoothStepMs = 100;
}  // namespace

bool Lister::showTopAgain() {
  // The end view of a page at the top hides its top line (line 1, or an
  // area's first line), which no move up could show again.
  if (!page_.atTop() || page_.view() != Page::View::movedUp) return false;
  PageDraw();
  return true;
}

void Lister::LineUp(std::uint8_t keyScan) {
  if (page_.atTop()) {
    if (!showTopAgain()) ErrorBeep();
    return;
  }
  scrollKey_ = keyScan;
  page_.lineUp();
  PageDraw();
}

void Lister::LineDown(std::uint8_t keyScan) {
  if (page_.atEnd()) {
    ErrorBeep();
    EndView();
    return;
  }
  scrollKey_ = keyScan;
  page_.lineDown();
  PageDraw();
}

void Lister::PageDown(std::uint8_t keyScan) {
  if (page_.atEnd()) {
    ErrorBeep();
    return;
  }
  scrollKey_ = keyScan;
  page_.pageDown();
  PageDraw();
  page_.endOfListRule();
}

void Lister::PageUp(std::uint8_t keyScan) {
  if (page_.atTop()) {
    if (!showTopAgain()) ErrorBeep();
    return;
  }
  scrollKey_ = keyScan;
  page_.pageUp();
  PageDraw();
}

void Lister::GoHome() {
  if (page_.atTop()) {
    if (!showTopAgain()) ErrorBeep();
    return;
  }
  page_.home();
  PageDraw();
}

void Lister::GoEnd() {
  // Every line is passed once and its start recorded; a waiting key (looked
  // at, not taken) stops the run. The lines' rows are not needed (the page is
  // filled afresh below), so they are not built. The count runs on the status
  // line: it is written when the screen is shown, which the user cannot tell
  // from every line.
  LongRun run(console_);
  list::PassedLines passed;
  while (!page_.atEnd() && !console_.keyPressed()) {
    ioCheck(page_.passLines(run.linesPerLook(), nullptr, passed), dos::CheckSite::endRun,
            opened_.path, list::kListFileShrunk);
    if (run.passed(passed.count)) {
      StatusNumber();
      console_.present();
    }
  }
  StatusNumber();
  if (!page_.atEnd()) {
    // A whole page with the last line read on the last list row.
    page_.fillWithLastReadIn(page_.R());
    scrollKey_ = kNoScrollKey;
    PageDraw();
    return;
  }
  page_.fillWithLastReadIn(page_.R() + 1);
  if (!page_.endsEarly()) {
    // The last line of the list is the look-ahead line: show it on the last
    // list row, with the number of the line above it.
    showMovedUp(page_.statusNumber());
  } else {
    PageDraw();
    page_.endOfListRule();
  }
}

void Lister::SmoothScroll() {
  // It can run for minutes: a window resized meanwhile gets its new page at once.
  const auto step = [this] {
    console_.delay(kSmoothStepMs);
    if (console_.takeResize()) LayOut();
  };
  if (scrollKey_ == console::scan::up || scrollKey_ == console::scan::pgUp) {
    while (!page_.atTop() && !console_.keyPressed()) {
      LineUp(console::scan::space);
      step();
    }
  } else if (scrollKey_ == console::scan::down || scrollKey_ == console::scan::pgDn) {
    while (!page_.atEnd() && !console_.keyPressed()) {
      LineDown(console::scan::space);
      step();
    }
  }
}

}  // namespace lister
