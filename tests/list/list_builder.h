// Builders for the tests of the list and the lister: list executables as
// bytes (DOS header, image, list header, text) and .INF records, written
// through the list's formats, and a scratch directory that is the current
// directory while it lives.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "list/list_format.h"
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

// The list start that the DOS header built from these settings declares.
[[nodiscard]] inline std::int64_t listStartOf(const ListSpec& spec) {
  return list::listStartOf({spec.pages, spec.lastPage});
}

// The executable's bytes: a DOS header declaring the image size, the image
// (filler), the list header and the text.
[[nodiscard]] inline std::string buildListExe(const ListSpec& spec) {
  const auto start = static_cast<std::size_t>(listStartOf(spec));
  const list::DosHeader dos = list::dosHeaderFor({spec.pages, spec.lastPage});
  std::string out(dos.begin(), dos.end());
  out.resize(std::max(start, out.size()), '\x90');
  out.resize(start);
  out += list::encodeListHeader(
      {spec.bbsName, spec.sysopName, spec.phoneNumber, spec.infoLines, spec.listKind});
  out += spec.text;
  return out;
}

// "L1\r\nL2\r\n...Ln\r\n".
[[nodiscard]] inline std::string numberedLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "L" + std::to_string(i) + "\r\n";
  return s;
}

// One 49-byte .INF record; its last two bytes, which are never read, hold
// something.
[[nodiscard]] inline std::string infRecord(std::int16_t areaNumber, const std::string& name,
                                           std::int32_t listOffset) {
  const list::OverviewRecord record = list::encodeOverviewRecord({areaNumber, name, listOffset});
  std::string r(record.begin(), record.end());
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
