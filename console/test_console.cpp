// The console's test double (see test_console.h).
#include "console/test_console.h"

#include <algorithm>

#include "console/key_decoder.h"
#include "text/numbers.h"

namespace console {

void TestConsole::pushChar(char c) { pushKey(keyForChar(static_cast<std::uint8_t>(c))); }

void TestConsole::pushText(const std::string& text) {
  for (char c : text) pushChar(c);
}

void TestConsole::pushKeyAfterPolls(Key key, int polls) { keys_.push_back({key, polls}); }

void TestConsole::pushResize(int cols, int rows) {
  Scripted s{Key{}, 0};
  s.resize = true;
  s.cols = cols;
  s.rows = rows;
  keys_.push_back(s);
}

Key TestConsole::readKey() {
  ++presents_;
  for (;;) {
    if (keys_.empty() && onScriptEnd) onScriptEnd(*this);
    if (keys_.empty()) throw ScriptEnded{};
    if (const std::optional<bool> resized = takeScripted(); resized) {
      if (*resized) return resizeEvent();
      continue;
    }
    const Key key = keys_.front().key;
    keys_.pop_front();
    return key;
  }
}

bool TestConsole::takeResize() {
  bool resized = false;
  while (!keys_.empty() && (keys_.front().resize || windowTooSmall_)) {
    resized = takeScripted().value_or(false) || resized;
  }
  return resized;
}

std::optional<bool> TestConsole::takeScripted() {
  const Scripted next = keys_.front();
  if (!next.resize && !windowTooSmall_) return std::nullopt;
  keys_.pop_front();
  if (!next.resize) {
    if (next.key.ch == 3 && next.key.mouse == Mouse::none) throw Interrupted{};
    ++dropped_;
    return false;
  }
  if (!followsWindowSize()) {
    ++repaints_;
    return false;
  }
  windowTooSmall_ = next.cols < minCols() || next.rows < minRows();
  if (windowTooSmall_) return false;
  const int cols = std::min(next.cols, kMaxCols);
  const int rows = std::min(next.rows, kMaxRows);
  if (cols == screen().cols() && rows == screen().rows()) {
    ++repaints_;
    return false;
  }
  resizeScreen(cols, rows);
  return true;
}

bool TestConsole::keyPressed() {
  // A resize is no key, and nothing is one while the window is too small. A
  // key scripted after a resize is waiting all the same: the terminal takes
  // the new size only at the next key wait, which hands out the event first.
  if (windowTooSmall_) return false;
  const auto key =
      std::find_if(keys_.begin(), keys_.end(), [](const Scripted& s) { return !s.resize; });
  if (key == keys_.end()) return false;
  if (key->polls > 0) {
    --key->polls;
    return false;
  }
  return true;
}

std::string TestConsole::dump() const {
  std::string out;
  for (int r = 1; r <= screen().rows(); ++r) {
    out += screen().rowText(r);
    out += '\n';
  }
  return out;
}

std::string TestConsole::attrRow(int row) const {
  std::string out;
  for (int c = 1; c <= screen().cols(); ++c) out += text::hexDigits(screen().at(c, row).attr, 2);
  return out;
}

}  // namespace console
