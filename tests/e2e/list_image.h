// List executables and .INF files written byte by byte, as the generator leaves
// them: the MZ header declaring the image size, the image, the list header of six
// length-prefixed strings and a kind byte, the CR LF list text; the .INF of 49-byte
// records. The stories build their inputs with this so every byte is known.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct ListImage {
  std::string bbsName;
  std::string sysopName;
  std::string phoneNumber;
  std::array<std::string, 3> infoLines;
  std::uint8_t listKind = 1;
  std::string text;  // the list text exactly as stored
  // Where the list header starts: the generator's image of that size (at
  // least list::minimalImageSize()).
  std::uint32_t imageSize = 1000;

  // The whole executable.
  [[nodiscard]] std::string bytes() const;
  [[nodiscard]] std::uint32_t firstLineOffset() const;
  // The file offset of list line `line` (1-based, lines ended by CR LF).
  [[nodiscard]] std::uint32_t offsetOfLine(int line) const;
};

struct AreaRecord {
  std::int16_t areaNumber = 0;
  std::string areaName;  // at most 40 bytes are stored
  std::int32_t listOffset = 0;
};

// The .INF bytes for the records, in order.
[[nodiscard]] std::string infBytes(const std::vector<AreaRecord>& records);

// The text of a list line in the numbered lists the stories scroll through: the
// line's number is in it twice, so a row shows at once which line it holds.
[[nodiscard]] std::string numberedLine(int line);
// `count` numbered lines, each ended by CR LF.
[[nodiscard]] std::string numberedLines(int count);

}  // namespace e2e
