// Packed DOS date-times and the date and time texts made from them.
#include "msgbase/date_time.h"

#include <gtest/gtest.h>

#include <ctime>

#include "msg_test_support.h"

namespace msgbase {
namespace {

TEST(DateTime, PackLayout) {
  // 1995-03-07 13:45:10: date (15 << 9 | 3 << 5 | 7), time (13 << 11 | 45 << 5 | 5)
  const std::uint32_t p = packDateTime({1995, 3, 7, 13, 45, 10});
  EXPECT_EQ(p >> 16, (15u << 9) | (3u << 5) | 7u);
  EXPECT_EQ(p & 0xFFFF, (13u << 11) | (45u << 5) | 5u);
  EXPECT_EQ(packDateTime({1980, 0, 0, 0, 0, 0}), 0u);
}

TEST(DateTime, PackingDoesNotMaskFields) {
  // A month of 16 spills into the year bits, as adding shifted fields does.
  EXPECT_EQ(packDateTime({1980, 16, 0, 0, 0, 0}), 1u << 25);
  // A year before 1980 wraps round in 32 bits instead of failing.
  EXPECT_EQ(packDateTime({1979, 0, 0, 0, 0, 0}), 0xFE000000u);
}

TEST(DateTime, Texts) {
  struct Case {
    DateTime t;
    std::string date;
    std::string time;
  } cases[] = {
      {{1995, 3, 7, 13, 45, 11}, "03-07-95", "13:45:10"},  // two-second steps
      {{2003, 12, 31, 0, 0, 0}, "12-31-03", "00:00:00"},
      {{1999, 1, 1, 23, 59, 59}, "01-01-99", "23:59:58"},
      {{2079, 2, 1, 9, 5, 2}, "02-01-79", "09:05:02"},
      {{1980, 0, 0, 0, 0, 0}, "00-00-80", "00:00:00"},
  };
  for (const auto& c : cases) {
    const std::uint32_t p = packDateTime(c.t);
    EXPECT_EQ(dateText(p), c.date);
    EXPECT_EQ(timeText(p), c.time);
  }
  // Every value gives texts of exactly 8 characters, even a field out of range.
  EXPECT_EQ(dateText(0xFFFFFFFFu), "15-31-07");
  EXPECT_EQ(timeText(0xFFFFFFFFu), "31:63:62");
}

TEST(DateTime, UnpackRoundTrip) {
  const DateTime t = unpackDateTime(packDateTime({2026, 12, 20, 21, 7, 44}));
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.day, 20);
  EXPECT_EQ(t.hour, 21);
  EXPECT_EQ(t.minute, 7);
  EXPECT_EQ(t.second, 44);
}

TEST(DateTime, NowPackedIsTheLocalClock) {
  // UTC itself, a zone east of it by a half hour, and one far west: a clock
  // read in UTC, a month or hour off by one, or a fixed date shows in one of them.
  for (const char* zone : {"UTC0", "QBX-5:30", "QBX+11"}) {
    const msgtest::TimeZone tz(zone);
    const std::time_t before = std::time(nullptr);
    const std::uint32_t p = nowPacked();
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(msgtest::isLocalClockBetween(p, before, after)) << zone;
  }
}

TEST(DateTime, MonthNamesAndNumbers) {
  EXPECT_EQ(monthName(1), "Jan");
  EXPECT_EQ(monthName(12), "Dec");
  EXPECT_EQ(monthName(0), "???");
  EXPECT_EQ(monthName(13), "???");
  EXPECT_EQ(monthName(-1), "???");
  EXPECT_EQ(monthNumber("dec"), 12);
  EXPECT_EQ(monthNumber("JAN"), 1);
  EXPECT_EQ(monthNumber("Sept"), 9);
  EXPECT_EQ(monthNumber("???"), 0);
  EXPECT_EQ(monthNumber(""), 0);
}

}  // namespace
}  // namespace msgbase
