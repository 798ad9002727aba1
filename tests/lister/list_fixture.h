// What the lister's tests share: the list builders (tests/list/list_builder.h),
// keys, readable views of the lister's screen, and a lister started on a list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/key.h"
#include "console/test_console.h"
#include "tests/list/list_builder.h"

namespace lister_test {

// The list builders, under the names the lister's tests give them.
using list_test::buildListExe;
using list_test::infRecord;
using list_test::ListSpec;
using list_test::listStartOf;
using list_test::numberedLines;
using list_test::readFile;
using list_test::ScratchDir;
using list_test::writeFile;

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
#include "lister/open_list_source.h"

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
  list::OpenedList opened;
  std::unique_ptr<lister::Lister> lister;
};

// Rows first..last, then blanks, over R rows.
[[nodiscard]] std::vector<int> rowsOf(int first, int last, int R);

}  // namespace lister_test
