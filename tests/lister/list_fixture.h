// Builders for the lister's tests: list executables as bytes (DOS header,
// image, list header, text), .INF records, a scratch directory that is the
// current directory while it lives, and readable views of the lister's screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/key.h"
#include "console/test_console.h"
#include "tests/support/scratch_dir.h"

namespace lister_test {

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

// The executable's bytes: a DOS header declaring the image size, the image
// (filler), the list header and the text.
[[nodiscard]] std::string buildListExe(const ListSpec& spec);
// The list start that the DOS header built from these settings declares.
[[nodiscard]] std::int64_t listStartOf(const ListSpec& spec);

// "L1\r\nL2\r\n...Ln\r\n".
[[nodiscard]] std::string numberedLines(int n);

// One 49-byte .INF record.
[[nodiscard]] std::string infRecord(std::int16_t areaNumber, const std::string& name,
                                    std::int32_t listOffset);

void writeFile(const std::string& name, const std::string& bytes);
[[nodiscard]] std::string readFile(const std::string& name);

// A fresh directory that is the current directory until destroyed.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  [[nodiscard]] const std::string& path() const { return dir_.path(); }

 private:
  test_support::ScratchDir dir_;
  std::string previous_;
};

// Keys as the keyboard gives them.
[[nodiscard]] console::Key key(std::uint8_t scan, std::uint8_t ch = 0);
[[nodiscard]] console::Key charKey(char c);

// Row `row` of the screen without trailing blanks.
[[nodiscard]] std::string rowOf(const console::TestConsole& c, int row);
// The status number: the trailing number of the status line (0 if none).
[[nodiscard]] long long statusOf(const console::TestConsole& c, int statusRow);

// What the list rows 2 .. R + 1 show for a numbered list: the line numbers
// ("L17" gives 17; a blank row gives 0).
[[nodiscard]] std::vector<int> shownLines(const console::TestConsole& c, int R);

}  // namespace lister_test

#include <gtest/gtest.h>

#include <memory>

#include "lister/lister.h"

namespace lister_test {

// A lister started on a list executable LIST.EXE with `text`, in a scratch
// directory, on a console of `rows` rows; keys go straight to the key loop.
class StartedLister {
 public:
  explicit StartedLister(const std::string& text, int rows = 25);
  explicit StartedLister(const ListSpec& spec, int rows = 25);

  // Handles one key; false when the key ended the lister. The page invariant
  // must hold after it.
  bool press(const console::Key& k) {
    const bool goesOn = lister->HandleKey(k);
    EXPECT_EQ(lister->page().checkInvariant(), "") << "the page after a key";
    return goesOn;
  }
  [[nodiscard]] std::vector<int> shown() const { return shownLines(console, lister->page().R()); }
  [[nodiscard]] long long status() const { return statusOf(console, lister->P() + 1); }

  ScratchDir dir;
  console::TestConsole console;
  std::unique_ptr<lister::Lister> lister;
};

// Rows first..last, then blanks, over R rows.
[[nodiscard]] std::vector<int> rowsOf(int first, int last, int R);

}  // namespace lister_test
