// The console's test double: an in-memory screen, a script of keys and window
// resizes, and a clock that only moves when the program pauses or a test
// advances it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"

namespace console {

class TestConsole : public Console {
 public:
  explicit TestConsole(int rows = 25, int cols = 80) : Console(cols, rows) {}

  // Keys the program will read, in order.
  void pushKey(Key key) { keys_.push_back({key, 0}); }
  void pushKeys(std::initializer_list<Key> keys) {
    for (const Key& k : keys) keys_.push_back({k, 0});
  }
  // A plain character key with its US-layout scan code (letters, digits, Enter…).
  void pushChar(char c);
  void pushText(const std::string& text);
  // The key becomes waiting only after `polls` calls of keyPressed() have said
  // no: how tests stop End, search or smooth scrolling part-way.
  void pushKeyAfterPolls(Key key, int polls);
  // The window takes the size cols x rows at this point of the script, as the
  // terminal console sees it at a key wait. While the screen follows the window
  // (followWindowSize) readKey() gives the screen the new size (at most kMaxCols
  // x kMaxRows) and hands out a resize event; a size below the minimum is held
  // back: the scripted keys after it are dropped (Ctrl-C throws Interrupted, as
  // the program ends by SIGINT there) until a size that fits comes, which is then
  // handed out. A resize that leaves the screen's size as it was, and every
  // resize while the screen does not follow the window, only repaints.
  // keyPressed() looks past resizes to the first key scripted after them.
  void pushResize(int cols, int rows);
  struct Interrupted {};

  [[nodiscard]] std::size_t keysLeft() const { return keys_.size(); }
  [[nodiscard]] int bells() const { return bells_; }
  [[nodiscard]] int presents() const { return presents_; }
  [[nodiscard]] bool mouseReporting() const { return mouse_; }
  [[nodiscard]] const std::vector<int>& delays() const { return delays_; }
  // Scripted resizes that only repainted, and keys dropped while the window
  // was too small.
  [[nodiscard]] int repaints() const { return repaints_; }
  [[nodiscard]] int droppedKeys() const { return dropped_; }
  void advance(std::uint64_t ms) { now_ += ms; }

  // Called with the console each time readKey() finds the script empty; a test
  // may push more keys from it. Without one (or when it pushes none) readKey()
  // throws ScriptEnded so that a test never hangs.
  std::function<void(TestConsole&)> onScriptEnd;
  struct ScriptEnded {};

  // The screen as text: one line per row, code-page-437 bytes as stored.
  [[nodiscard]] std::string dump() const;
  // The attributes of one row as two hex digits per cell.
  [[nodiscard]] std::string attrRow(int row) const;

  Key readKey() override;
  // Takes the resizes at the front of the script, as readKey() would.
  bool takeResize() override;
  bool keyPressed() override;
  void delay(int ms) override {
    delays_.push_back(ms);
    now_ += static_cast<std::uint64_t>(ms);
  }
  std::uint64_t nowMs() override { return now_; }
  void bell() override { ++bells_; }
  void present() override { ++presents_; }
  void setMouseReporting(bool on) override { mouse_ = on; }

 private:
  struct Scripted {
    Key key;
    int polls;            // keyPressed() answers no this many more times
    bool resize = false;  // a window resize to cols x rows instead of a key
    int cols = 0;
    int rows = 0;
  };
  // Acts on the front of the script when it is a resize, or a key typed while
  // the window is too small (dropped; Ctrl-C throws Interrupted): true when the
  // screen took a new size, false when it did not; nothing for a key to hand out.
  std::optional<bool> takeScripted();

  std::deque<Scripted> keys_;
  int bells_ = 0;
  int presents_ = 0;
  int repaints_ = 0;
  int dropped_ = 0;
  bool windowTooSmall_ = false;
  bool mouse_ = false;
  std::uint64_t now_ = 0;
  std::vector<int> delays_;
};

}  // namespace console
