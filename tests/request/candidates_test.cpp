// The page candidates, as a table of page lines and the name each offers, and
// the tag list's growth: order, no duplicates (case counts), names cut to 12
// characters, and never more than 100 names.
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
    {"12 letters, a full stop and an extension", row("ABCDEFGHIJKL.ZIP 1000"), ""},
    {"long word with a full stop inside its first 12", row("ABCDEFG.HIJKLMN 1"), "ABCDEFG.HIJK"},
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
  EXPECT_EQ(list.add("ABCDEFGHIJKL"), TagList::Added::alreadyListed);  // stored cut to 12
  EXPECT_EQ(list.names(), (std::vector<std::string>{"B.ZIP", "A.ZIP", "b.zip", "ABCDEFGHIJKL"}));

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
