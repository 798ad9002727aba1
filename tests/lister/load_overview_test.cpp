// Loading the .INF file: its name, the 49-byte records field by field, the
// overview texts, a trailing piece, an empty or missing file, many records.
#include <gtest/gtest.h>

#include "list/overview_store.h"
#include "list_fixture.h"
#include "lister/open_list_source.h"

namespace {

using lister_test::infRecord;
using lister_test::ScratchDir;
using lister_test::writeFile;

// Writes a one-line list program under the given name, opens it and loads its overview, all in the
// constructor. The .INF file must therefore be written before a Loaded is made. The paths are
// relative, so each test sets up its ScratchDir first.
struct Loaded {
  explicit Loaded(const std::string& exe) {
    lister_test::ListSpec spec;
    spec.text = "x\r\n";
    writeFile(exe, lister_test::buildListExe(spec));
    opened = lister::OpenList(console, exe);
    lister = std::make_unique<lister::Lister>(console, opened);
    lister->LoadOverview();
  }
  console::TestConsole console;
  list::OpenedList opened;
  // Declared last, so it is destroyed before the console and the opened list it was built from.
  std::unique_ptr<lister::Lister> lister;
};

TEST(LoadOverview, WholeRecordsOnlyInFileOrder) {
  ScratchDir dir;
  // Two records of 49 bytes plus 2 stray bytes make 100 bytes; the incomplete third piece yields
  // no entry.
  writeFile("ALLFILES.INF", infRecord(5, "Five", 100) + infRecord(2, "Two", 200) + "xy");
  Loaded l("ALLFILES.EXE");
  EXPECT_TRUE(l.lister->overview().present());
  EXPECT_EQ(l.lister->overview().infName(), "ALLFILES.INF");
  ASSERT_EQ(l.lister->overview().entries().size(), 2u);
  EXPECT_EQ(l.lister->overview().entries()[1].listOffset, 200);
  // The number is right-aligned in three columns, followed by a space and the name.
  EXPECT_EQ(l.lister->overview().texts(), (std::vector<std::string>{"  5 Five", "  2 Two"}));
}

TEST(LoadOverview, EmptyMissingAndShortFiles) {
  {
    ScratchDir dir;
    writeFile("ALLFILES.INF", "");
    Loaded l("ALLFILES.EXE");
    EXPECT_TRUE(l.lister->overview().present());
    EXPECT_TRUE(l.lister->overview().entries().empty());
  }
  {
    ScratchDir dir;
    // One byte short of a record: the file counts as present but gives no entries.
    writeFile("ALLFILES.INF", std::string(48, 'z'));
    Loaded l("ALLFILES.EXE");
    EXPECT_TRUE(l.lister->overview().present());
    EXPECT_TRUE(l.lister->overview().entries().empty());
  }
  {
    ScratchDir dir;
    writeFile("OTHER.INF", infRecord(1, "x", 1));
    Loaded l("ALLFILES.EXE");
    EXPECT_FALSE(l.lister->overview().present());
    // The expected name is set even when no such file is found.
    EXPECT_EQ(l.lister->overview().infName(), "ALLFILES.INF");
  }
}

TEST(LoadOverview, TheNameIsTheProgramNameOfEightCharactersInAnyCase) {
  ScratchDir dir;
  writeFile("newfiles.inf", infRecord(1, "x", 1));
  Loaded l("NewFilesOfTheWeek.exe");
  // The first eight characters keep the program name's own case, although the file on disk is in
  // lower case.
  EXPECT_EQ(l.lister->overview().infName(), "NewFiles.INF");
  EXPECT_TRUE(l.lister->overview().present());
  EXPECT_EQ(l.lister->overview().entries().size(), 1u);
}

TEST(LoadOverview, EveryRecordIsKept) {
  ScratchDir dir;
  std::string inf;
  // The offset equals the index, so a lost or reordered record would show up; 3000 records take
  // 147,000 bytes.
  for (int i = 0; i < 3000; ++i) inf += infRecord(static_cast<std::int16_t>(i), "A", i);
  writeFile("ALLFILES.INF", inf);
  Loaded l("ALLFILES.EXE");
  ASSERT_EQ(l.lister->overview().entries().size(), 3000u);
  EXPECT_EQ(l.lister->overview().entries()[2999].listOffset, 2999);
  // Only three columns hold the number, so 2999 appears as its first three digits, 299.
  EXPECT_EQ(l.lister->overview().texts()[2999], "299 A");
}

}  // namespace
