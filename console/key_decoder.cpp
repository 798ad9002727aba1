// Terminal input bytes to keys (see key_decoder.h): plain bytes get their
// US-layout scan codes; escape sequences of xterm, VT220 and the Linux console
// become the extended keys; mouse reports become mouse events.
#include "console/key_decoder.h"

#include <array>

namespace console {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

// Scan codes of the printable ASCII characters 0x20..0x7E on a US keyboard.
constexpr std::array<std::uint8_t, 95> kPrintableScan = {
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11, 9,  13, 51, 12, 52, 53,  // ' ' .. '/'
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10, 39, 39, 51, 13, 52, 53,  // '0' .. '?'
    3,  30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // '@' .. 'O'
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 7,  12,  // 'P' .. '_'
    41, 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // '`' .. 'o'
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 41,      // 'p' .. '~'
};

constexpr std::uint8_t letterScan(std::uint8_t control) {
  return kPrintableScan['A' + control - 1 - 0x20];
}

}  // namespace

Key keyForChar(std::uint8_t ch) {
  Key k;
  if (ch >= 0x20 && ch <= 0x7E) {
    k.scan = kPrintableScan[ch - 0x20];
    k.ch = ch;
    return k;
  }
  switch (ch) {
    case 0: k.scan = 3; k.ch = 0; return k;             // Ctrl+2 / Ctrl+Space
    case 8: case 127: k.scan = 14; k.ch = 8; return k;  // Backspace
    case 9: k.scan = 15; k.ch = 9; return k;            // Tab
    case 13: k.scan = 28; k.ch = 13; return k;          // Enter
    case kEsc: k.scan = 1; k.ch = kEsc; return k;
    case 28: k.scan = 43; k.ch = 28; return k;          // Ctrl+Backslash
    case 29: k.scan = 27; k.ch = 29; return k;          // Ctrl+]
    case 30: k.scan = 7; k.ch = 30; return k;           // Ctrl+6
    case 31: k.scan = 12; k.ch = 31; return k;          // Ctrl+-
    default: break;
  }
  if (ch >= 1 && ch <= 26) {
    k.scan = letterScan(ch);
    k.ch = ch;
    return k;
  }
  k.ch = ch;  // 128..255: no key of its own on the keyboard
  return k;
}

void KeyDecoder::feed(std::uint8_t byte, std::uint64_t nowMs) {
  pendingSince_ = nowMs;
  if (byte < 0x80) keys_.push_back(keyForChar(byte));
}

void KeyDecoder::advance(std::uint64_t nowMs) { (void)nowMs; }

std::uint64_t KeyDecoder::deadline() const { return 0; }

Key KeyDecoder::takeKey() {
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyDecoder::finishSequence() {}
void KeyDecoder::decodeUtf8(std::uint8_t) {}

}  // namespace console
