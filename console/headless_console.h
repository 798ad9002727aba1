// A console without a terminal, for runs that need no keys (the text export
// started from a script or with its output redirected): drawing goes into the
// cell screen only, the clock is real, and no key is ever waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/key_decoder.h"
#include "text/cp437.h"

namespace console {

class HeadlessConsole final : public Console {
 public:
  HeadlessConsole() : Console(80, 25) {}

  // There is no keyboard: a program that asks for a key gets Esc at once,
  // never a wait that cannot end.
  Key readKey() override { return keyForChar(27); }
  bool hasKeyboard() const override { return false; }
  bool keyPressed() override { return false; }
  void delay(int) override {}
  std::uint64_t nowMs() override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
  void bell() override {}
  void present() override {}
  void setMouseReporting(bool) override {}

  // The screen's rows up to the last one holding text, each without its
  // trailing blanks, one per line, every byte as its glyph in UTF-8: what a
  // terminal would have shown (no byte of a list reaches the output raw).
  [[nodiscard]] std::string text() const {
    std::string out;
    int last = 0;
    for (int r = 1; r <= screen().rows(); ++r) {
      if (screen().rowText(r).find_first_not_of(' ') != std::string::npos) last = r;
    }
    for (int r = 1; r <= last; ++r) {
      std::string row = screen().rowText(r);
      row.erase(row.find_last_not_of(' ') + 1);
      for (char c : row) out += text::cp437Glyph(static_cast<std::uint8_t>(c));
      out += '\n';
    }
    return out;
  }
};

}  // namespace console
