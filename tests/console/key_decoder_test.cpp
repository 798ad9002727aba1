// Tests of the key decoder: byte strings to keys, split feeding, the lone-ESC
// wait and random input.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace console {
namespace {

// Feeds byte strings to a KeyDecoder and compares the keys that come out. feed takes a byte with
// the time in milliseconds it arrived, advance moves the clock without a byte, and finished keys
// queue up until takeKey. A pending ESC makes the clock matter: deadline gives the time at which
// the wait ends, or 0 when nothing is pending. One table of sequences serves two tests, fed whole
// and drained after every byte; the others cover timing, random input, the queue's limit and
// keyForChar.
Key k(std::uint8_t scanCode, std::uint8_t ch) { return Key{scanCode, ch}; }
// A key that came as UTF-8: it has a code point but no scan code, and ch is 0 where code page 437
// has no byte to offer.
Key typed(std::uint8_t ch, char32_t codePoint) {
  Key key{0, ch};
  key.codePoint = codePoint;
  return key;
}
Key mouse(Mouse m, int col, int row) { return Key{0, 0, m, col, row}; }

// These are PC keyboard scan codes. Keys without a character carry ch 0, which is what separates
// Up, k(72, 0), from the keypad's 8, k(72, '8').
const Key kUp = k(72, 0), kDown = k(80, 0), kLeft = k(75, 0), kRight = k(77, 0);
const Key kHome = k(71, 0), kEnd = k(79, 0), kPgUp = k(73, 0), kPgDn = k(81, 0);
const Key kIns = k(82, 0), kDel = k(83, 0), kEscKey = k(1, 27);
// The scan codes have a gap after F10: F1 to F10 are 59 to 68, F11 and F12 are 133 and 134.
Key f(int n) { return k(static_cast<std::uint8_t>(n <= 10 ? 58 + n : 122 + n), 0); }

// Feeds all bytes at time `now` and then lets the clock run far enough for a
// trailing lone ESC to count.
std::vector<Key> decode(const std::string& bytes, bool settle = true) {
  KeyDecoder d;
  for (char c : bytes) d.feed(static_cast<std::uint8_t>(c), 1000);
  // Every byte arrived at 1000, so this is exactly when the wait runs out; without it a trailing
  // ESC would still be pending.
  if (settle) d.advance(1000 + KeyDecoder::kEscWaitMs);
  std::vector<Key> out;
  while (d.hasKey()) out.push_back(d.takeKey());
  return out;
}

// bytes is a std::string because a row may hold a NUL byte, which would end a C string. An empty
// keys list means the input must be swallowed.
struct Row {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

// What an interrupted sequence leaves depends on how far it got. ESC [ alone turns into Esc and
// '[' after the wait, but ESC [ 1 ; 5 is dropped, since its digits would otherwise appear as
// typing. A control byte or a new ESC ends the sequence and still counts itself: ESC [ 1 CR gives
// Enter. U+266A gives no byte because its code page 437 glyph is number 13, which would read as
// Enter. Some literals are split in two so that a following letter is not taken as another hex
// digit.
std::vector<Row> table() {
  // Mouse reports carry a button number with flags added: 0 is left, 2 right, 64 and 65 the wheel,
  // 16 means Ctrl and 32 motion. SGR reports mark a release by a final m. Legacy ones add 32 to
  // each value, so the bytes \" * % (34, 42, 37) are button 2, column 10, row 5, and # (35) is
  // button 3, a release.
  return {
      // plain bytes with their US-layout scan codes
      {"letters", "Hh", {k(35, 'H'), k(35, 'h')}},
      {"digits", "18", {k(2, '1'), k(9, '8')}},
      {"punctuation",
       ".,/;'[]-=`\\",
       {k(52, '.'), k(51, ','), k(53, '/'), k(39, ';'), k(40, '\''), k(26, '['), k(27, ']'),
        k(12, '-'), k(13, '='), k(41, '`'), k(43, '\\')}},
      {"shifted",
       "!@#$%^&*()_+{}:\"<>?|~",
       {k(2, '!'),  k(3, '@'),  k(4, '#'),  k(5, '$'),  k(6, '%'),  k(7, '^'),  k(8, '&'),
        k(9, '*'),  k(10, '('), k(11, ')'), k(12, '_'), k(13, '+'), k(26, '{'), k(27, '}'),
        k(39, ':'), k(40, '"'), k(51, '<'), k(52, '>'), k(53, '?'), k(43, '|'), k(41, '~')}},
      {"enter space tab", "\r \t", {k(28, 13), k(57, ' '), k(15, 9)}},
      {"backspace both forms", std::string("\x7f\x08"), {k(14, 8), k(14, 8)}},
      {"ctrl letters", "\x01\x03\x1a", {k(30, 1), k(46, 3), k(44, 26)}},
      {"ctrl space", std::string(1, '\0'), {k(3, 0)}},
      // xterm and VT220 cursor and editing keys
      {"csi arrows", "\x1b[A\x1b[B\x1b[D\x1b[C", {kUp, kDown, kLeft, kRight}},
      {"csi home end", "\x1b[H\x1b[F", {kHome, kEnd}},
      {"ss3 arrows",
       "\x1bOA\x1bOB\x1bOD\x1bOC\x1bOH\x1bOF",
       {kUp, kDown, kLeft, kRight, kHome, kEnd}},
      {"vt220 editing",
       "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~",
       {kHome, kIns, kDel, kEnd, kPgUp, kPgDn, kHome, kEnd}},
      {"modified keys give the plain key",
       "\x1b[1;5A\x1b[1;2F\x1b[5;5~\x1b[1;3P",
       {kUp, kEnd, kPgUp, f(1)}},
      {"rxvt modified keys",
       "\x1b[a\x1bOb\x1b[5^\x1b[6@\x1b[11^",
       {kUp, kDown, kPgUp, kPgDn, f(1)}},
      {"function keys ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {f(1), f(2), f(3), f(4)}},
      {"function keys vt220",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"
       "\x1b[23~\x1b[24~",
       {f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8), f(9), f(10), k(133, 0), k(134, 0)}},
      {"linux console F1..F5",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {f(1), f(2), f(3), f(4), f(5)}},
      {"shift tab", "\x1b[Z", {k(15, 0)}},
      // application keypad
      {"keypad digits",
       "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy",
       {k(82, '0'), k(79, '1'), k(80, '2'), k(81, '3'), k(75, '4'), k(76, '5'), k(77, '6'),
        k(71, '7'), k(72, '8'), k(73, '9')}},
      {"keypad others",
       "\x1bOM\x1bOn\x1bOk\x1bOm\x1bOj\x1bOo",
       {k(28, 13), k(83, '.'), k(78, '+'), k(74, '-'), k(55, '*'), k(53, '/')}},
      // Esc and Alt
      {"lone esc after the wait", "\x1b", {kEscKey}},
      {"esc esc", "\x1b\x1b", {kEscKey, kEscKey}},
      {"alt+x is esc then x", "\x1bx", {kEscKey, k(45, 'x')}},
      {"alt+[ after the wait", "\x1b[", {kEscKey, k(26, '[')}},
      {"esc then arrow", "\x1b\x1b[A", {kEscKey, kUp}},
      // UTF-8
      {"utf8 with a cp437 byte",
       "\xc3\xa9\xe2\x94\x80\xc2\xa0",
       {typed(130, 0xE9), typed(196, 0x2500), typed(255, 0xA0)}},
      {"utf8 without one comes as its code point only",
       "\xe2\x82\xac\xd0\xb0"
       "a",
       {typed(0, 0x20AC), typed(0, 0x430), k(30, 'a')}},
      {"utf8 of a control glyph gives no control byte", "\xe2\x99\xaa", {typed(0, 0x266A)}},
      {"utf8 cut short keeps the next byte",
       "\xc3"
       "a",
       {k(30, 'a')}},
      {"overlong utf8 swallowed", "\xe0\x81\x81\xc0\xaf", {}},
      {"stray continuation swallowed",
       "\x80\xbf"
       "b",
       {k(48, 'b')}},
      // mouse
      {"sgr left press", "\x1b[<0;10;5M", {mouse(Mouse::leftButton, 10, 5)}},
      {"sgr right press", "\x1b[<2;80;25M", {mouse(Mouse::rightButton, 80, 25)}},
      {"sgr wheel",
       "\x1b[<64;3;4M\x1b[<65;3;4M",
       {mouse(Mouse::wheelUp, 3, 4), mouse(Mouse::wheelDown, 3, 4)}},
      {"sgr with ctrl held", "\x1b[<16;1;1M", {mouse(Mouse::leftButton, 1, 1)}},
      {"sgr release, motion, middle swallowed",
       "\x1b[<0;10;5m\x1b[<32;4;4M\x1b[<35;4;4M\x1b[<1;2;2M",
       {}},
      {"legacy mouse report",
       "\x1b[M !!"
       "\x1b[M#!!"
       "\x1b[M\"*%",
       {mouse(Mouse::leftButton, 1, 1), mouse(Mouse::rightButton, 10, 5)}},
      // reports and unknown sequences are swallowed whole
      {"cursor report",
       "\x1b[24;80R"
       "a",
       {k(30, 'a')}},
      {"focus events", "\x1b[I\x1b[O", {}},
      {"paste markers, text kept", "\x1b[200~hi\x1b[201~", {k(35, 'h'), k(23, 'i')}},
      {"unknown csi",
       "\x1b[?1;2c\x1b[99~\x1b[>0;276;0c\x1b[5:3A"
       "z",
       {k(44, 'z')}},
      {"unknown ss3",
       "\x1bOZ"
       "z",
       {k(44, 'z')}},
      {"overlong sequence dropped whole",
       "\x1b[" + std::string(200, '1') + "~" + "q",
       {k(16, 'q')}},
      {"sequence broken by a control byte", "\x1b[1\r", {k(28, 13)}},
      {"sequence broken by esc", "\x1b[1\x1b[B", {kDown}},
      {"partial sequence cut short is dropped", "\x1b[1;5", {}},
  };
}

TEST(KeyDecoder, BytesGiveKeys) {
  for (const Row& row : table()) {
    EXPECT_EQ(decode(row.bytes), row.keys) << row.name;
  }
}

// Bytes split over many reads must decode as if they came in one.
TEST(KeyDecoder, OneByteAtATimeGivesTheSameKeys) {
  for (const Row& row : table()) {
    KeyDecoder d;
    std::vector<Key> out;
    for (char c : row.bytes) {
      d.feed(static_cast<std::uint8_t>(c), 1000);  // within the wait: one burst
      while (d.hasKey()) out.push_back(d.takeKey());
    }
    // Only input left pending by the last byte is settled here; the keys before it were taken as
    // they came.
    d.advance(1000 + KeyDecoder::kEscWaitMs);
    while (d.hasKey()) out.push_back(d.takeKey());
    EXPECT_EQ(out, row.keys) << row.name;
  }
}

// The times are the user's, not the constant's: an Esc typed alone acts 50 ms
// after it arrived, never later, and never sooner (a sequence's ESC would split).
TEST(KeyDecoder, LoneEscWaitsForTheClock) {
  KeyDecoder d;
  EXPECT_EQ(d.deadline(), 0u);
  d.feed(27, 100);
  EXPECT_FALSE(d.hasKey());
  EXPECT_EQ(d.deadline(), 150u);
  // The deadline itself counts as expired: at 149 the Esc is held back, at 150 it is a key.
  d.advance(149);
  EXPECT_FALSE(d.hasKey());
  d.advance(150);
  ASSERT_TRUE(d.hasKey());
  EXPECT_EQ(d.takeKey(), kEscKey);
  EXPECT_FALSE(d.hasKey());
  EXPECT_EQ(d.deadline(), 0u);
}

TEST(KeyDecoder, SequenceArrivingInPiecesWithinTheWaitIsOneKey) {
  KeyDecoder d;
  d.feed(27, 100);
  d.feed('[', 100 + KeyDecoder::kEscWaitMs - 1);
  // With a wait of 50 the bytes come at 100, 149 and 198. The last is 98 after the ESC but only 49
  // after the '[', so the sequence still holds together.
  d.feed('A', 100 + 2 * KeyDecoder::kEscWaitMs - 2);  // the wait counts from the last byte
  ASSERT_TRUE(d.hasKey());
  EXPECT_EQ(d.takeKey(), kUp);
  EXPECT_FALSE(d.hasKey());
}

TEST(KeyDecoder, EscFollowedLateByBytesIsEscThenTheirKeys) {
  KeyDecoder d;
  d.feed(27, 100);
  // No advance is called here, so feed itself has to check the clock before it takes the new byte.
  d.feed('[', 100 + KeyDecoder::kEscWaitMs);  // the Esc was due before this byte
  d.feed('A', 100 + KeyDecoder::kEscWaitMs);
  std::vector<Key> out;
  while (d.hasKey()) out.push_back(d.takeKey());
  EXPECT_EQ(out, (std::vector<Key>{kEscKey, k(26, '['), k(30, 'A')}));
}

TEST(KeyDecoder, PeekDoesNotTake) {
  KeyDecoder d;
  d.feed('a', 0);
  EXPECT_EQ(d.peekKey(), k(30, 'a'));
  EXPECT_TRUE(d.hasKey());
  EXPECT_EQ(d.takeKey(), k(30, 'a'));
  EXPECT_FALSE(d.hasKey());
  EXPECT_EQ(d.takeKey(), Key{});  // empty queue: a blank key, never a crash
}

// Random bytes, also ESC-heavy, must never crash, leave a key with a mouse
// event and a character at once, or keep an unfinished state past the wait.
TEST(KeyDecoder, RandomInputIsHandledSafely) {
  // The fixed seed repeats the same input on each run, so a failing round can be reproduced.
  std::mt19937 rng(12345);
  const std::string alphabet = "\x1b[O;<0123456789~ABCDHFMmPQRSpyZ\xc3\xa9\xe2\x80";
  for (int round = 0; round < 3000; ++round) {
    KeyDecoder d;
    std::uint64_t now = 0;
    const int length = static_cast<int>(rng() % 64);
    for (int i = 0; i < length; ++i) {
      std::uint8_t b = 0;
      // Half the bytes come from the alphabet of sequence parts, because evenly random bytes would
      // seldom form the start of a sequence.
      if (rng() % 2 == 0) {
        b = static_cast<std::uint8_t>(alphabet[rng() % alphabet.size()]);
      } else {
        b = static_cast<std::uint8_t>(rng() % 256);
      }
      // About a third of the steps move the clock by 0 to 79 ms, so gaps fall on both sides of the
      // 50 ms wait; the rest arrive as bursts.
      now += rng() % 3 == 0 ? rng() % 80 : 0;
      d.feed(b, now);
      if (d.deadline() != 0) {
        // A deadline already past would mean feed had left an expired wait unsettled.
        EXPECT_GE(d.deadline(), now);
        EXPECT_LE(d.deadline(), now + KeyDecoder::kEscWaitMs);
      }
    }
    d.advance(now + KeyDecoder::kEscWaitMs);
    EXPECT_EQ(d.deadline(), 0u) << "round " << round;
    while (d.hasKey()) {
      const Key key = d.takeKey();
      // Callers can tell a mouse event from a key press only if scan and ch stay 0; positions
      // count from 1 as on the screen.
      if (key.mouse != Mouse::none) {
        EXPECT_EQ(key.scan, 0);
        EXPECT_EQ(key.ch, 0);
        EXPECT_GE(key.mouseCol, 1);
        EXPECT_GE(key.mouseRow, 1);
      }
    }
  }
}

TEST(KeyDecoder, KeysNobodyTakesAreHeldOnlyUpToALimit) {
  KeyDecoder d;
  for (int i = 0; i < 100000; ++i) d.feed('x', 0);
  int held = 0;
  while (d.hasKey()) {
    (void)d.takeKey();
    ++held;
  }
  EXPECT_GT(held, 15);  // far more than typing ahead needs
  EXPECT_LT(held, 100000);
  // A full queue must not stay closed once emptied: 'y' has to arrive as the next key.
  d.feed('y', 0);  // and taking them makes room again
  EXPECT_EQ(d.takeKey(), k(21, 'y'));
}

// Three ranges are told apart: printable ASCII keeps its byte and has a scan code, bytes from 0x80
// have scan code 0, and control bytes with 127 need a scan code. Their ch is not compared, since
// 127 is Backspace and gives 8.
TEST(KeyForChar, EveryByteHasTheExpectedShape) {
  for (int b = 0; b < 256; ++b) {
    const Key key = keyForChar(static_cast<std::uint8_t>(b));
    EXPECT_EQ(key.mouse, Mouse::none);
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(key.ch, b);
      EXPECT_NE(key.scan, 0) << b;
      EXPECT_NE(key.scan, 72) << b;  // never an arrow's scan code
    } else if (b >= 0x80) {
      EXPECT_EQ(key, k(0, static_cast<std::uint8_t>(b)));
    } else {
      EXPECT_NE(key.scan, 0) << b;
    }
  }
}

}  // namespace
}  // namespace console
