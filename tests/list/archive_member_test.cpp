// The archive reader's choices: which members can be a list (an *.EXE only
// when it begins with "MZ"; *.TXT, *.LST and FILES.BBS in any case; never one
// whose name is longer than a path can be), the area file that belongs to a
// list executable, what the one reading copies on the way, no more unpacked
// than the limit allows, a watch that stops the reading, the size check made
// before a member is copied, the limit's text, and names from strangers made
// safe to print.
#include "list/archive_member.h"

#include <gtest/gtest.h>
#include <limits.h>

#include <filesystem>
#include <optional>

#include "tests/list/list_builder.h"
#include "tests/support/child_check.h"
#include "tests/support/shell_run.h"
#include "tests/support/tar_image.h"

namespace {

using list_test::ScratchDir;
using list_test::writeFile;
using test_support::GzTar;
using test_support::readBytes;
using test_support::tarEnd;
using test_support::tarMember;

constexpr std::uint64_t kLimit = 16 * GzTar::kMiB;
constexpr std::uint64_t kBlock = 64 * 1024;

std::vector<std::string> namesOf(const std::vector<list::ArchiveMember>& members) {
  std::vector<std::string> names;
  for (const list::ArchiveMember& m : members) names.push_back(m.name);
  return names;
}

// Remembers the most it was told was unpacked; stops the reading after
// `stopAfter` calls, and far past any limit a test sets, so that a reader
// that forgets its limit cannot keep a test busy for long.
class RecordingWatch : public list::ArchiveWatch {
 public:
  explicit RecordingWatch(std::optional<int> stopAfter = std::nullopt) : stopAfter_(stopAfter) {}
  bool goOn(const list::ArchiveProgress& p) override {
    ++calls;
    mostUnpacked = std::max(mostUnpacked, p.unpacked);
    if (stopAfter_ && calls >= *stopAfter_) return false;
    return p.unpacked < 8 * kLimit;
  }
  int calls = 0;
  std::uint64_t mostUnpacked = 0;

 private:
  std::optional<int> stopAfter_;
};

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

  const list::ArchiveScan scan = list::scanArchive("L.ZIP", kLimit);
  EXPECT_TRUE(scan.isArchive);
  EXPECT_FALSE(scan.failure.failed()) << scan.failure.refusal;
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
  const list::ArchiveScan text = list::scanArchive("TEXT.ZIP", kLimit);
  EXPECT_FALSE(text.isArchive);
  EXPECT_FALSE(text.failure.failed());

  writeFile("ALLFILES.TXT", std::string(5000, 'x'));
  ASSERT_EQ(test_support::runShell("gzip -c ALLFILES.TXT | head -c 40 > CUT.GZ").status, 0);
  const list::ArchiveScan cut = list::scanArchive("CUT.GZ", kLimit);
  EXPECT_TRUE(cut.isArchive);
  EXPECT_NE(cut.failure.refusal, "");
}

// The one reading copies what is viewed when the archive holds one list: the
// first list executable with its area file (its own after it, or the first
// area file before it), else the first plain-text list; nothing that a list
// executable found later makes useless stays.
TEST(ArchiveMember, OneReadingCopiesWhatAnArchiveOfOneListShows) {
  struct Case {
    const char* what;
    std::vector<std::string> members;  // in the archive's order; each holds its name
    std::vector<std::string> copied;   // in the order of the copies
  };
  const Case cases[] = {
      {.what = "two text lists: the first", .members = {"a.txt", "B.LST"}, .copied = {"a.txt"}},
      {.what = "an area file before its executable",
       .members = {"LIST.INF", "LIST.EXE"},
       .copied = {"LIST.INF", "LIST.EXE"}},
      {.what = "an executable after a text list and two area files",
       .members = {"OTHER.INF", "ALL.TXT", "LIST.EXE", "list.inf"},
       .copied = {"LIST.EXE", "list.inf"}},
      {.what = "of the area files before the executable only the first is copied",
       .members = {"OTHER.INF", "LIST.INF", "LIST.EXE"},
       .copied = {"LIST.EXE"}},
      {.what = "the area file of the second executable is not the first's",
       .members = {"LIST.EXE", "NEW.EXE", "NEW.INF"},
       .copied = {"LIST.EXE"}},
      {.what = "an *.EXE without MZ is no list",
       .members = {"TOOL.EXE", "ALL.TXT"},
       .copied = {"ALL.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::string tar;
    const auto dataOf = [](const std::string& name) {
      return (name.ends_with(".EXE") && name != "TOOL.EXE" ? "MZ " : "") + name;
    };
    for (const std::string& name : c.members) tar += tarMember(name, dataOf(name));
    writeFile("L.TAR", tar + tarEnd());
    list::ArchiveScan scan = list::scanArchive("L.TAR", kLimit);
    ASSERT_FALSE(scan.failure.failed()) << scan.failure.refusal;
    std::vector<std::string> copied;
    for (const list::MemberCopy& m : scan.copies) {
      const std::string name = c.members[m.index];
      copied.push_back(name);
      EXPECT_FALSE(m.failure.failed()) << name;
      EXPECT_EQ(readBytes(m.copy.path()), dataOf(name));
    }
    EXPECT_EQ(copied, c.copied);
  }
}

// Copies made on the way hold a descriptor each: many area files before the
// list executable take none of them.
TEST(ArchiveMember, AThousandAreaFilesBeforeTheListNeedNoDescriptorEach) {
  ScratchDir dir;
  std::string tar;
  for (int i = 0; i < 1000; ++i) tar += tarMember("AREA" + std::to_string(i) + ".INF", "");
  writeFile("L.TAR", tar + tarMember("LIST.EXE", "MZ list") + tarEnd());
  const std::optional<std::string> seen = test_support::runWithSpareDescriptors(16, [] {
    const list::ArchiveScan scan = list::scanArchive("L.TAR", kLimit);
    return scan.failure.refusal + "|" + std::to_string(dos::code(scan.failure.tempFailure.error)) +
           "|" + std::to_string(scan.executables.size()) + "|" + std::to_string(scan.copies.size());
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(*seen, "|0|1|1") << "no failure, the list executable, its copy alone";
}

// Where passing a member means unpacking it (a compressed tar), no more than
// the limit is unpacked while the lists are looked for; where a member is
// passed by a seek (a ZIP), it costs nothing and counts nothing.
TEST(ArchiveMember, NoMoreIsUnpackedWhileLookingForTheListsThanTheLimitAllows) {
  struct Case {
    const char* what;
    std::vector<std::uint64_t> zeros = {};  // MiB of zeros before the list
    bool zip = false;
    std::uint64_t listZeros = 0;  // MiB of zeros as the list itself; 0: a short text
    std::size_t longNamed = 0;    // members with names of 512 KiB after the list
    const char* refusal;          // "": the list is found and copied
  };
  const std::string tooMuch =
      "reading it would unpack more than the " + std::to_string(kLimit) + " bytes a list may have";
  const Case cases[] = {
      {.what = "one member declaring more than the limit",
       .zeros = {64},
       .refusal = tooMuch.c_str()},
      {.what = "members under the limit each, more together",
       .zeros = {6, 6, 6},
       .refusal = tooMuch.c_str()},
      {.what = "within the limit altogether", .zeros = {6, 6}, .refusal = ""},
      {.what = "the headers of members with long names",
       .longNamed = 40,
       .refusal = tooMuch.c_str()},
      {.what = "the same members in a ZIP: passed by seeks",
       .zeros = {6, 6, 6},
       .zip = true,
       .refusal = ""},
      {.what = "the list itself larger than the limit",
       .zeros = {},
       .listZeros = 20,
       .refusal = "ALLFILES.TXT is 20971520 bytes, more than the 16777216 a list may have"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string list = "FILE1.ZIP  after the zeros\r\n";
    std::string archive = "L.TGZ";
    if (c.zip) {
      std::string names;
      for (std::size_t i = 0; i < c.zeros.size(); ++i) {
        const std::string name = "ZEROS" + std::to_string(i) + ".BIN";
        writeFile(name, "");
        std::filesystem::resize_file(name, c.zeros[i] * GzTar::kMiB);
        names += name + " ";
      }
      writeFile("ALLFILES.TXT", list);
      ASSERT_EQ(test_support::runShell("zip -q L.ZIP " + names + "ALLFILES.TXT").status, 0);
      archive = "L.ZIP";
    } else {
      GzTar tar;
      std::string longNamed;
      for (std::size_t i = 0; i < c.longNamed; ++i)
        longNamed += tarMember(std::to_string(i) + std::string(512 * 1024, 'n') + ".DOC", "");
      for (std::size_t i = 0; i < c.zeros.size(); ++i)
        tar.zeros("ZEROS" + std::to_string(i) + ".BIN", c.zeros[i] * GzTar::kMiB);
      if (c.listZeros > 0) {
        tar.zeros("ALLFILES.TXT", c.listZeros * GzTar::kMiB);
      } else {
        tar.member("ALLFILES.TXT", list);
      }
      if (!longNamed.empty()) tar.members(longNamed);
      writeFile(archive, tar.finish());
    }
    RecordingWatch watch;
    const list::ArchiveScan scan = list::scanArchive(archive, kLimit, &watch);
    EXPECT_EQ(scan.failure.refusal, c.refusal);
    EXPECT_LE(watch.mostUnpacked, kLimit + kBlock);
    if (*c.refusal == '\0') {
      ASSERT_EQ(scan.copies.size(), 1u);
      EXPECT_EQ(readBytes(scan.copies[0].copy.path()), list);
    }
  }
}

TEST(ArchiveMember, AWatchThatSaysNoStopsTheReadingAndTheCopy) {
  ScratchDir dir;
  GzTar tar;
  tar.zeros("ZEROS.BIN", 4 * GzTar::kMiB);
  tar.member("ONE.TXT", "one\r\n");
  tar.member("TWO.TXT", "two\r\n");
  writeFile("L.TGZ", tar.finish());
  for (const int stopAfter : {1, 2, 40}) {
    SCOPED_TRACE(stopAfter);
    RecordingWatch scanWatch(stopAfter);
    const list::ArchiveScan scan = list::scanArchive("L.TGZ", kLimit, &scanWatch);
    EXPECT_EQ(scan.failure.refusal, "stopped while the archive was read");
    EXPECT_TRUE(scan.copies.empty());
    EXPECT_EQ(scanWatch.calls, stopAfter) << "not told again after it said no";

    const list::ArchiveScan whole = list::scanArchive("L.TGZ", kLimit);
    ASSERT_EQ(whole.textLists.size(), 2u);
    RecordingWatch copyWatch(stopAfter);
    std::vector<list::TempCopy> copies;
    const list::ArchiveFailure copy =
        list::copyMembers("L.TGZ", {whole.textLists[1]}, kLimit, copies, &copyWatch);
    EXPECT_EQ(copy.refusal, "stopped while the archive was read");
  }
}

TEST(ArchiveMember, ANameLongerThanAPathCanBeIsNoListAndIsNotKept) {
  struct Case {
    std::size_t length;  // of the whole name, ".TXT" included
    bool aList;
  };
  const Case cases[] = {
      {.length = 12, .aList = true},
      {.length = PATH_MAX - 1, .aList = true},
      {.length = PATH_MAX, .aList = false},
      {.length = 512 * 1024, .aList = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ScratchDir dir;
    const std::string name = std::string(c.length - 4, 'n') + ".TXT";
    writeFile("L.TAR",
              tarMember(name, "FILE1.ZIP  a file\r\n") + tarMember("README.INF", "") + tarEnd());
    const list::ArchiveScan scan = list::scanArchive("L.TAR", kLimit);
    ASSERT_FALSE(scan.failure.failed()) << scan.failure.refusal;
    EXPECT_EQ(scan.entries, 2u);
    EXPECT_EQ(namesOf(scan.textLists),
              c.aList ? std::vector<std::string>{name} : std::vector<std::string>{});
    EXPECT_EQ(scan.copies.size(), c.aList ? 2u : 1u) << "the area file is copied in either case";
  }
}

TEST(ArchiveMember, AMemberIsRefusedBeforeCopyingWhenItWouldNotFit) {
  struct Case {
    std::uint64_t size;
    std::uint64_t limit;
    std::uint64_t freeSpace;
    const char* refusal;  // a list that may not be copied
    const char* noRoom;   // the temporary copy's failure, 101 at its write
  };
  const Case cases[] = {
      {.size = 100, .limit = 100, .freeSpace = 100, .refusal = "", .noRoom = ""},
      {.size = 101,
       .limit = 100,
       .freeSpace = 1000,
       .refusal = "LIST.TXT is 101 bytes, more than the 100 a list may have",
       .noRoom = ""},
      {.size = 101,
       .limit = 1000,
       .freeSpace = 100,
       .refusal = "",
       .noRoom = "LIST.TXT is 101 bytes, more than the 100 free"},
      {.size = 5ULL << 30,
       .limit = 4ULL << 30,
       .freeSpace = 1ULL << 40,
       .refusal = "LIST.TXT is 5368709120 bytes, more than the 4294967296 a list may have",
       .noRoom = ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.limit << " " << c.freeSpace);
    const list::ArchiveFailure f =
        list::sizeCheck("LIST.TXT", c.size, c.limit, c.freeSpace, "/tmp");
    EXPECT_EQ(f.refusal, c.refusal);
    EXPECT_EQ(f.tempFailure.reason, c.noRoom);
    if (*c.noRoom != '\0') {
      EXPECT_EQ(f.tempFailure.error, dos::DosError::writeFailed);
      EXPECT_EQ(f.tempFailure.site, dos::CheckSite::tempCopyWrite);
      EXPECT_EQ(f.tempFailure.path, "/tmp");
    } else {
      EXPECT_TRUE(f.tempFailure.ok());
    }
  }
}

TEST(ArchiveMember, TheLimitIsAWholeNumberOfBytesAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> limit;
  };
  const Case cases[] = {
      {.text = nullptr, .limit = 4ULL << 30},
      {.text = "", .limit = 4ULL << 30},
      {.text = "0", .limit = 0},
      {.text = "1999", .limit = 1999},
      {.text = "18446744073709551615", .limit = UINT64_MAX},
      {.text = "18446744073709551616", .limit = std::nullopt},
      {.text = "-1", .limit = std::nullopt},
      {.text = "+5", .limit = std::nullopt},
      {.text = "5 ", .limit = std::nullopt},
      {.text = " 5", .limit = std::nullopt},
      {.text = "5k", .limit = std::nullopt},
      {.text = "0x10", .limit = std::nullopt},
      {.text = "lots", .limit = std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list::parseMemberLimit(c.text), c.limit) << (c.text ? c.text : "(not set)");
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
