// Random list texts for the tests that hold the fast scans against the
// reference line reader: lines of every length around a row (78 to 85 bytes
// with their CR LF, twice that, 255 and more), empty lines, lone CRs and LFs,
// CR CR LF, Ctrl-Z, NUL and bytes above 127, and for plain-text lists lines
// ended by LF as often as by CR LF; and the plain search of a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace list_test {

// A small deterministic generator, so that a failing seed can be run again.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ >> 11);
  }
  std::size_t below(std::size_t n) { return n == 0 ? 0 : next() % n; }
  bool chance(unsigned percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

// One byte of a line: mostly letters of a small alphabet (in both cases, so
// that searches find things), blanks and digits; now and then any byte at all.
inline char randomListByte(Rng& rng) {
  static const char kCommon[] = "abcxyzABCXYZ  0129.-";
  if (rng.chance(8)) return static_cast<char>(rng.below(256));
  if (rng.chance(3)) return static_cast<char>(0x80 + rng.below(128));
  return kCommon[rng.below(sizeof kCommon - 1)];
}

// `lines` random lines. With `ctrlZ` false no byte 26 is written (a Ctrl-Z
// ends the export there); with `lfEnds` half the lines that would end with
// CR LF end with LF alone, as in a text made on Linux.
inline std::string randomListText(Rng& rng, std::size_t lines, bool ctrlZ = true,
                                  bool lfEnds = false) {
  static const std::size_t kLengths[] = {0,   1,   2,   40,  77,  78,  79,  80,   81,  82,
                                         83,  84,  85,  160, 161, 162, 163, 164,  165, 246,
                                         254, 255, 256, 257, 300, 400, 500, 1000, 5000};
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) {
    const std::size_t length =
        rng.chance(50) ? kLengths[rng.below(std::size(kLengths))] : rng.below(100);
    for (std::size_t k = 0; k < length; ++k) {
      char c = randomListByte(rng);
      if (!ctrlZ && c == 26) c = 'z';
      text += c;
    }
    const std::size_t end = rng.below(100);
    if (end < 82) {
      text += lfEnds && rng.chance(50) ? "\n" : "\r\n";
    } else if (end < 86) {
      // no end: the next line's bytes follow at once
    } else if (end < 90) {
      text += '\r';
    } else if (end < 94) {
      text += '\n';
    } else if (end < 97) {
      text += "\r\r\n";
    } else {
      text += "\n\r\n";
    }
  }
  if (rng.chance(50) && !text.empty()) text.pop_back();  // maybe a CR, not CR LF, at the end
  return text;
}

// The plain search of a row: both upper-cased (a to z only), then compared
// byte for byte; the column from 0, or npos.
inline std::size_t plainFind(const std::string& row, const std::string& text) {
  auto upper = [](std::string s) {
    for (char& c : s) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return s;
  };
  if (text.empty()) return std::string::npos;
  return upper(row).find(upper(text));
}

}  // namespace list_test
