// The lister's start, its key loop with the dispatch of every key, the exit
// question, and the lister's shutdown.
#include "console/console_output.h"
#include "console/fast_write.h"
#include "console/frame.h"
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
  offsets.clear();
  offsets.set(1, firstLineOffset);
  N = 1;
  ioCheck(config::LoadColours(colours), "0005:0011");
  ioCheck(config::LoadConfig(exePath, config), "0005:0016");
  pageFill(1);
  console::clearScreen(console);
  console.cursor().visible = false;
  TitleBar();
  StatusLine();
  ShowOverview();
  PageDraw();
}

int Lister::RunLister() {
  StartLister();
  while (HandleKey(console.readKey())) {
  }
  // The memory of the run is given back before the requests are written.
  offsets.clear();
  overview.clear();
  overview.shrink_to_fit();
  overviewTexts.clear();
  overviewTexts.shrink_to_fit();
  if (!tagList.empty()) {
    // A route's console lines (a netmail error, a waiting mailer) come below
    // what the lister leaves standing, not over its title bar; past the
    // bottom the console scrolls the screen up for them.
    console.cursor().col = 1;
    console.cursor().row = P + 2;
    const request::RequestOutcome outcome =
        request::WriteRequests(console, tagList, config, exePath);
    switch (outcome.kind) {
      case request::RequestOutcome::Kind::done:
        break;
      case request::RequestOutcome::Kind::runTimeError:
        throw RunTimeError{outcome.code, outcome.location, outcome.path};
      case request::RequestOutcome::Kind::stop:
        // Its line stays on the screen for the user to read.
        console.cursor().visible = true;
        return outcome.code;
    }
  }
  console::clearScreen(console);
  console.cursor().visible = true;
  return 0;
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
      ShowOverview();
      return true;
    case 'R':
    case 'T':
      // R marks files in the request mode, T in the tag mode; the other key
      // of the mode has no meaning and beeps.
      if ((upperChar(key.ch) == 'R') != config.requestMode()) break;
      request::TagFromPage(console, shownRows(), tagList);
      PageDraw();
      return true;
    case 'V':
      request::ViewTagList(console, tagList);
      PageDraw();
      return true;
    case 'C':
      ioCheck(config::SaveColours(colours), "0005:0040");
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

bool Lister::ExitQuestion() {
  const int middle = P / 2;
  const std::uint8_t attr = console::makeAttr(kAlertForeground, kAlertBackground);
  console::growBox(console, 22, middle - 1, 58, middle + 1, 1, attr);
  console::writeCentred(console.screen(), middle, kAlertForeground, kAlertBackground,
                        "Do you really want to exit? (Y/N)");
  const console::Key answer = console.readKey();
  scrollKey = answer.scan;
  if (upperChar(answer.ch) == 'Y') return true;
  PageDraw();
  return false;
}

}  // namespace lister
