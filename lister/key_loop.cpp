// The lister's start, its key loop with the dispatch of every key, the exit
// question, and the lister's shutdown.
#include "console/console_output.h"
#include "console/fast_write.h"
#include "console/frame.h"
#include "console/screen.h"
#include "lister/lister.h"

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

void Lister::RunLister() {
  StartLister();
  while (HandleKey(console.readKey())) {
  }
  // The memory of the run is given back before the requests are written.
  offsets.clear();
  overview.clear();
  overview.shrink_to_fit();
  overviewTexts.clear();
  overviewTexts.shrink_to_fit();
  if (!tagList.empty()) WriteRequests();
  console::clearScreen(console);
  console.cursor().visible = true;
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
  // Marking files (T, R) and the tag list (V) come with the request route;
  // until then they are keys without a meaning.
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

void Lister::WriteRequests() {
  // The request output (outbound files, netmail requests or the tag file) is
  // written here once the keys that fill the tag list exist; no key adds a
  // name yet, so the tag list is always empty at the exit.
}

}  // namespace lister
