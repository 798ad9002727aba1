// The two documents for their two readers: README.md stays short enough for a
// user to read through (the manual pages are the reference), and no document
// quotes figures of the test suite, which go stale with every change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr long kReadmeLinesMax = 200;

std::string document(const char* name) {
  return test_support::readBytes(fs::path(QUOBRIX_SOURCE_DIR) / name);
}

TEST(Documents, TheReadmeIsAtMost200Lines) {
  const std::string readme = document("README.md");
  const long lines = std::count(readme.begin(), readme.end(), '\n');
  EXPECT_LE(lines, kReadmeLinesMax)
      << "README.md is for users: leave reference to the manual pages";
}

TEST(Documents, NoneQuotesTheSuitesTotals) {
  // "792 passed", "1583 passed, 0 failed": what a run of the suite printed.
  const std::regex total(R"(\b[0-9][0-9,]* (passed|tests? passed)\b)");
  for (const char* name : {"README.md", "HACKING.md", "CODE-MAP.md", "bench/README"}) {
    std::istringstream lines(document(name));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      EXPECT_FALSE(std::regex_search(line, total)) << name << ":" << number << ": " << line;
    }
  }
}

}  // namespace
