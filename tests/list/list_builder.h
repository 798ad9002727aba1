// Builders for the tests of the list and the lister: list executables as
// bytes (DOS header, image, list header, text), .INF records, and a scratch
// directory that is the current directory while it lives.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "tests/support/scratch_dir.h"

namespace list_test {

struct ListSpec {
  std::uint16_t pages = 2;     // 512-byte pages of the image
  std::uint16_t lastPage = 0;  // bytes in the last page, 0 = full
  std::string bbsName = "Test BBS";
  std::string sysopName = "Sy Sop";
  std::string phoneNumber = "1-555-0100";
  std::array<std::string, 3> infoLines{"info one", "info two", "info three"};
  std::uint8_t listKind = 1;
  std::string text;  // the list text, as stored
};

namespace detail {
inline void put16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}
inline void appendString(std::string& s, const std::string& v) {
  s += static_cast<char>(static_cast<std::uint8_t>(v.size()));
  s += v;
}
}  // namespace detail

// The list start that the DOS header built from these settings declares.
[[nodiscard]] inline std::int64_t listStartOf(const ListSpec& spec) {
  return spec.lastPage == 0 ? std::int64_t{spec.pages} * 512
                            : (std::int64_t{spec.pages} - 1) * 512 + spec.lastPage;
}

// The executable's bytes: a DOS header declaring the image size, the image
// (filler), the list header and the text.
[[nodiscard]] inline std::string buildListExe(const ListSpec& spec) {
  const auto start = static_cast<std::size_t>(listStartOf(spec));
  std::string out(std::max<std::size_t>(start, 28), '\x90');
  out[0] = 'M';
  out[1] = 'Z';
  detail::put16(out, 2, spec.lastPage);
  detail::put16(out, 4, spec.pages);
  out.resize(start);
  detail::appendString(out, spec.bbsName);
  detail::appendString(out, spec.sysopName);
  detail::appendString(out, spec.phoneNumber);
  for (const std::string& l : spec.infoLines) detail::appendString(out, l);
  out += static_cast<char>(spec.listKind);
  out += spec.text;
  return out;
}

// "L1\r\nL2\r\n...Ln\r\n".
[[nodiscard]] inline std::string numberedLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "L" + std::to_string(i) + "\r\n";
  return s;
}

// One 49-byte .INF record.
[[nodiscard]] inline std::string infRecord(std::int16_t areaNumber, const std::string& name,
                                           std::int32_t listOffset) {
  std::string r(49, '\0');
  detail::put16(r, 0, static_cast<std::uint16_t>(areaNumber));
  r[2] = static_cast<char>(static_cast<std::uint8_t>(name.size()));
  r.replace(3, std::min<std::size_t>(name.size(), 40), name.substr(0, 40));
  const auto off = static_cast<std::uint32_t>(listOffset);
  for (int i = 0; i < 4; ++i) r[43 + i] = static_cast<char>((off >> (8 * i)) & 0xFF);
  r[47] = 'x';
  r[48] = 'y';
  return r;
}

inline void writeFile(const std::string& name, const std::string& bytes) {
  if (!test_support::writeBytes(name, bytes)) throw std::runtime_error("cannot write " + name);
}

[[nodiscard]] inline std::string readFile(const std::string& name) {
  return test_support::readBytes(name);
}

// A fresh directory that is the current directory until destroyed.
class ScratchDir {
 public:
  ScratchDir() : dir_("qbl"), previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(dir_.path());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  [[nodiscard]] const std::string& path() const { return dir_.path(); }

 private:
  test_support::ScratchDir dir_;
  std::string previous_;
};

}  // namespace list_test
