// The words of a line as kludge lines are taken apart, as a table of cases.
#include "text/words.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(Words, NthWord) {
  const struct {
    std::string text;
    int n;
    std::string word;
  } cases[] = {
      {"INTL 2:280/100 2:280/55", 1, "INTL"},
      {"INTL 2:280/100 2:280/55", 2, "2:280/100"},
      {"INTL 2:280/100 2:280/55", 3, "2:280/55"},
      {"INTL 2:280/100 2:280/55", 4, ""},
      {"a;b", 2, ";b"},
      {"a; b", 2, "b"},
      {";a", 1, ";a"},
      {"  \t lead\ttab  ", 2, "tab"},
      {"", 1, ""},
      {"word", 0, ""},
      {"word", -1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nthWord(c.text, c.n), c.word) << "[" << c.text << "] " << c.n;
  }
}

}  // namespace
}  // namespace text
