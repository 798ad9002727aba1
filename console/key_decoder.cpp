// Terminal input bytes to keys (see key_decoder.h): plain bytes get their
// US-layout scan codes; escape sequences of xterm, VT220 and the Linux console
// become the extended keys; mouse reports become mouse events.
#include "console/key_decoder.h"

#include <array>
#include <optional>

#include "text/cp437.h"

namespace console {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

// Scan codes of the printable ASCII characters 0x20..0x7E on a US keyboard.
// clang-format off
constexpr std::array<std::uint8_t, 95> kPrintableScan = {
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11, 9,  13, 51, 12, 52, 53,  // ' ' .. '/'
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10, 39, 39, 51, 13, 52, 53,  // '0' .. '?'
    3,  30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // '@' .. 'O'
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 7,  12,  // 'P' .. '_'
    41, 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // '`' .. 'o'
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 41,      // 'p' .. '~'
};
// clang-format on

// Scan codes of the control bytes 0..31: Ctrl with a letter has the letter's
// scan code, except for the bytes that are keys of their own on the PC
// (Backspace 8, Tab 9, Enter 13, Esc 27); 0 is Ctrl+2.
constexpr std::array<std::uint8_t, 32> kControlScan = {
    3,  30, 48, 46, 32, 18, 33, 34, 14, 15, 36, 37, 38, 28, 49, 24,
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 1,  43, 27, 7,  12,
};

// The mouse event of a report's button number; none for the middle button,
// releases and anything else.
Mouse mouseButton(int button) {
  switch (button & ~28) {  // without the Shift, Meta and Ctrl bits
    case 0:
      return Mouse::leftButton;
    case 2:
      return Mouse::rightButton;
    case 64:
      return Mouse::wheelUp;
    case 65:
      return Mouse::wheelDown;
    default:
      return Mouse::none;
  }
}

}  // namespace

Key keyForChar(std::uint8_t ch) {
  Key k;
  k.ch = ch;
  if (ch < 0x20) {
    k.scan = kControlScan[ch];
  } else if (ch < 0x7F) {
    k.scan = kPrintableScan[ch - 0x20];
  } else if (ch == 0x7F) {  // what most terminals send for Backspace
    k.scan = scan::backspace;
    k.ch = 8;
  }
  return k;  // 128..255: no key of its own, scan code 0
}

// How an escape sequence is taken apart:
//  - ESC alone waits for the next byte: '[' starts a CSI sequence, 'O' an SS3
//    one; ESC again makes the first one the Esc key; any other byte is Esc
//    followed by that byte's key (how terminals send Alt+x).
//  - A CSI sequence collects parameter and intermediate bytes (0x20..0x3F) up
//    to its final byte (0x40..0x7E); "ESC [ [" is the Linux console's F1..F5
//    prefix and takes one more final byte. Any other byte ends the sequence
//    unfinished: it is dropped and the byte is taken afresh.
//  - Whatever is collected but unknown is swallowed whole, never handed out
//    as keys; past kMaxSequence bytes nothing more is stored.
//  - A lone ESC becomes the Esc key only when no byte followed within
//    kEscWaitMs: terminals send a sequence in one write, a person cannot type
//    ESC and '[' that fast.
void KeyDecoder::feed(std::uint8_t byte, std::uint64_t nowMs) {
  advance(nowMs);
  lastByteMs_ = nowMs;
  if (inX10_) {
    feedMouseX10(byte);
  } else if (!pending_.empty()) {
    feedSequence(byte);
  } else if (utf8Left_ > 0) {
    decodeUtf8(byte);
  } else {
    feedPlain(byte);
  }
}

void KeyDecoder::feedPlain(std::uint8_t byte) {
  if (byte == kEsc) {
    pending_.assign(1, static_cast<char>(kEsc));
    overflow_ = false;
    return;
  }
  if (byte < 0x80) {
    pushKey(keyForChar(byte));
    return;
  }
  // The lead byte of a UTF-8 character; stray continuation bytes and bytes
  // that can never start a character are dropped.
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8Code_ = byte & 0x1Fu;
    utf8Left_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8Code_ = byte & 0x0Fu;
    utf8Left_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8Code_ = byte & 0x07u;
    utf8Left_ = 3;
  } else {
    return;
  }
  utf8Length_ = utf8Left_ + 1;
}

void KeyDecoder::decodeUtf8(std::uint8_t byte) {
  if ((byte & 0xC0) != 0x80) {
    // The character was cut short: drop it and take the byte on its own.
    utf8Left_ = 0;
    feedPlain(byte);
    return;
  }
  utf8Code_ = (utf8Code_ << 6) | (byte & 0x3Fu);
  if (--utf8Left_ > 0) return;
  static constexpr std::uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = utf8Code_ >= kMinimum[utf8Length_] && utf8Code_ <= 0x10FFFF &&
                     (utf8Code_ < 0xD800 || utf8Code_ > 0xDFFF);
  if (!valid) return;
  // A typed U+266A must not become byte 13, which the program would read as
  // Enter: only bytes above ASCII are given as the character. Every character
  // above ASCII comes with its code point, for text in another code page.
  const std::optional<std::uint8_t> b = text::cp437FromCodePoint(utf8Code_);
  Key key;
  key.ch = b && *b >= 0x80 ? *b : 0;
  key.codePoint = utf8Code_;
  pushKey(key);
}

void KeyDecoder::dropSequence() {
  pending_.clear();
  overflow_ = false;
}

void KeyDecoder::feedSequence(std::uint8_t byte) {
  if (pending_.size() == 1) {
    if (byte == '[' || byte == 'O') {
      pending_.push_back(static_cast<char>(byte));
      return;
    }
    push(scan::esc, kEsc);
    dropSequence();
    feedPlain(byte);  // ESC again starts a new sequence
    return;
  }
  const bool csi = pending_[1] == '[';
  const bool linuxFKey = csi && pending_.size() == 3 && pending_[2] == '[';
  if (csi && pending_.size() == 2 && byte == '[') {
    pending_.push_back('[');
    return;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    if (!overflow_) {
      pending_.push_back(static_cast<char>(byte));
      finishSequence();
    }
    dropSequence();
    return;
  }
  if (byte >= 0x20 && byte <= 0x3F && !linuxFKey) {
    if (pending_.size() < kMaxSequence) {
      pending_.push_back(static_cast<char>(byte));
    } else {
      overflow_ = true;
    }
    return;
  }
  // Not part of any sequence: the sequence is dropped, the byte taken afresh.
  dropSequence();
  feedPlain(byte);
}

void KeyDecoder::feedMouseX10(std::uint8_t byte) {
  x10_.push_back(static_cast<char>(byte));
  if (x10_.size() < 3) return;
  inX10_ = false;
  const int button = static_cast<std::uint8_t>(x10_[0]) - 32;
  const int col = static_cast<std::uint8_t>(x10_[1]) - 32;
  const int row = static_cast<std::uint8_t>(x10_[2]) - 32;
  x10_.clear();
  if (button < 0 || col < 1 || row < 1 || (button & 32) != 0) return;  // 32: motion
  if (const Mouse m = mouseButton(button); m != Mouse::none) {
    pushKey(Key{0, 0, m, col, row});
  }
}

void KeyDecoder::finishSequence() {
  const std::string_view body = std::string_view(pending_).substr(2);
  if (pending_[1] == '[') {
    finishCsi(body);
  } else {
    finishSs3(body);
  }
}

namespace {

constexpr std::uint8_t kF1 = 59;
constexpr std::uint8_t kF11 = 133;
constexpr std::uint8_t kF12 = 134;
constexpr std::uint8_t kIns = 82;
constexpr std::uint8_t kDel = 83;

// Up to four decimal parameters of a CSI sequence; false when the text holds
// anything else (private markers, sub-parameters) or too many of them.
struct Params {
  int values[4] = {0, 0, 0, 0};
  int count = 0;
};

bool parseParams(std::string_view text, Params& p) {
  if (text.empty()) return true;
  int value = 0;
  bool digits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (value < 100000) value = value * 10 + (c - '0');  // clamp, never overflow
      digits = true;
    } else if (c == ';') {
      if (p.count == 4) return false;
      p.values[p.count++] = digits ? value : 0;
      value = 0;
      digits = false;
    } else {
      return false;
    }
  }
  if (p.count == 4) return false;
  p.values[p.count++] = digits ? value : 0;
  return true;
}

// The key of "ESC [ n ~" (VT220 editing and function keys); 0 when none.
std::uint8_t tildeScan(int n) {
  switch (n) {
    case 1:
    case 7:
      return scan::home;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return scan::end;
    case 5:
      return scan::pgUp;
    case 6:
      return scan::pgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<std::uint8_t>(kF1 + (n - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<std::uint8_t>(kF1 + 5 + (n - 17));
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      return 0;  // 200/201 bracketed paste markers and unknown keys
  }
}

// Cursor and editing keys shared by the CSI and SS3 forms; 0 when none. The
// lower-case arrows are rxvt's Shift (CSI) and Ctrl (SS3) arrows.
std::uint8_t cursorScan(char final) {
  switch (final) {
    case 'A':
    case 'a':
      return scan::up;
    case 'B':
    case 'b':
      return scan::down;
    case 'C':
    case 'c':
      return scan::right;
    case 'D':
    case 'd':
      return scan::left;
    case 'H':
      return scan::home;
    case 'F':
      return scan::end;
    default:
      return 0;
  }
}

}  // namespace

void KeyDecoder::finishCsi(std::string_view body) {
  const char final = body.back();
  std::string_view text = body.substr(0, body.size() - 1);

  if (!text.empty() && text[0] == '[') {  // Linux console F1..F5
    if (text.size() == 1 && final >= 'A' && final <= 'E') {
      push(static_cast<std::uint8_t>(kF1 + (final - 'A')), 0);
    }
    return;
  }

  if (!text.empty() && text[0] == '<') {  // SGR mouse report
    Params p;
    if (final != 'M' || !parseParams(text.substr(1), p) || p.count != 3) return;
    const int button = p.values[0];
    if ((button & 32) != 0 || p.values[1] < 1 || p.values[2] < 1) return;  // 32: motion
    if (const Mouse m = mouseButton(button); m != Mouse::none) {
      pushKey(Key{0, 0, m, p.values[1], p.values[2]});
    }
    return;
  }

  if (final == 'M' && text.empty()) {  // legacy mouse report: three raw bytes follow
    inX10_ = true;
    x10_.clear();
    return;
  }

  Params p;
  if (!parseParams(text, p)) return;  // answers to queries, private modes
  // A modified key carries "1;m" (xterm); its plain key is given.
  const bool plainOrModified = p.count == 0 || (p.count == 2 && p.values[0] == 1);

  if (const std::uint8_t s = cursorScan(final); s != 0) {
    if (p.count <= 2) push(s, 0);
    return;
  }
  switch (final) {
    case '~':
    case '^':  // rxvt: with Ctrl
    case '@':  // rxvt: with Ctrl and Shift
      if (p.count >= 1 && p.count <= 2) {
        if (const std::uint8_t s = tildeScan(p.values[0]); s != 0) push(s, 0);
      }
      return;
    case 'P':
    case 'Q':
    case 'S':
      if (plainOrModified) push(static_cast<std::uint8_t>(kF1 + (final - 'P')), 0);
      return;
    case 'R':
      // "CSI 1;m R" is a modified F3 but also a cursor report from row 1;
      // the program never asks for cursor reports, so it is F3. Any other
      // report ("row;col R") is swallowed.
      if (plainOrModified) push(static_cast<std::uint8_t>(kF1 + 2), 0);
      return;
    case 'Z':  // Shift+Tab
      if (p.count == 0) push(15, 0);
      return;
    default:
      return;  // focus events (I, O) and everything unknown
  }
}

void KeyDecoder::finishSs3(std::string_view body) {
  const char final = body.back();
  // Old xterms put a modifier digit between O and the final byte.
  for (char c : body.substr(0, body.size() - 1)) {
    if (c < '0' || c > '9') return;
  }
  if (const std::uint8_t s = cursorScan(final); s != 0) {
    push(s, 0);
    return;
  }
  // Application keypad: p..y are the keypad digits 0..9 with the scan codes
  // of the keys they share (keypad 8 is Up, 72).
  static constexpr std::uint8_t kKeypadScan[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
  if (final >= 'p' && final <= 'y') {
    const int digit = final - 'p';
    push(kKeypadScan[digit], static_cast<std::uint8_t>('0' + digit));
    return;
  }
  switch (final) {
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      push(static_cast<std::uint8_t>(kF1 + (final - 'P')), 0);
      return;
    case 'M':
      push(scan::enter, 13);
      return;
    case 'n':
      push(kDel, '.');
      return;
    case 'k':
      push(78, '+');
      return;
    case 'm':
      push(74, '-');
      return;
    case 'j':
      push(55, '*');
      return;
    case 'o':
      push(53, '/');
      return;
    case 'X':
      push(13, '=');
      return;
    case 'l':
      push(51, ',');
      return;
    default:
      return;
  }
}

void KeyDecoder::advance(std::uint64_t nowMs) {
  if (pending_.empty() && !inX10_) return;
  if (nowMs < lastByteMs_ || nowMs - lastByteMs_ < kEscWaitMs) return;
  if (inX10_) {  // a mouse report cut short
    inX10_ = false;
    x10_.clear();
    return;
  }
  // Nothing more came: ESC alone is the Esc key, "ESC [" and "ESC O" are Esc
  // and the character typed with Alt; a longer sequence cut short is dropped.
  if (pending_.size() <= 2) {
    push(scan::esc, kEsc);
    if (pending_.size() == 2) pushKey(keyForChar(static_cast<std::uint8_t>(pending_[1])));
  }
  dropSequence();
}

std::uint64_t KeyDecoder::deadline() const {
  if (pending_.empty() && !inX10_) return 0;
  return lastByteMs_ + kEscWaitMs;
}

// Like the PC's keyboard buffer, the queue has a limit; a flood of input
// past it (a huge paste nobody reads) is dropped rather than held in memory.
void KeyDecoder::pushKey(const Key& key) {
  if (keys_.size() < kMaxKeys) keys_.push_back(key);
}

Key KeyDecoder::takeKey() {
  if (keys_.empty()) return Key{};
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

}  // namespace console
