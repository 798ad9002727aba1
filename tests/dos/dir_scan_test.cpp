// Wildcard matching and the directory search with DOS attribute masks.
#include "dos/dir_scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <tuple>
#include <vector>

#include "temp_dir.h"
#include "tests/support/unprivileged.h"

namespace dos {
namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

class PatternMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PatternMatch, MatchesWithoutRegardToCase) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PatternMatch,
    ::testing::Values(MatchCase{"*.MSG", "2.msg", true}, MatchCase{"*.MSG", "3.MSG", true},
                      MatchCase{"*.MSG", "README.MSGX", false}, MatchCase{"*.MSG", "msg", false},
                      MatchCase{"*.msg", "a.b.MSG", true}, MatchCase{"LASTREAD", "LastRead", true},
                      MatchCase{"?.MSG", "7.msg", true}, MatchCase{"?.MSG", "17.msg", false},
                      MatchCase{"1?.MSG", "12.MSG", true}, MatchCase{"*", "anything.at.all", true},
                      MatchCase{"*.*", "NAME.EXT", true}, MatchCase{"*.*", "NOEXT", true},
                      MatchCase{"README.*", "readme", true},
                      MatchCase{"README.*", "readme.txt", true},
                      MatchCase{"README.*", "readmex", false}, MatchCase{"*.", "NOEXT", true},
                      MatchCase{"*.", "A.TXT", false}, MatchCase{"a*b*c", "aXXbYYc", true},
                      MatchCase{"a*b*c", "aXXbYY", false}, MatchCase{"", "x", false},
                      MatchCase{"*.REQ", "00010002.req", true}));

class FindAllTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    // An override replaces the base version, so the base set-up has to be called by hand, and
    // before the first file is written.
    TempDirTest::SetUp();
    writeFile("Mail/2.msg", "22");
    writeFile("Mail/3.MSG", "333");
    writeFile("Mail/README.MSGX", "x");
    writeFile("Mail/.x.MSG", "h");
    // The name matches *.MSG although this is a directory, so only the attribute mask can keep it
    // out of a listing.
    makeDir("Mail/7.MSG");
    // A FIFO is neither a regular file nor a directory; the scan reports it with the system
    // attribute, which gives the tests such an entry.
    ASSERT_EQ(::mkfifo(path("Mail/9.msg").c_str(), 0600), 0);
  }
  // Folds the listing and the error into one list: a failure adds its code as a last element such
  // as "<3>". Comparing with plain names therefore also checks that the search returned ok.
  std::vector<std::string> names(std::string_view pattern, std::uint8_t mask) {
    std::vector<DirEntry> entries;
    const DosError e = findAll(pattern, mask, entries);
    std::vector<std::string> out;
    for (const DirEntry& d : entries) out.push_back(d.name);
    if (e != DosError::ok) out.push_back("<" + std::to_string(code(e)) + ">");
    return out;
  }
};

TEST_F(FindAllTest, MasksSelectHiddenSystemAndDirectoryEntries) {
  using V = std::vector<std::string>;
  // The directory on disk is Mail, so this path also needs the backslash and the other letter case
  // resolved.
  const std::string p = path("MAIL\\*.MSG");
  EXPECT_EQ(names(p, 0x00), (V{"2.msg", "3.MSG"}));
  // 0x21 is the read-only and archive bits, which add nothing to the listing; 0x23 below adds the
  // hidden bit and with it .x.MSG.
  EXPECT_EQ(names(p, 0x21), (V{"2.msg", "3.MSG"}));
  EXPECT_EQ(names(p, 0x23), (V{".x.MSG", "2.msg", "3.MSG"}));
  // A mask adds kinds of entries to the ordinary files and does not select one kind, so 2.msg and
  // 3.MSG stay in the list. The comparison depends on order too.
  EXPECT_EQ(names(p, attr::directory), (V{"2.msg", "3.MSG", "7.MSG"}));
  EXPECT_EQ(names(p, attr::system), (V{"2.msg", "3.MSG", "9.msg"}));
  EXPECT_EQ(names(p, 0x3F), (V{".x.MSG", "2.msg", "3.MSG", "7.MSG", "9.msg"}));
}

TEST_F(FindAllTest, ReportsAttributesAndSizes) {
  std::vector<DirEntry> entries;
  ASSERT_EQ(findAll(path("Mail/*"), 0x3F, entries), DosError::ok);
  ASSERT_EQ(entries.size(), 6u);
  // Returns a reference into entries, so the vector must not change while it is used. The size
  // check above guarantees that front() exists when a name is not found.
  auto find = [&](const std::string& n) -> const DirEntry& {
    for (const DirEntry& d : entries) {
      if (d.name == n) return d;
    }
    ADD_FAILURE() << n << " not listed";
    return entries.front();
  };
  EXPECT_EQ(find("3.MSG").attributes, attr::archive);
  EXPECT_EQ(find("3.MSG").size, 3);
  EXPECT_EQ(find(".x.MSG").attributes, attr::archive | attr::hidden);
  EXPECT_EQ(find("7.MSG").attributes, attr::directory);
  EXPECT_EQ(find("9.msg").attributes, attr::system);
}

TEST_F(FindAllTest, ReadOnlyFilesCarryTheBit) {
  ASSERT_EQ(::chmod(path("Mail/2.msg").c_str(), 0444), 0);
  // Root may write every file, so the scan runs as an ordinary user.
  const auto run = test_support::runUnprivileged(dir_, [&] {
    std::vector<DirEntry> entries;
    // Mask 0 is enough to find the file: the read-only bit is reported but does not hide an entry.
    const DosError found = findAll(path("Mail/2.MSG"), 0, entries);
    return std::tuple{found, entries.size(),
                      entries.empty() ? std::uint8_t{0} : entries[0].attributes};
  });
  // The skip has to come before the check of run.seen, and that check before the dereference below
  // it.
  if (run.skipped) GTEST_SKIP() << run.reason;
  ASSERT_TRUE(run.seen) << run.reason;
  const auto [found, count, attributes] = *run.seen;
  ASSERT_EQ(found, DosError::ok);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(attributes, attr::archive | attr::readOnly);
}

TEST_F(FindAllTest, MissingDirectoryIsThreeAndNoMatchIsTwo) {
  using V = std::vector<std::string>;
  // Code 3 means the directory itself is missing, code 2 that it exists but nothing in it passes
  // both pattern and mask.
  EXPECT_EQ(names(path("nodir/*.MSG"), 0x3F), (V{"<3>"}));
  EXPECT_EQ(names(path("Mail/*.REQ"), 0x3F), (V{"<2>"}));
  EXPECT_EQ(names(path("Mail/.x.MSG"), 0x21), (V{"<2>"}));  // hidden, mask without it
  EXPECT_EQ(names(path("Mail/LASTREAD"), 0x3F), (V{"<2>"}));
}

TEST_F(FindAllTest, NeverListsDotEntries) {
  // Mask 0x3F lets hidden entries and directories through, so the mask cannot be what keeps the
  // two dot entries out.
  const std::vector<std::string> all = names(path("Mail/*"), 0x3F);
  for (const std::string& n : all) {
    EXPECT_NE(n, ".");
    EXPECT_NE(n, "..");
  }
}

TEST_F(FindAllTest, PatternWithoutDirectorySearchesTheCurrentOne) {
  // With a null buffer getcwd allocates the text itself, hence the free below.
  char* old = ::getcwd(nullptr, 0);
  ASSERT_NE(old, nullptr);
  ASSERT_EQ(::chdir(path("Mail").c_str()), 0);
  const std::vector<std::string> found = names("*.msg", 0);
  // The current directory belongs to the whole process, so it is restored before the result is
  // compared; later tests would otherwise start in Mail.
  ASSERT_EQ(::chdir(old), 0);
  ::free(old);
  EXPECT_EQ(found, (std::vector<std::string>{"2.msg", "3.MSG"}));
}

TEST_F(FindAllTest, DirScanWalksTheSnapshot) {
  DirScan scan;
  EXPECT_EQ(scan.findNext(), DosError::noMoreFiles);  // nothing searched yet
  // findFirst already places the scan on its first match, so the list below starts with entry()
  // before findNext is called. Mask 0x10 brings in the directory 7.MSG but neither the hidden file
  // nor the FIFO.
  ASSERT_EQ(scan.findFirst(path("mail/*.msg"), 0x10), DosError::ok);
  std::vector<std::string> seen{scan.entry().name};
  DosError e;
  while ((e = scan.findNext()) == DosError::ok) seen.push_back(scan.entry().name);
  EXPECT_EQ(e, DosError::noMoreFiles);
  // The end is stable: asking again after the last entry gives the same answer.
  EXPECT_EQ(scan.findNext(), DosError::noMoreFiles);
  EXPECT_EQ(seen, (std::vector<std::string>{"2.msg", "3.MSG", "7.MSG"}));
  EXPECT_EQ(scan.findFirst(path("mail/*.none"), 0x3F), DosError::fileNotFound);
  // After a findFirst without a match there is nothing to walk, so findNext reports the end and
  // not fileNotFound again.
  EXPECT_EQ(scan.findNext(), DosError::noMoreFiles);
}

}  // namespace
}  // namespace dos
