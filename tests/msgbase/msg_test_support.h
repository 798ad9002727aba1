// Helpers shared by the message base tests: a temporary directory that is
// removed afterwards, whole-file reads and writes of byte strings, and the
// local clock to hold a packed stamp against.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "msgbase/date_time.h"
#include "tests/support/scratch_dir.h"

namespace msgtest {

// The message base tests' scratch directory; dir() ends with a slash.
class TempDir : public test_support::ScratchDir {
 public:
  TempDir() : ScratchDir("qb-msgbase") {}
};

inline std::string readFile(const std::string& name) { return test_support::readBytes(name); }

inline void writeFile(const std::string& name, const std::string& bytes) {
  test_support::writeBytes(name, bytes);
}

// The names in `dir`, sorted.
inline std::vector<std::string> listDir(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline std::uint16_t word(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

inline std::uint32_t dword(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(word(bytes, at)) |
         (static_cast<std::uint32_t>(word(bytes, at + 2)) << 16);
}

// The process's time zone set to `zone` (a POSIX TZ text such as "QBX-5:30",
// which needs no zone files) while the object lives.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

// Whether `packed` is the local date and time of some second from `from` to
// `to` (the clock read before and after the stamp was made), the seconds
// rounded down to even as the packed form keeps them. Every second in between
// is tried, so a minute, a day or a year that ends meanwhile does no harm.
inline ::testing::AssertionResult isLocalClockBetween(std::uint32_t packed, std::time_t from,
                                                      std::time_t to) {
  const msgbase::DateTime got = msgbase::unpackDateTime(packed);
  for (std::time_t t = from; t <= to; ++t) {
    std::tm local{};
    if (::localtime_r(&t, &local) == nullptr) return ::testing::AssertionFailure() << "no clock";
    const int second = std::min(local.tm_sec, 59) / 2 * 2;
    if (got.year == local.tm_year + 1900 && got.month == local.tm_mon + 1 &&
        got.day == local.tm_mday && got.hour == local.tm_hour && got.minute == local.tm_min &&
        got.second == second) {
      return ::testing::AssertionSuccess();
    }
  }
  return ::testing::AssertionFailure()
         << "the stamp " << msgbase::dateText(packed) << " " << msgbase::timeText(packed)
         << " is not the local clock (TZ " << (std::getenv("TZ") ? std::getenv("TZ") : "unset")
         << ") between " << from << " and " << to;
}

}  // namespace msgtest
