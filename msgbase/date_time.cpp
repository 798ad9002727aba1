// DOS packed date-time values and date and time texts (see date_time.h).
#include "msgbase/date_time.h"

#include <array>
#include <ctime>

#include "text/ascii_case.h"
#include "text/numbers.h"

namespace msgbase {

namespace {

// Converts between separate date and time fields and one packed 32-bit value, and formats such a
// value as header text. The packed value is what passes between the routines: nowPacked makes one
// from the clock, and dateText and timeText unpack it again before formatting. No state is kept
// between calls.
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Two digits with a leading zero below 10 (every field here is at most 2 digits
// once masked).
std::string twoDigits(std::int32_t v) { return text::numberField(v, 2, '0'); }

std::uint32_t shifted(std::int32_t v, int bits) {
  return static_cast<std::uint32_t>(v) << bits;  // wraps modulo 2^32 like a DOS longint
}

}  // namespace

// The fields are added, not ORed, so an excess carries upwards: month 16 is 16 << 21, which equals
// 1 << 25 and so counts as one more year. Seconds are stored halved, so 59 is kept as 29 and
// unpacks as 58.
std::uint32_t packDateTime(const DateTime& t) {
  return shifted(t.year - 1980, 25) + shifted(t.month, 21) + shifted(t.day, 16) +
         shifted(t.hour, 11) + shifted(t.minute, 5) + shifted(t.second / 2, 0);
}

// The masks bound each field but do not validate it: a packed value of 0 gives month 0 and day 0,
// and the year runs from 1980 to 2107.
DateTime unpackDateTime(std::uint32_t p) {
  DateTime t;
  t.year = 1980 + static_cast<std::int32_t>((p >> 25) & 0x7F);
  t.month = static_cast<std::int32_t>((p >> 21) & 0x0F);
  t.day = static_cast<std::int32_t>((p >> 16) & 0x1F);
  t.hour = static_cast<std::int32_t>((p >> 11) & 0x1F);
  t.minute = static_cast<std::int32_t>((p >> 5) & 0x3F);
  t.second = static_cast<std::int32_t>(p & 0x1F) * 2;
  return t;
}

std::uint32_t nowPacked() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Without a local time the result is the default 1980-01-01 00:00:00, packed as 0x00210000, not
  // 0.
  if (::localtime_r(&now, &local) == nullptr) return packDateTime(DateTime{});
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second stays in its minute
  return packDateTime(t);
}

std::string dateText(std::uint32_t packed) {
  const DateTime t = unpackDateTime(packed);
  return twoDigits(t.month) + "-" + twoDigits(t.day) + "-" + twoDigits(t.year % 100);
}

std::string timeText(std::uint32_t packed) {
  const DateTime t = unpackDateTime(packed);
  return twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

std::string monthName(std::int32_t month) {
  if (month < 1 || month > 12) return "???";
  return kMonths[static_cast<std::size_t>(month - 1)];
}

int monthNumber(std::string_view name) {
  // "March" is cut to "MAR" and gives 3; a name shorter than three characters matches no entry.
  const std::string key = text::upperCase(name.substr(0, 3));
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (key == text::upperCase(kMonths[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace msgbase
