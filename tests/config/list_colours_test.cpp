// The list colours: the colour file as read (garbage, signs, huge numbers, line
// ends), the two stepping keys, and the file as written.
#include "config/list_colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "temp_dir.h"

namespace {

using config::ListColours;

// A file's bytes and the two numbers that should be read from them, foreground first.
struct ReadCase {
  const char* what;
  std::string file;
  int foreground;
  int background;
};

// Values are cut to a signed 16-bit number: 99999 - 65536 is 34463, which reads as -31073. A
// thousand nines are 10^1000 - 1, and 65536 divides 10^1000, so -1 is left. The Ctrl-Z rows split
// their literals because a \x escape takes in every hexadecimal digit after it: \x1a5 would be one
// escape.
const ReadCase kReadCases[] = {
    {"yellow on blue", "14\r\n1\r\n", 14, 1},
    {"LF lines", "14\n1\n", 14, 1},
    {"no line end at the end", "3\r\n5", 3, 5},
    {"used as read, no range check", "20\r\n0\r\n", 20, 0},
    {"trailing blank makes 0", "15 \r\n1\r\n", 0, 1},
    {"leading blanks and signs", "  +12\r\n -3\r\n", 12, -3},
    {"empty file is black on black", "", 0, 0},
    {"one line", "9\r\n", 9, 0},
    {"garbage", "red\r\n\x01\x02\xff\r\n", 0, 0},
    {"only a sign", "-\r\n+\r\n", 0, 0},
    {"huge numbers keep the low 16 bits", "99999\r\n65536\r\n", -31073, 0},
    {"the most negative", "-32768\r\n-65537\r\n", -32768, -1},
    {"a number of many digits", std::string(1000, '9') + "\r\n1\r\n", -1, 1},
    {"Ctrl-Z ends the text",
     "4\x1a"
     "5\r\n",
     4, 0},
    {"Ctrl-Z before everything",
     "\x1a"
     "4\r\n5\r\n",
     0, 0},
    {"blank lines", "\r\n\r\n", 0, 0},
};

// Failures name the case, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class ColourFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ColourFile, ReadsTheNumbers) {
  const ReadCase& c = GetParam();
  config_test::TempDir dir;
  dir.write("VIVOVERA.COL", c.file);
  // Starts at 1 and 1, so a line that is missing or unreadable must set its colour to 0; leaving
  // the old value would fail the rows that expect 0.
  ListColours colours{1, 1};
  ASSERT_EQ(config::LoadColours(colours, dir.file("VIVOVERA.COL")), dos::DosError::ok);
  EXPECT_EQ(colours.foreground, c.foreground);
  EXPECT_EQ(colours.background, c.background);
}

INSTANTIATE_TEST_SUITE_P(Files, ColourFile, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& tp) {
                           return config_test::caseName(tp.param.what);
                         });

// A missing file is no error. It gives grey on black, 7 and 0, whatever the caller had before,
// whereas an empty file gives 0 and 0.
TEST(LoadColours, WithoutAFileTheDefaultsStay) {
  config_test::TempDir dir;
  ListColours colours{3, 3};
  ASSERT_EQ(config::LoadColours(colours, dir.file("VIVOVERA.COL")), dos::DosError::ok);
  EXPECT_EQ(colours, (ListColours{7, 0}));
  EXPECT_EQ(config::listAttr(colours), 0x07);
}

TEST(LoadColours, FoundWithoutRegardToCase) {
  config_test::TempDir dir;
  dir.write("vivovera.col", "14\r\n1\r\n");
  ListColours colours;
  ASSERT_EQ(config::LoadColours(colours, dir.file("VIVOVERA.COL")), dos::DosError::ok);
  EXPECT_EQ(colours, (ListColours{14, 1}));
}

// The attribute keeps the low eight bits of the result: 300 * 16 is 4800 or 12C0 hexadecimal, with
// the foreground 1 it is 12C1, and C1 is left. A foreground above 15 runs into the background
// bits, so 20, or 14 hexadecimal, shows as colour 4 on colour 1.
TEST(ListAttr, IsBackgroundTimesSixteenOrForegroundInEightBits) {
  EXPECT_EQ(config::listAttr({14, 1}), 0x1E);
  EXPECT_EQ(config::listAttr({20, 0}), 20);  // red on blue
  EXPECT_EQ(config::listAttr({0, 7}), 0x70);
  EXPECT_EQ(config::listAttr({-1, 0}), 0xFF);
  EXPECT_EQ(config::listAttr({1, 300}), static_cast<std::uint8_t>((300 * 16 | 1) & 0xFF));
}

// A step adds one in 16 bits and then turns anything above the last colour, 15 or 7, into 0.
// Negative values just count up, so -3 becomes -2, and 32767 wraps to -32768, which is not above
// the limit and stays.
TEST(NextColour, StepsAndWraps) {
  struct Step {
    std::int16_t from;
    std::int16_t foreground;  // after NextForeground
    std::int16_t background;  // after NextBackground
  };
  const Step steps[] = {{0, 1, 1},  {6, 7, 7},  {7, 8, 0},    {14, 15, 0},
                        {15, 0, 0}, {20, 0, 0}, {-3, -2, -2}, {32767, -32768, -32768}};
  for (const Step& s : steps) {
    // Both colours start alike, so a key that changed the wrong one is noticed.
    ListColours c{s.from, s.from};
    config::NextForeground(c);
    EXPECT_EQ(c.foreground, s.foreground) << "from " << s.from;
    EXPECT_EQ(c.background, s.from) << "foreground key leaves the background";
    c = ListColours{s.from, s.from};
    config::NextBackground(c);
    EXPECT_EQ(c.background, s.background) << "from " << s.from;
    EXPECT_EQ(c.foreground, s.from);
  }
}

// From the default 7, eight steps reach 15, the ninth gives 0 and the sixteenth is 7 again. The
// background goes from 0 through 7 and is back at 0 after eight.
TEST(NextColour, ForegroundRunsThroughSixteenBackgroundThroughEight) {
  ListColours c;
  for (int i = 0; i < 16; ++i) config::NextForeground(c);
  for (int i = 0; i < 8; ++i) config::NextBackground(c);
  EXPECT_EQ(c, (ListColours{7, 0}));
}

TEST(SaveColours, WritesTwoCrLfLinesAndReadsBack) {
  config_test::TempDir dir;
  // Values outside the colour range are saved as they are, down to the ends of the 16-bit range.
  // All cases go to the same file, so each save also has to replace the one before.
  const ListColours cases[] = {{14, 1}, {0, 0}, {-5, 7}, {-32768, 32767}};
  for (const ListColours& c : cases) {
    ASSERT_EQ(config::SaveColours(c, dir.file("VIVOVERA.COL")), dos::DosError::ok);
    EXPECT_EQ(dir.read("VIVOVERA.COL"),
              std::to_string(c.foreground) + "\r\n" + std::to_string(c.background) + "\r\n");
    ListColours back;
    ASSERT_EQ(config::LoadColours(back, dir.file("VIVOVERA.COL")), dos::DosError::ok);
    EXPECT_EQ(back, c);
  }
}

TEST(SaveColours, ReplacesALongerFileAndOneNamedInAnotherCase) {
  config_test::TempDir dir;
  // Longer than what is saved, so a write that did not cut the file would leave old bytes behind
  // the new ones.
  dir.write("vivovera.col", "123456789\r\n123456789\r\nrest\r\n");
  ASSERT_EQ(config::SaveColours({14, 1}, dir.file("VIVOVERA.COL")), dos::DosError::ok);
  EXPECT_EQ(dir.read("vivovera.col"), "14\r\n1\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("VIVOVERA.COL")));  // no second copy
}

// The parent is once a plain file and once missing. Saving creates no directories and must report
// both; which code comes back is left open.
TEST(SaveColours, AFailedCreateIsReturned) {
  config_test::TempDir dir;
  dir.write("plainfile", "x");
  EXPECT_NE(config::SaveColours({14, 1}, dir.file("plainfile/VIVOVERA.COL")), dos::DosError::ok);
  EXPECT_NE(config::SaveColours({14, 1}, dir.file("missing/VIVOVERA.COL")), dos::DosError::ok);
}

}  // namespace
