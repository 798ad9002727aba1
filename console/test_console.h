// The console's test double: an in-memory screen, a script of keys, and a clock
// that only moves when the program pauses or a test advances it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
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

  [[nodiscard]] std::size_t keysLeft() const { return keys_.size(); }
  [[nodiscard]] int bells() const { return bells_; }
  [[nodiscard]] int presents() const { return presents_; }
  [[nodiscard]] bool mouseReporting() const { return mouse_; }
  [[nodiscard]] const std::vector<int>& delays() const { return delays_; }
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
    int polls;  // keyPressed() answers no this many more times
  };
  std::deque<Scripted> keys_;
  int bells_ = 0;
  int presents_ = 0;
  bool mouse_ = false;
  std::uint64_t now_ = 0;
  std::vector<int> delays_;
};

}  // namespace console
