// A list of two million lines: End counts to the end, Home comes back, and
// the line-offset table keeps every line start so that moving back works at
// any depth.
#include <gtest/gtest.h>

#include <cstdio>

#include "list_fixture.h"

namespace {

using lister_test::key;
namespace scan = console::scan;

std::string bigList(int lines) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 11);
  char line[16];
  for (int i = 1; i <= lines; ++i) {
    const int n = std::snprintf(line, sizeof line, "L%d\r\n", i);
    text.append(line, static_cast<std::size_t>(n));
  }
  return text;
}

TEST(LongList, TwoMillionLinesEndHomeAndBack) {
  constexpr int kLines = 2'000'000;
  lister_test::StartedLister s(bigList(kLines));
  ASSERT_TRUE(s.press(key(scan::end, 0)));
  EXPECT_EQ(s.shown(), lister_test::rowsOf(kLines - 22, kLines, 23));
  EXPECT_EQ(s.status(), kLines - 1);
  EXPECT_EQ(s.console.screen().rowText(25).substr(65, 14), "Line : 1999999");
  // The count ran throttled, not once per line.
  EXPECT_LT(s.console.presents(), 1000);

  ASSERT_TRUE(s.press(key(scan::home, 0)));
  EXPECT_EQ(s.shown(), lister_test::rowsOf(1, 23, 23));
  EXPECT_EQ(s.console.screen().rowText(25).substr(67, 12), "Line :    23");

  ASSERT_TRUE(s.press(key(scan::end, 0)));
  EXPECT_EQ(s.status(), kLines - 1);
  // From the end view (top line 1999978) each PgUp moves the top by R lines
  // from the page held (top 1999977).
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.press(key(scan::pgUp, 0)));
  EXPECT_EQ(s.shown(), lister_test::rowsOf(1999908, 1999930, 23));
  ASSERT_TRUE(s.press(key(scan::up, 0)));
  EXPECT_EQ(s.shown(), lister_test::rowsOf(1999907, 1999929, 23));
  ASSERT_TRUE(s.press(key(scan::pgDn, 0)));
  ASSERT_TRUE(s.press(key(scan::pgDn, 0)));
  ASSERT_TRUE(s.press(key(scan::pgDn, 0)));
  ASSERT_TRUE(s.press(key(scan::pgDn, 0)));
  EXPECT_EQ(s.shown(), lister_test::rowsOf(1999999, kLines, 23));
  EXPECT_EQ(s.status(), kLines - 1);
  EXPECT_EQ(s.console.bells(), 0);
}

}  // namespace
