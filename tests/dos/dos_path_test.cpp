// Built names taken apart, and built names found on a case-sensitive disk.
#include "dos/dos_path.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace dos {
namespace {

// The dir part keeps its closing separator, and a separator at the end of the path belongs to no
// part: /home/me/ftn/out/ gives /home/me/ftn/ and out.
struct PartsCase {
  const char* path;
  const char* last;
  const char* base;
  const char* dir;
};

class NameParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(NameParts, SplitsIntoDirectoryNameAndBase) {
  const PartsCase& c = GetParam();
  EXPECT_EQ(lastComponent(c.path), c.last) << c.path;
  EXPECT_EQ(baseName(c.path), c.base) << c.path;
  EXPECT_EQ(directoryPart(c.path), c.dir) << c.path;
}

// Only the last dot ends the base, so mixed.tar.gz gives mixed.tar. Both kinds of separator count,
// even mixed in one path.
INSTANTIATE_TEST_SUITE_P(
    Table, NameParts,
    ::testing::Values(PartsCase{"C:\\DL\\ALLFILES.EXE", "ALLFILES.EXE", "ALLFILES", "C:\\DL\\"},
                      PartsCase{"/home/x/allfiles.exe", "allfiles.exe", "allfiles", "/home/x/"},
                      PartsCase{"C:\\DL/mixed.tar.gz", "mixed.tar.gz", "mixed.tar", "C:\\DL/"},
                      PartsCase{"/home/me/ftn/out/", "out", "out", "/home/me/ftn/"},
                      PartsCase{"C:\\FD\\NETMAIL\\", "NETMAIL", "NETMAIL", "C:\\FD\\"},
                      PartsCase{"ALLFILES.EXE", "ALLFILES.EXE", "ALLFILES", ""},
                      PartsCase{"README", "README", "README", ""}, PartsCase{"/", "", "", "/"},
                      PartsCase{"", "", "", ""}));

TEST(ToPosix, TurnsEveryBackslashIntoASlash) {
  EXPECT_EQ(toPosix("C:\\FD\\NETMAIL\\1.MSG"), "C:/FD/NETMAIL/1.MSG");
  EXPECT_EQ(toPosix("/home/me/out"), "/home/me/out");
  EXPECT_EQ(toPosix("a\\b/c"), "a/b/c");
}

class ResolveName : public testing::TempDirTest {
 protected:
  void SetUp() override {
    // The base class has to run first, because it makes the scratch directory that the helpers
    // below write into.
    TempDirTest::SetUp();
    writeFile("Ftn/NetMail/1.msg", "one");
    writeFile("Ftn/NetMail/LastRead", "lr");
    makeDir("Ftn/Out");
  }
};

TEST_F(ResolveName, FindsEachComponentWithoutRegardToCase) {
  struct Case {
    const char* built;
    const char* expected;
  } cases[] = {
      {"Ftn/NetMail/1.msg", "Ftn/NetMail/1.msg"},          // exact
      {"FTN/NETMAIL/1.MSG", "Ftn/NetMail/1.msg"},          // every level differs
      {"ftn\\netmail\\LASTREAD", "Ftn/NetMail/LastRead"},  // backslashes
      {"fTn/netmail/", "Ftn/NetMail/"},                    // trailing separator kept
      {"ftn/out", "Ftn/Out"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resolveName(path(c.built)), path(c.expected)) << c.built;
  }
}

TEST_F(ResolveName, KeepsTheResolvedPrefixAndTheRestAsGiven) {
  EXPECT_EQ(resolveName(path("FTN/NETMAIL/2.MSG")), path("Ftn/NetMail/2.MSG"));
  // Matching stops at the first component that is not there: FTN becomes Ftn, NEW is missing, and
  // from NEW on the text stays as given.
  EXPECT_EQ(resolveName(path("FTN/NEW/DEEP/X.TXT")), path("Ftn/NEW/DEEP/X.TXT"));
  EXPECT_EQ(resolveName(""), "");
}

TEST_F(ResolveName, PrefersTheExactNameAndPicksOneCaseVariantStably) {
  // The two names differ only in case, so this test needs a case-sensitive file system; elsewhere
  // the second write would replace the first.
  writeFile("Ftn/Out/a.req", "lower");
  writeFile("Ftn/Out/A.REQ", "upper");
  EXPECT_EQ(resolveName(path("Ftn/Out/a.req")), path("Ftn/Out/a.req"));
  EXPECT_EQ(resolveName(path("Ftn/Out/A.REQ")), path("Ftn/Out/A.REQ"));
  // Neither spelling as built: the one that sorts first by bytes.
  EXPECT_EQ(resolveName(path("ftn/out/A.req")), path("Ftn/Out/A.REQ"));
}

TEST_F(ResolveName, ResolveDirectoriesLeavesTheLastComponentAsBuilt) {
  // An entry that differs only in case is put there on purpose: resolveName() would take its
  // spelling, while resolveDirectories() must keep the .flo it was given.
  writeFile("Ftn/Out/00010002.FLO", "flow");
  EXPECT_EQ(resolveDirectories(path("FTN\\OUT\\00010002.flo")), path("Ftn/Out/00010002.flo"));
  EXPECT_EQ(resolveDirectories(path("ftn/netmail/3.msg")), path("Ftn/NetMail/3.msg"));
  // NEWDIR counts as the last component although a separator follows, and that separator is
  // dropped, whereas resolveName() keeps it.
  EXPECT_EQ(resolveDirectories(path("ftn/NEWDIR/")), path("Ftn/NEWDIR"));
  EXPECT_EQ(resolveDirectories("VIVOVERA.TAG"), "VIVOVERA.TAG");
}

}  // namespace
}  // namespace dos
