// The lister's start, its key loop with the dispatch of every key, the exit
// question, and the lister's shutdown.
#include "console/console_output.h"
#include "console/fast_write.h"
#include "console/frame.h"
#include "console/modal_wait.h"
#include "console/screen.h"
#include "lister/lister.h"
#include "request/tag_pick.h"
#include "request/write_requests.h"

namespace lister {

namespace {

std::uint8_t upperChar(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

}  // namespace

void Lister::StartLister() {
  // The window may have taken another size since start-up (at the introduction).
  takeScreenSize();
  offsets.clear();
  offsets.set(1, firstLineOffset);
  N = 1;
  ioCheck(config::LoadColours(colours), "0005:0011", config::kColourFileName);
  ioCheck(LoadConfigFor(source, exePath, config), "0005:0016", config::kConfigFileName);
  pageFill(1);
  console::clearScreen(console);
  console.cursor().visible = false;
  TitleBar();
  StatusLine();
  ShowOverview();
  PageDraw();
}

void Lister::cursorBelowStatusLine() {
  console.cursor().col = 1;
  console.cursor().row = P + 2;
}

int Lister::RunLister() {
  StartLister();
  while (HandleKey(console.readKey())) {
  }
  request::RequestOutcome outcome = request::RequestOutcome::done();
  if (!tagList.empty()) {
    // A route's console lines (a netmail error, a waiting mailer) come below
    // what the lister leaves standing, not over its title bar; past the
    // bottom the console scrolls the screen up for them. A new window size
    // while a route waits gets the lister's screen laid out again first, so
    // the line-offset table is given back only afterwards.
    cursorBelowStatusLine();
    outcome = request::WriteRequests(console, tagList, config, exePath, [this] {
      LayOut();
      cursorBelowStatusLine();
    });
  }
  releaseMemory();
  switch (outcome.kind) {
    case request::RequestOutcome::Kind::done:
      break;
    case request::RequestOutcome::Kind::runTimeError:
      throw RunTimeError{outcome.code, outcome.location, outcome.path, {}};
    case request::RequestOutcome::Kind::stop:
      // Its line stays on the screen for the user to read.
      console.cursor().visible = true;
      return outcome.code;
  }
  console::clearScreen(console);
  console.cursor().visible = true;
  return 0;
}

void Lister::releaseMemory() {
  offsets.clear();
  overview.clear();
  overview.shrink_to_fit();
  overviewTexts.clear();
  overviewTexts.shrink_to_fit();
}

std::vector<std::string> Lister::shownRows() const {
  // From the buffers, not the screen: a search hit's mark shows upper-cased
  // text over the line it found.
  std::vector<std::string> rows;
  for (int k = firstShownBuffer_; k < firstShownBuffer_ + R; ++k) rows.push_back(buffer(k));
  return rows;
}

bool Lister::HandleKey(const console::Key& key) {
  namespace scan = console::scan;
  if (console::isResize(key)) {
    LayOut();
    return true;
  }
  switch (key.scan) {
    case scan::up:
      LineUp(key.scan);
      return true;
    case scan::down:
      LineDown(key.scan);
      return true;
    case scan::pgDn:
      PageDown(key.scan);
      return true;
    case scan::pgUp:
      PageUp(key.scan);
      return true;
    case scan::home:
      GoHome();
      return true;
    case scan::end:
      GoEnd();
      return true;
    case scan::f1:
      ShowHelp();
      return true;
    default:
      break;
  }
  switch (upperChar(key.ch)) {
    case 'I':
      ShowInfo();
      return true;
    case 'S':
      SearchItem();
      return true;
    case 'L':
      SearchAgain();
      return true;
    case 'A':
      if (!overviewPresent) break;  // a plain-text list without an area file
      ShowOverview();
      return true;
    case 'R':
    case 'T':
      // R marks files in the request mode, T in the tag mode; the other key
      // of the mode has no meaning and beeps.
      if ((upperChar(key.ch) == 'R') != config.requestMode()) break;
      request::TagFromPage(console, shownRows(), tagList, [this] { return layOutForPickList(); });
      PageDraw();
      return true;
    case 'V':
      request::ViewTagList(console, tagList, [this] { return layOutForPickList(); });
      PageDraw();
      return true;
    case 'C':
      ioCheck(config::SaveColours(colours), "0005:0040", config::kColourFileName);
      return true;
    default:
      break;
  }
  switch (key.scan) {
    case scan::left:
      config::NextBackground(colours);
      PageDraw();
      return true;
    case scan::right:
      config::NextForeground(colours);
      PageDraw();
      return true;
    case scan::space:
      SmoothScroll();
      return true;
    case scan::esc:
      return !ExitQuestion();
    default:
      break;
  }
  ErrorBeep();
  return true;
}

int Lister::layOutForPickList() {
  LayOut();
  return P;
}

bool Lister::ExitQuestion() {
  const std::uint8_t attr = console::makeAttr(kAlertForeground, kAlertBackground);
  const auto question = [this] {
    console::writeCentred(console.screen(), P / 2, kAlertForeground, kAlertBackground,
                          "Do you really want to exit? (Y/N)");
  };
  console::growBox(console, 22, P / 2 - 1, 58, P / 2 + 1, 1, attr);
  question();
  // A new window size shows the box at once in the middle of the new page.
  const console::Key answer = console::waitForKey(console, [&] {
    LayOut();
    console::drawFrame(console.screen(), 22, P / 2 - 1, 58, P / 2 + 1, 1, attr, true);
    question();
  });
  scrollKey = answer.scan;
  if (upperChar(answer.ch) == 'Y') return true;
  PageDraw();
  return false;
}

}  // namespace lister
