// The two windows over the list: the help window (F1) with a summary of the
// keys, and the BBS information window (I) with what the list header says about
// the BBS. Both are drawn in white on red over a copy of the screen in slot 2,
// wait for one key, and put that screen back exactly. A new window size while
// one is open lays the lister's screen out again, copies it anew and draws the
// window over it in the middle of the new page.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/fast_write.h"
#include "console/frame.h"
#include "console/modal_wait.h"
#include "console/screen_slots.h"
#include "lister/key_table.h"
#include "lister/lister.h"

namespace lister {

namespace {

constexpr int kWindowSlot = 2;
constexpr int kSingleLine = 1;

void writeAlert(console::Screen& screen, int col, int row, std::string_view text) {
  console::writeAt(screen, col, row, kAlertForeground, kAlertBackground, text);
}

void drawHelp(console::Screen& screen, int P, bool requestMode) {
  const int m = P / 2;
  console::drawFrame(screen, 23, m - 10, 57, m + 11, kSingleLine,
                     console::makeAttr(kAlertForeground, kAlertBackground), true);
  writeAlert(screen, 38, m - 10, "Help");
  // The key table's help lines from row M − 8 on; the two lines of the tag
  // list name the request keys when a route is configured.
  int row = m - 8;
  for (const std::string_view line : helpLines(requestMode)) writeAlert(screen, 26, row++, line);
}

void drawInfo(console::Screen& screen, int P, const list::ListHeader& header) {
  const int m = P / 2;
  console::drawFrame(screen, 5, m - 6, 75, m + 4, kSingleLine,
                     console::makeAttr(kAlertForeground, kAlertBackground), true);
  writeAlert(screen, 38, m - 6, " Info ");
  if (header.bbsName.empty() && header.sysopName.empty() && header.phoneNumber.empty()) {
    console::writeCentred(screen, m - 4, kAlertForeground, kAlertBackground,
                          "No information present.");
    return;
  }
  // The header's texts are the list's; the labels are ASCII, alike in every
  // code page.
  const auto writeHeaderText = [&](int row, const std::string& text) {
    console::writeListText(screen, 9, row, kAlertForeground, kAlertBackground, text);
  };
  writeHeaderText(m - 4, "BBSname      : " + header.bbsName);
  writeHeaderText(m - 3, "Sysopname    : " + header.sysopName);
  writeHeaderText(m - 2, "Phonenumber  : " + header.phoneNumber);
  for (int i = 0; i < 3; ++i) {
    console::writeListCentred(screen, m + i, kAlertForeground, kAlertBackground,
                              header.infoLines[static_cast<std::size_t>(i)]);
  }
}

}  // namespace

void Lister::showWindow(const std::function<void()>& draw) {
  // The copy lives as long as the window.
  console::ScreenSlots slots;
  bool saved = slots.save(kWindowSlot, console_);
  draw();
  [[maybe_unused]] const console::Key closing = console::waitForKey(console_, [&] {
    LayOut();
    if (saved) saved = slots.save(kWindowSlot, console_);
    draw();
  });
  (void)slots.restore(kWindowSlot, console_);
  console_.cursor().visible = false;
}

void Lister::ShowHelp() {
  showWindow([this] { drawHelp(console_.screen(), P(), config_.requestMode()); });
}

void Lister::ShowInfo() {
  showWindow([this] { drawInfo(console_.screen(), P(), opened_.header); });
}

}  // namespace lister
