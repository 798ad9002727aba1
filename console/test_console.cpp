// The console's test double (see test_console.h).
#include "console/test_console.h"

#include "console/key_decoder.h"

namespace console {

void TestConsole::pushChar(char c) { pushKey(keyForChar(static_cast<std::uint8_t>(c))); }

void TestConsole::pushText(const std::string& text) {
  for (char c : text) pushChar(c);
}

void TestConsole::pushKeyAfterPolls(Key key, int polls) { keys_.push_back({key, polls}); }

Key TestConsole::readKey() {
  ++presents_;
  if (keys_.empty() && onScriptEnd) onScriptEnd(*this);
  if (keys_.empty()) throw ScriptEnded{};
  const Key k = keys_.front().key;
  keys_.pop_front();
  return k;
}

bool TestConsole::keyPressed() {
  if (keys_.empty()) return false;
  if (keys_.front().polls > 0) {
    --keys_.front().polls;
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
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (int c = 1; c <= screen().cols(); ++c) {
    const std::uint8_t a = screen().at(c, row).attr;
    out += hex[a >> 4];
    out += hex[a & 15];
  }
  return out;
}

}  // namespace console
