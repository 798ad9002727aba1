// The area overview: the texts it offers, the jump to an area (line numbering
// from the area's first line, blank rows after the list's end, offsets outside
// the list), the keys that end it without a jump, and overviews of thousands of
// areas or of random records.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "driven_lister.h"

namespace {

using lister_test::DrivenLister;
using lister_test::infRecord;
using lister_test::kEnter;
using lister_test::kEsc;
using lister_test::key;
using lister_test::shownLines;

constexpr int kR = 23;
const console::Key kDown = key(console::scan::down);
const console::Key kUp = key(console::scan::up);
const console::Key kA = lister_test::charKey('a');

lister_test::ListSpec hundredLines() {
  lister_test::ListSpec s;
  s.text = lister_test::numberedLines(100);
  return s;
}

// The file offset of line k of a numbered list.
std::int32_t lineOffset(const lister_test::ListSpec& s, int k) {
  std::int64_t at =
      lister_test::listStartOf(s) + 4 +
      static_cast<std::int64_t>(s.bbsName.size() + s.sysopName.size() + s.phoneNumber.size());
  for (const std::string& l : s.infoLines) at += 1 + static_cast<std::int64_t>(l.size());
  for (int i = 1; i < k; ++i)
    at += static_cast<std::int64_t>(("L" + std::to_string(i) + "\r\n").size());
  return static_cast<std::int32_t>(at);
}

std::vector<int> page(int first, int last = 0) {
  std::vector<int> v(static_cast<std::size_t>((last == 0 ? first + kR - 1 : last) - first + 1));
  std::iota(v.begin(), v.end(), first);
  v.resize(kR, 0);
  return v;
}

// Three areas at lines 10, 40 and 50 of the hundred.
std::string threeAreas() {
  const lister_test::ListSpec s = hundredLines();
  return infRecord(3, "Utilities", lineOffset(s, 10)) + infRecord(1, "Games", lineOffset(s, 40)) +
         infRecord(2, "Text files", lineOffset(s, 50));
}

// The pick list row that shows `text`, or 0.
int rowShowing(const console::TestConsole& c, const std::string& text) {
  for (int row = 1; row <= c.screen().rows(); ++row)
    if (c.screen().rowText(row).find(text) != std::string::npos) return row;
  return 0;
}

TEST(AreaOverview, OffersItsTextsAtTheStart) {
  const std::string name40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
  const std::int32_t at = lineOffset(hundredLines(), 1);
  const std::string inf = infRecord(7, "Seven", at) + infRecord(1234, "Big", at) +
                          infRecord(-5, "Minus", at) + infRecord(1, name40, at) +
                          infRecord(99, "", at) + std::string(48, 'z');
  DrivenLister t(hundredLines(), 25, inf, {}, false);
  ASSERT_EQ(t.lister->overview().texts().size(), 5u) << "a trailing piece is no record";
  t.whenWaiting(
      [&](console::TestConsole& c) {
        const int first = rowShowing(c, "  7 Seven");
        EXPECT_GE(first, 8) << "items below the top frame line on row 7";
        EXPECT_EQ(rowShowing(c, "123 Big"), first + 1);
        EXPECT_EQ(rowShowing(c, " -5 Minus"), first + 2);
        EXPECT_EQ(rowShowing(c, "  1 " + name40.substr(0, 36)), first + 3);
        EXPECT_EQ(rowShowing(c, name40.substr(0, 37)), 0) << "36 characters of a name";
        EXPECT_EQ(rowShowing(c, " 99 "), first + 4);
        EXPECT_EQ(rowShowing(c, "L1"), 0) << "the first page is drawn after the overview";
      },
      kEsc);
  t.lister->StartLister();
  ASSERT_TRUE(t.waited());
  EXPECT_EQ(shownLines(t.console, kR), page(1));
  EXPECT_EQ(t.lister->page().N(), 25);
}

TEST(AreaOverview, EnterJumpsToTheHighlightedAreaAndNumbersFromThere) {
  const lister_test::ListSpec spec = hundredLines();
  DrivenLister t(spec, 25, threeAreas(), {kDown, kDown, kEnter});
  EXPECT_EQ(shownLines(t.console, kR), page(50)) << "the third record, whatever its number";
  EXPECT_EQ(t.lister->page().N(), 1 + kR + 1);
  EXPECT_EQ(lister_test::statusOf(t.console, t.lister->P() + 1), kR);
  EXPECT_EQ(t.lister->page().offsets().get(1), lineOffset(spec, 50));
  EXPECT_EQ(t.lister->page().list().position(),
            t.lister->page().offsets().get(t.lister->page().N()));

  t.press({kUp});
  EXPECT_EQ(t.console.bells(), 1) << "the area's first line is the top";
  EXPECT_EQ(shownLines(t.console, kR), page(50));

  // Opened again it starts at the first entry, not at the one chosen before.
  t.press({kA, kEnter});
  EXPECT_EQ(shownLines(t.console, kR), page(10));
  t.press({key(console::scan::home)});
  EXPECT_EQ(t.console.bells(), 2) << "Home is refused while the area's first line is the top";
  t.press({kDown, key(console::scan::home)});
  EXPECT_EQ(shownLines(t.console, kR), page(1)) << "below it Home goes to the list's first line";
}

struct NoJumpCase {
  const char* what;
  console::Key endKey;
};

console::Key mouse(console::Mouse m) {
  console::Key k;
  k.mouse = m;
  return k;
}

const NoJumpCase kNoJumpCases[] = {
    {"Esc", kEsc},
    {"right button", mouse(console::Mouse::rightButton)},
    {"left button", mouse(console::Mouse::leftButton)},
};

void PrintTo(const NoJumpCase& c, std::ostream* os) { *os << c.what; }

class NoJump : public ::testing::TestWithParam<NoJumpCase> {};

TEST_P(NoJump, LeavesPageNumberingAndPositionAsTheyWere) {
  DrivenLister t(hundredLines(), 25, threeAreas(), {kEsc});
  t.press({kDown, kDown, kDown});
  const std::int64_t n = t.lister->page().N();
  const std::int64_t position = t.lister->page().list().position();
  t.press({kA, kDown, GetParam().endKey});
  EXPECT_EQ(shownLines(t.console, kR), page(4));
  EXPECT_EQ(t.lister->page().N(), n);
  EXPECT_EQ(t.lister->page().list().position(), position);
  EXPECT_EQ(t.lister->page().offsets().get(1), lineOffset(hundredLines(), 1));
  EXPECT_EQ(t.console.bells(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, NoJump, ::testing::ValuesIn(kNoJumpCases));

TEST(AreaOverview, AnAreaEndingWithinThePageLeavesBlankRows) {
  const lister_test::ListSpec spec = hundredLines();
  DrivenLister t(spec, 25, infRecord(1, "Last", lineOffset(spec, 95)), {kEnter});
  EXPECT_EQ(shownLines(t.console, kR), page(95, 100));
  EXPECT_EQ(t.lister->page().N(), 1 + 6) << "no end-of-list rule after the jump";

  // The search starts with the area's first line on such a page.
  t.console.pushKey(lister_test::charKey('s'));
  t.type("l95");
  t.console.pushKey(kEnter);
  t.run();
  EXPECT_EQ(t.console.bells(), 0);
  EXPECT_EQ(shownLines(t.console, kR), page(95, 100));
}

struct OffsetCase {
  const char* what;
  std::int32_t offset;
};

// Offsets that name no line of the list's text. kEndOfFile and kBeforeText are
// replaced by the file's size and the first-line offset minus one.
constexpr std::int32_t kEndOfFile = -1;
constexpr std::int32_t kBeforeText = -2;
const OffsetCase kOutside[] = {
    {"the end of the file", kEndOfFile},
    {"beyond the end", 1'000'000},
    {"the largest offset", std::numeric_limits<std::int32_t>::max()},
    {"the byte before the text", kBeforeText},
    {"the start of the image", 0},
    {"negative", -5},
    {"the most negative", std::numeric_limits<std::int32_t>::min()},
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.what; }

class OutsideOffset : public ::testing::TestWithParam<OffsetCase> {};

// Such a record is not offered: a jump there would read no line and leave a
// page that no key can move ("Line : -1"). The records around it are offered.
TEST_P(OutsideOffset, IsNotOfferedAndTheAreasAroundItAre) {
  const lister_test::ListSpec spec = hundredLines();
  std::int32_t offset = GetParam().offset;
  if (offset == kEndOfFile) offset = lineOffset(spec, 101);
  if (offset == kBeforeText) offset = lineOffset(spec, 1) - 1;
  const std::string inf =
      infRecord(1, "Nowhere", offset) + infRecord(2, "Games", lineOffset(spec, 40)) +
      infRecord(3, "Nowhere", offset) + infRecord(4, "Last line", lineOffset(spec, 100));
  DrivenLister t(spec, 25, inf, {}, false);
  t.whenWaiting(
      [&](console::TestConsole& c) {
        const int first = rowShowing(c, "  2 Games");
        EXPECT_NE(first, 0);
        EXPECT_EQ(rowShowing(c, "  4 Last line"), first + 1);
        EXPECT_EQ(rowShowing(c, "Nowhere"), 0);
        c.pushKey(kDown);
      },
      kEnter);
  t.lister->StartLister();
  ASSERT_TRUE(t.waited());
  EXPECT_EQ(shownLines(t.console, kR), page(100, 100)) << "the second area offered";
  EXPECT_EQ(t.lister->page().N(), 2);

  // Alone, such a record leaves nothing to offer: A only draws the page.
  DrivenLister alone(spec, 25, infRecord(1, "Nowhere", offset));
  EXPECT_EQ(shownLines(alone.console, kR), page(1));
  alone.press({kDown, kA});
  EXPECT_EQ(alone.console.bells(), 0);
  EXPECT_EQ(shownLines(alone.console, kR), page(2));
  EXPECT_EQ(rowShowing(alone.console, "Nowhere"), 0);
}

INSTANTIATE_TEST_SUITE_P(Offsets, OutsideOffset, ::testing::ValuesIn(kOutside));

TEST(AreaOverview, TheFirstAndLastByteOfTheTextAreOffered) {
  const lister_test::ListSpec spec = hundredLines();
  const std::string inf = infRecord(1, "First", lineOffset(spec, 1)) +
                          infRecord(2, "Last byte", lineOffset(spec, 101) - 1);
  DrivenLister t(spec, 25, inf, {kEnter});
  EXPECT_EQ(shownLines(t.console, kR), page(1));
  t.press({kA, kDown, kEnter});
  EXPECT_EQ(t.lister->page().offsets().get(1), lineOffset(spec, 101) - 1);
  EXPECT_EQ(t.lister->page().N(), 2) << "the LF of the last line, read as a line";
}

TEST(AreaOverview, WithoutRecordsItOnlyDrawsThePage) {
  DrivenLister t(hundredLines(), 25, std::string(48, '\x01'));
  EXPECT_TRUE(t.lister->overview().present());
  EXPECT_TRUE(t.lister->overview().texts().empty());
  EXPECT_EQ(shownLines(t.console, kR), page(1));
  t.press({kDown, kA});
  EXPECT_EQ(t.console.bells(), 0);
  EXPECT_EQ(shownLines(t.console, kR), page(2));
}

TEST(AreaOverview, ThousandsOfAreasAreOfferedWhole) {
  lister_test::ListSpec spec;
  spec.text = lister_test::numberedLines(5000);
  std::string inf;
  for (int k = 1; k <= 5000; ++k)
    inf +=
        infRecord(static_cast<std::int16_t>(k), "Area " + std::to_string(k), lineOffset(spec, k));
  DrivenLister t(spec, 25, inf, {key(console::scan::end), kEnter});
  EXPECT_EQ(t.lister->overview().texts().size(), 5000u);
  EXPECT_EQ(shownLines(t.console, kR), page(5000, 5000)) << "the last of 5000 areas";
  EXPECT_EQ(t.lister->page().N(), 2);
}

// Records of random bytes: any length byte, any name byte, any offset.
TEST(AreaOverview, TenThousandRandomRecordsNeverCrash) {
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(seed >> 16);
  };
  std::string inf(10000 * 49, '\0');
  for (char& b : inf) b = static_cast<char>(next());
  // A few records with names of exactly 0 and 40 bytes and a length above 40.
  inf[2] = 0;
  inf[49 + 2] = 40;
  inf[98 + 2] = static_cast<char>(255);
  // Every other record points at a line of the list, so that the overview
  // offers half of them and the jumps land.
  for (std::size_t r = 0; r < 10000; r += 2) {
    const std::int32_t at = lineOffset(hundredLines(), static_cast<int>(1 + r % 100));
    for (std::size_t b = 0; b < 4; ++b)
      inf[r * 49 + 43 + b] = static_cast<char>((static_cast<std::uint32_t>(at) >> (8 * b)) & 0xFF);
  }
  DrivenLister t(hundredLines(), 25, inf, {key(console::scan::pgDn), kEnter});
  ASSERT_EQ(t.lister->overview().texts().size(), 10000u);
  for (const std::string& text : t.lister->overview().texts()) ASSERT_LE(text.size(), 40u);
  EXPECT_EQ(t.lister->overview().texts()[0].size(), 4u) << "number and blank, no name";
  EXPECT_EQ(t.lister->overview().texts()[1].size(), 40u);
  EXPECT_EQ(t.lister->overview().texts()[2].size(), 40u);
  const std::vector<console::Key> picks[] = {
      {key(console::scan::end), kEnter},
      {kDown, kDown, kDown, kEnter},
      {key(console::scan::pgDn), key(console::scan::pgDn), kEnter},
  };
  for (const auto& keys : picks) {
    t.console.pushKey(kA);
    for (const console::Key& k : keys) t.console.pushKey(k);
    t.console.pushKeys({kDown, kUp, key(console::scan::end), key(console::scan::pgUp)});
    t.run();
    EXPECT_GE(t.lister->page().N(), 1);
  }
}

}  // namespace
