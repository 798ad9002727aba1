// The archive reader's choices: which members can be a list (an *.EXE only
// when it begins with "MZ"; *.TXT, *.LST and FILES.BBS in any case), the area
// file that belongs to a list executable, the size check made before a member
// is copied, and names from strangers made safe to print.
#include "list/archive_member.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/list/list_builder.h"
#include "tests/support/shell_run.h"

namespace {

using list_test::ScratchDir;
using list_test::writeFile;

std::vector<std::string> namesOf(const std::vector<list::ArchiveMember>& members) {
  std::vector<std::string> names;
  for (const list::ArchiveMember& m : members) names.push_back(m.name);
  return names;
}

TEST(ArchiveMember, TheMembersThatCanBeAListAndTheAreaFileOfAnExecutable) {
  ScratchDir dir;
  writeFile("ALLFILES.EXE", "MZ a list executable");
  writeFile("TOOL.EXE", "no DOS header");
  std::filesystem::create_directory("lists");
  writeFile("lists/new.exe", "MZ another");
  writeFile("allfiles.inf", "");
  writeFile("a.txt", "");
  writeFile("B.LST", "");
  writeFile("files.bbs", "");
  writeFile("README.DOC", "");
  const auto zipped = test_support::runShell(
      "zip -q -r L.ZIP ALLFILES.EXE TOOL.EXE lists allfiles.inf a.txt B.LST files.bbs README.DOC");
  ASSERT_EQ(zipped.status, 0) << zipped.output;

  const list::ArchiveScan scan = list::scanArchive("L.ZIP");
  EXPECT_TRUE(scan.isArchive);
  EXPECT_EQ(scan.error, "");
  EXPECT_EQ(namesOf(scan.executables), (std::vector<std::string>{"ALLFILES.EXE", "lists/new.exe"}));
  EXPECT_EQ(namesOf(scan.areaFiles), (std::vector<std::string>{"allfiles.inf"}));
  EXPECT_EQ(namesOf(scan.textLists), (std::vector<std::string>{"a.txt", "B.LST", "files.bbs"}));
  const list::ArchiveMember* area = list::areaFileFor(scan, scan.executables[0]);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->name, "allfiles.inf");
  EXPECT_EQ(list::areaFileFor(scan, scan.executables[1]), nullptr) << "another name";
  EXPECT_EQ(scan.executables[0].size, 20);
}

TEST(ArchiveMember, AFileThatIsNoArchiveIsNoErrorAndAnArchiveCutShortIs) {
  ScratchDir dir;
  writeFile("TEXT.ZIP", "FILE1.ZIP  a text list, whatever its name\r\n");
  const list::ArchiveScan text = list::scanArchive("TEXT.ZIP");
  EXPECT_FALSE(text.isArchive);
  EXPECT_EQ(text.error, "");

  writeFile("ALLFILES.TXT", std::string(5000, 'x'));
  ASSERT_EQ(test_support::runShell("gzip -c ALLFILES.TXT | head -c 40 > CUT.GZ").status, 0);
  const list::ArchiveScan cut = list::scanArchive("CUT.GZ");
  EXPECT_TRUE(cut.isArchive);
  EXPECT_NE(cut.error, "");
}

TEST(ArchiveMember, AMemberIsRefusedBeforeCopyingWhenItWouldNotFit) {
  struct Case {
    std::uint64_t size;
    std::uint64_t limit;
    std::uint64_t freeSpace;
    const char* refusal;
  };
  const Case cases[] = {
      {.size = 100, .limit = 100, .freeSpace = 100, .refusal = ""},
      {.size = 101,
       .limit = 100,
       .freeSpace = 1000,
       .refusal = "LIST.TXT is 101 bytes, more than the 100 a list may have"},
      {.size = 101,
       .limit = 1000,
       .freeSpace = 100,
       .refusal = "LIST.TXT is 101 bytes, more than the 100 free in /tmp"},
      {.size = 5ULL << 30,
       .limit = 4ULL << 30,
       .freeSpace = 1ULL << 40,
       .refusal = "LIST.TXT is 5368709120 bytes, more than the 4294967296 a list may have"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list::sizeRefusal("LIST.TXT", c.size, c.limit, c.freeSpace, "/tmp"), c.refusal)
        << c.size << " " << c.limit << " " << c.freeSpace;
  }
}

TEST(ArchiveMember, NamesFromStrangersPrintWithoutControlBytes) {
  EXPECT_EQ(list::printableName("ALLFILES.TXT"), "ALLFILES.TXT");
  EXPECT_EQ(list::printableName("EVIL\x1b[2J\x07.TXT"), "EVIL\\e[2J\\x07.TXT");
  EXPECT_EQ(list::printableName("\x9b"
                                "31m\x7f"),
            "\xc2\xa2"
            "31m\\x7f")
      << "CSI as its glyph";
  EXPECT_EQ(list::printableName("\x84"
                                "BERSICHT.TXT"),
            "\xc3\xa4"
            "BERSICHT.TXT");
}

}  // namespace
