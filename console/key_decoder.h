// Terminal input bytes to keys, as a pure machine: fed bytes and told the time,
// it hands out keys as BIOS keyboard service 0 would give them. It never reads.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/key.h"

namespace console {

// The key a plain byte gives: its character with the US-layout scan code
// (letters, digits, punctuation, Enter 28/13, Backspace 14/8, Tab, Esc 1/27,
// Space 57/32, Ctrl+letter). A byte of 128 or more has scan code 0.
[[nodiscard]] Key keyForChar(std::uint8_t ch);

class KeyDecoder {
 public:
  // How long a lone ESC waits for the rest of a sequence before it is Esc.
  static constexpr std::uint64_t kEscWaitMs = 50;

  void feed(std::uint8_t byte, std::uint64_t nowMs);
  // Lets the clock run: a lone ESC older than kEscWaitMs becomes the Esc key.
  void advance(std::uint64_t nowMs);
  // The time at which advance() may produce a key; 0 when nothing waits.
  [[nodiscard]] std::uint64_t deadline() const;

  [[nodiscard]] bool hasKey() const { return !keys_.empty(); }
  [[nodiscard]] Key takeKey();
  [[nodiscard]] const Key& peekKey() const { return keys_.front(); }

 private:
  // An escape sequence longer than this is dropped whole, up to its final byte.
  static constexpr std::size_t kMaxSequence = 32;

  void feedPlain(std::uint8_t byte);
  void feedSequence(std::uint8_t byte);
  void feedMouseX10(std::uint8_t byte);
  void finishSequence();
  void finishCsi(std::string_view body);
  void finishSs3(std::string_view body);
  void decodeUtf8(std::uint8_t byte);
  void dropSequence();
  // Keys waiting beyond this many are dropped.
  static constexpr std::size_t kMaxKeys = 4096;

  void pushKey(const Key& key);
  void push(std::uint8_t scan, std::uint8_t ch) { pushKey(Key{scan, ch}); }

  std::deque<Key> keys_;
  std::string pending_;           // an escape sequence being collected, from its ESC
  bool overflow_ = false;         // pending_ reached kMaxSequence; the rest is skipped
  std::uint64_t lastByteMs_ = 0;  // when the last byte of pending_ arrived
  std::string x10_;               // the three raw bytes of a legacy mouse report
  bool inX10_ = false;
  std::uint32_t utf8Code_ = 0;  // a UTF-8 character being collected
  int utf8Left_ = 0;            // continuation bytes still expected
  int utf8Length_ = 0;          // its length in bytes
};

}  // namespace console
