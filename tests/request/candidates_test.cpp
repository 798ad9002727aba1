// The page candidates, as a table of page lines and the name each offers (long
// first words whole or not at all), and the tag list's growth: order, no
// duplicates (case counts), names never cut, and never more than 100 names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "request/page_candidates.h"
#include "request/tag_list.h"

namespace request {
namespace {

// A page line as the page holds it: exactly 80 characters, padded with blanks.
std::string row(std::string text) {
  text.resize(80, ' ');
  return text;
}

struct CandidateCase {
  const char* what;
  std::string line;
  std::string offered;  // empty: the line offers nothing
};

const CandidateCase kCases[] = {
    {"file name and description", row("FILES.ZIP    12345  Some files"), "FILES.ZIP"},
    {"line beginning with a blank", row(" FILES.ZIP   continued"), ""},
    {"first word without a full stop", row("README       the notes"), ""},
    {"name of exactly 12 characters", row("ABCDEFGH.ZIP 1000"), "ABCDEFGH.ZIP"},
    {"12 letters, a full stop and an extension", row("ABCDEFGHIJKL.ZIP 1000"), "ABCDEFGHIJKL.ZIP"},
    {"long word with a full stop inside its first 12", row("A.BCDEFGHIJKLMNOP description"),
     "A.BCDEFGHIJKLMNOP"},
    {"a name of today's lists", row("linux-6.1.tar.gz 134M kernel"), "linux-6.1.tar.gz"},
    {"version number", row("2.1 changes"), "2.1"},
    {"a lone full stop", row(". dot"), "."},
    {"lower case kept", row("files.zip x"), "files.zip"},
    {"code page 437 letters", row("M\x81HLE.ZIP  game"), "M\x81HLE.ZIP"},
    {"80 characters without a blank", std::string(40, 'A') + "." + std::string(39, 'B'), ""},
    {"empty line (blank row)", row(""), ""},
    {"no padding at all", "", ""},
    {"carriage return in the name", row("EVIL\rX.ZIP desc"), ""},
    {"line feed in the name", row("EVIL.ZIP\n desc"), ""},
    {"Ctrl-Z in the name", row("EV\x1aL.ZIP desc"), ""},
    {"NUL in the name", row(std::string("EV\0L.ZIP desc", 13)), ""},
    {"byte 127 in the name", row("EV\x7fL.ZIP desc"), ""},
    {"tab after the name", row("FILES.ZIP\t1234 desc"), ""},
    {"escape in the name", row("\x1b[2J.ZIP desc"), ""},
    {"control byte past the first blank", row("FILES.ZIP \r\x1a"), "FILES.ZIP"},
};

TEST(PageCandidates, EachLineOffersItsFirstWordWhenItIsAName) {
  for (const CandidateCase& c : kCases) EXPECT_EQ(candidateOf(c.line), c.offered) << c.what;
}

// A first word of `length` characters, ending in ".ZIP" when `fullStop` (so
// that in the longer ones the full stop stands past the 12th character).
std::string firstWord(std::size_t length, bool fullStop) {
  std::string word;
  for (std::size_t i = 0; word.size() < length; ++i) word += static_cast<char>('A' + i % 26);
  if (fullStop) word.replace(length - 4, 4, ".ZIP");
  return word;
}

TEST(PageCandidates, AFirstWordOfUpTo71CharactersIsOfferedWholeALongerOneNot) {
  const struct {
    std::size_t length;
    bool offered;  // with a full stop; without one never
  } cases[] = {{12, true}, {13, true}, {40, true}, {71, true}, {72, false}, {79, false}};
  for (const auto& c : cases) {
    for (const bool fullStop : {true, false}) {
      const std::string word = firstWord(c.length, fullStop);
      ASSERT_EQ(word.size(), c.length);
      const std::string line = row(word + " description");
      EXPECT_EQ(candidateOf(line), c.offered && fullStop ? word : "")
          << c.length << " characters, full stop " << fullStop;
    }
  }
}

TEST(PageCandidates, ThePageOffersItsNamesTopFirstAndTwiceWhenTwoLinesBeginWithOne) {
  const std::vector<std::string> page = {
      row("ONE.ZIP   first"), row("          description"), row("TWO.ARJ   second"),
      row("ONE.ZIP   again"), row("Area 2: Utilities"),     row(""),
      row("THREE.LZH third"),
  };
  EXPECT_EQ(pageCandidates(page),
            (std::vector<std::string>{"ONE.ZIP", "TWO.ARJ", "ONE.ZIP", "THREE.LZH"}));
  EXPECT_TRUE(pageCandidates({row(" only"), row("Text without names")}).empty());
  EXPECT_TRUE(pageCandidates({}).empty());
}

TEST(TagList, GrowsInOrderWithoutDuplicatesUpToAHundredNames) {
  TagList list;
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.add("B.ZIP"), TagList::Added::added);
  EXPECT_EQ(list.add("A.ZIP"), TagList::Added::added);
  EXPECT_EQ(list.add("B.ZIP"), TagList::Added::alreadyListed);
  EXPECT_EQ(list.add("b.zip"), TagList::Added::added);  // another name: case counts
  EXPECT_EQ(list.add("ABCDEFGHIJKLMNOP"), TagList::Added::added);
  EXPECT_EQ(list.add("ABCDEFGHIJKL"), TagList::Added::added);  // stored whole: another name
  const std::string longest = std::string(67, 'L') + ".ZIP";
  EXPECT_EQ(list.add(longest), TagList::Added::added);
  EXPECT_EQ(list.add(longest + "X"), TagList::Added::tooLong);  // cut, it would name another
  EXPECT_EQ(list.names(), (std::vector<std::string>{"B.ZIP", "A.ZIP", "b.zip", "ABCDEFGHIJKLMNOP",
                                                    "ABCDEFGHIJKL", longest}));

  while (list.size() < kTagListMax) {
    ASSERT_EQ(list.add("F" + std::to_string(list.size()) + ".ZIP"), TagList::Added::added);
  }
  EXPECT_TRUE(list.full());
  EXPECT_EQ(list.add("ONE.MORE"), TagList::Added::full);
  EXPECT_EQ(list.add("A.ZIP"), TagList::Added::alreadyListed);  // listed names still say so
  EXPECT_EQ(list.size(), kTagListMax);
  EXPECT_FALSE(list.contains("ONE.MORE"));
}

}  // namespace
}  // namespace request
