// DOS packed date-time values (the layout of a FAT directory entry: time in the
// low 16 bits, date in the high 16 bits) and the date and time texts the message
// header needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace msgbase {

// The fields of a date-time, as the system clock gives them or as unpacked.
struct DateTime {
  std::int32_t year = 1980;
  std::int32_t month = 1;
  std::int32_t day = 1;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;
};

// Packs by adding the shifted fields without masking them, as DOS programs do:
// a field out of its range spills into its neighbour (kept to 32 bits).
[[nodiscard]] std::uint32_t packDateTime(const DateTime& t);

// Extracts the fields with the masks of the layout; the seconds come back even.
[[nodiscard]] DateTime unpackDateTime(std::uint32_t packed);

// The current local date and time, packed (hundredths dropped).
[[nodiscard]] std::uint32_t nowPacked();

// MM-DD-YY of a packed value: always 8 characters.
[[nodiscard]] std::string dateText(std::uint32_t packed);

// HH:MM:SS of a packed value: always 8 characters, the seconds even.
[[nodiscard]] std::string timeText(std::uint32_t packed);

// "Jan" to "Dec" for 1 to 12, "???" for anything else.
[[nodiscard]] std::string monthName(std::int32_t month);

// 1 to 12 for the first three characters of a month name in any case, else 0.
[[nodiscard]] int monthNumber(std::string_view name);

}  // namespace msgbase
