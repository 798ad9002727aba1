// The lister's start, its key loop (each key by its row in the key table), the
// error beep, the exit question, and the lister's shutdown.
#include "config/config_lookup.h"
#include "console/console_output.h"
#include "console/fast_write.h"
#include "console/frame.h"
#include "console/modal_wait.h"
#include "console/screen.h"
#include "lister/key_table.h"
#include "lister/lister.h"
#include "lister/open_list_source.h"
#include "request/write_requests.h"
#include "text/ascii_case.h"

namespace lister {

void Lister::StartLister() {
  // The window may have taken another size since start-up (at the introduction).
  takeScreenSize();
  // Each is read from where it is found first, the current directory or the
  // user's configuration directory; C saves the colours back there.
  // The look-up comes first: within one call its path could be taken unset.
  // A file refused for what it is (no regular file, too large) says why.
  std::string refusal;
  const dos::DosError colourLookup = config::configFilePath(config::kColourFileName, colourFile_);
  ioCheck(colourLookup, dos::CheckSite::coloursLoad, colourFile_);
  const dos::DosError coloursLoaded = config::LoadColours(colours_, colourFile_, &refusal);
  ioCheck({coloursLoaded, dos::CheckSite::coloursLoad, colourFile_, refusal});
  std::string configFile;
  const dos::DosError configLookup = config::configFilePath(config::kConfigFileName, configFile);
  ioCheck(configLookup, dos::CheckSite::configLoad, configFile);
  const dos::DosError configLoaded =
      LoadConfigFor(opened_.source, opened_.path, config_, configFile, &refusal);
  ioCheck({configLoaded, dos::CheckSite::configLoad, configFile, refusal});
  page_.start();
  console::clearScreen(console_);
  console_.cursor().visible = false;
  TitleBar();
  StatusLine();
  ShowOverview();
  PageDraw();
}

void Lister::cursorBelowStatusLine() {
  console_.cursor().col = 1;
  console_.cursor().row = P() + 2;
}

int Lister::RunLister(std::vector<std::string>& unsavedNames) {
  StartLister();
  while (HandleKey(console_.readKey())) {
  }
  request::RequestOutcome outcome = request::RequestOutcome::done();
  if (!tagList_.empty()) {
    // A route's console lines (a netmail error, a waiting mailer) come below
    // what the lister leaves standing, not over its title bar; past the
    // bottom the console scrolls the screen up for them. A new window size
    // while a route waits gets the lister's screen laid out again first, so
    // the line-offset table is given back only afterwards.
    cursorBelowStatusLine();
    outcome = request::WriteRequests(console_, tagList_, config_, opened_.path, [this] {
      LayOut();
      cursorBelowStatusLine();
    });
  }
  releaseMemory();
  unsavedNames = outcome.unsaved;
  switch (outcome.kind) {
    case request::RequestOutcome::Kind::done:
      break;
    case request::RequestOutcome::Kind::runTimeError:
      ioCheck(outcome.failure);
      break;
    case request::RequestOutcome::Kind::stop:
      // Its line stays on the screen for the user to read.
      console_.cursor().visible = true;
      return outcome.code;
  }
  console::clearScreen(console_);
  // What was written where, on the cleared screen.
  if (!outcome.summary.empty()) console::writeLine(console_, outcome.summary);
  console_.cursor().visible = true;
  return 0;
}

void Lister::releaseMemory() {
  page_.releaseTable();
  overview_.release();
}

void Lister::ErrorBeep() { console_.bell(); }

bool Lister::HandleKey(const console::Key& key) {
  if (console::isResize(key)) {
    LayOut();
    return true;
  }
  if (const KeyBinding* binding = bindingFor(*this, key)) return binding->handle(*this, key);
  ErrorBeep();
  return true;
}

int Lister::layOutForPickList() {
  LayOut();
  return P();
}

console::Key AskExitQuestion(console::Console& console, const std::function<int()>& P,
                             const std::function<void()>& layOut) {
  const std::uint8_t attr = console::makeAttr(kAlertForeground, kAlertBackground);
  const auto question = [&] {
    console::writeCentred(console.screen(), P() / 2, kAlertForeground, kAlertBackground,
                          "Do you really want to exit? (Y/N)");
  };
  console::growBox(console, 22, P() / 2 - 1, 58, P() / 2 + 1, 1, attr);
  question();
  // A new window size shows the box at once in the middle of the new page.
  return console::waitForKey(console, [&] {
    layOut();
    console::drawFrame(console.screen(), 22, P() / 2 - 1, 58, P() / 2 + 1, 1, attr, true);
    question();
  });
}

bool Lister::ExitQuestion() {
  const console::Key answer = AskExitQuestion(
      console_, [this] { return P(); }, [this] { LayOut(); });
  scrollKey_ = answer.scan;
  if (text::upperByte(answer.ch) == 'Y') return true;
  PageDraw();
  return false;
}

}  // namespace lister
