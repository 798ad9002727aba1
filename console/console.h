// The console the program talks to: the cell screen, the cursor, the console's
// text attribute, and the platform services (keys, time, bell) behind virtual
// calls. TerminalConsole puts it on a real terminal; TestConsole keeps it in
// memory for tests. No process-wide state: two consoles can live side by side.
#pragma once

#include <cstdint>
#include <optional>

#include "console/key.h"
#include "console/screen.h"
#include "text/code_page.h"

namespace console {

struct Cursor {
  int col = 1;
  int row = 1;
  bool visible = true;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

class Console {
 public:
  Console(int cols, int rows) : screen_(cols, rows) {}
  virtual ~Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  [[nodiscard]] Screen& screen() { return screen_; }
  [[nodiscard]] const Screen& screen() const { return screen_; }
  // The console's last row index (rows − 1): fixed at start unless the screen
  // follows the window's size.
  [[nodiscard]] int lastRow() const { return screen_.rows() - 1; }

  // From now on the screen follows the window's size. readKey() then hands
  // out a resize event (isResize) as soon as the screen has taken a new size,
  // before any key typed after it; whatever waits for a key lays itself out
  // again for screen() and waits on. A window smaller than minCols x minRows
  // is never handed to the program: the console asks for a bigger one on the
  // terminal and waits until it comes, dropping the keys typed meanwhile,
  // except Ctrl-C, which ends the program as SIGINT does; the event follows.
  // Until this is called the screen keeps the size it had at start (a resized
  // window is only repainted).
  void followWindowSize(int minCols, int minRows) {
    following_ = true;
    minCols_ = minCols;
    minRows_ = minRows;
  }
  [[nodiscard]] bool followsWindowSize() const { return following_; }
  [[nodiscard]] int minCols() const { return minCols_; }
  [[nodiscard]] int minRows() const { return minRows_; }

  [[nodiscard]] Cursor& cursor() { return cursor_; }
  [[nodiscard]] const Cursor& cursor() const { return cursor_; }

  // The code page of the list's text (437 until set), for the cells marked as
  // list text and for what is typed into them.
  [[nodiscard]] const text::CodePage& listCodePage() const { return listCodePage_; }
  virtual void setListCodePage(const text::CodePage& page) { listCodePage_ = page; }

  // The attribute of console standard output; empty = the terminal's own colours.
  [[nodiscard]] std::optional<std::uint8_t> textAttr() const { return textAttr_; }
  void setTextAttr(std::optional<std::uint8_t> attr) { textAttr_ = attr; }

  // Waits for one key (or mouse event while mouse reporting is on, or resize
  // event while the screen follows the window) and takes it. The screen is
  // presented before waiting.
  [[nodiscard]] virtual Key readKey() = 0;
  // Whether a user is there to answer with keys (not so without a terminal,
  // where a question can only be refused).
  [[nodiscard]] virtual bool hasKeyboard() const { return true; }
  // For loops that run without waiting for a key (smooth scrolling): when the
  // screen follows the window and the window has taken another size, the
  // screen takes it now and true is returned, as readKey() would hand out its
  // resize event; a window below the minimum is waited for first, as there.
  [[nodiscard]] virtual bool takeResize() { return false; }
  // Whether a key is waiting, without taking it. Cheap enough to call once per
  // line of a million-line run.
  [[nodiscard]] virtual bool keyPressed() = 0;
  // Presents the screen, then pauses.
  virtual void delay(int ms) = 0;
  // Milliseconds of a monotonic clock.
  [[nodiscard]] virtual std::uint64_t nowMs() = 0;
  // The PC speaker's sounds, as the terminal bell.
  virtual void bell() = 0;
  // Sends what changed on the screen (and the cursor) to the user now.
  virtual void present() = 0;
  // Mouse reporting, switched on only while a pick list is shown.
  virtual void setMouseReporting(bool on) = 0;

  // For long runs (End, search, export): presents at most every few tens of ms.
  void presentThrottled() {
    const std::uint64_t now = nowMs();
    if (now - lastPresentMs_ >= kThrottleMs) {
      present();
      lastPresentMs_ = now;
    }
  }

  static constexpr std::uint64_t kThrottleMs = 40;
  // The most columns and rows a screen that follows the window takes: the rest
  // of a bigger window is left alone.
  static constexpr int kMaxCols = 80;
  static constexpr int kMaxRows = 500;

 protected:
  void notePresented(std::uint64_t now) { lastPresentMs_ = now; }
  void resizeScreen(int cols, int rows) { screen_.resize(cols, rows); }

 private:
  Screen screen_;
  Cursor cursor_;
  text::CodePage listCodePage_;
  std::optional<std::uint8_t> textAttr_;
  std::uint64_t lastPresentMs_ = 0;
  bool following_ = false;
  int minCols_ = 0;
  int minRows_ = 0;
};

}  // namespace console
