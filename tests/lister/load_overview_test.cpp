// Loading the .INF file: its name, the 49-byte records field by field, the
// overview texts, a trailing piece, an empty or missing file, many records.
#include <gtest/gtest.h>

#include "list/overview_store.h"
#include "list_fixture.h"

namespace {

using lister_test::infRecord;
using lister_test::ScratchDir;
using lister_test::writeFile;

list::OverviewEntry parse(const std::string& bytes) {
  std::array<std::uint8_t, list::kOverviewRecordSize> r{};
  std::copy(bytes.begin(), bytes.end(), r.begin());
  return list::parseOverviewRecord(r);
}

TEST(OverviewRecord, FieldsAndText) {
  struct Case {
    std::int16_t number;
    std::string name;
    std::int32_t offset;
    std::string text;
  };
  const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
  for (const Case& c :
       {Case{7, "Utilities", 71862, "  7 Utilities"}, Case{1234, "Games", 1, "123 Games"},
        Case{-5, "Net", -1, " -5 Net"}, Case{-32768, "", 0x7FFFFFFF, "-32 "},
        Case{0, forty, 5, "  0 " + forty.substr(0, 36)},
        Case{12, std::string("\x00\xff\x1b", 3), 9, std::string(" 12 \x00\xff\x1b", 7)}}) {
    const list::OverviewEntry e = parse(infRecord(c.number, c.name, c.offset));
    EXPECT_EQ(e.areaNumber, c.number);
    EXPECT_EQ(e.areaName, c.name);
    EXPECT_EQ(e.listOffset, c.offset);
    EXPECT_EQ(list::overviewText(e), c.text) << c.name;
  }
}

TEST(OverviewRecord, ALengthByteAboveFortyKeepsFortyBytes) {
  std::string r = infRecord(3, std::string(40, 'n'), 77);
  r[2] = static_cast<char>(250);
  const list::OverviewEntry e = parse(r);
  EXPECT_EQ(e.areaName, std::string(40, 'n'));
  EXPECT_EQ(e.listOffset, 77);
}

struct Loaded {
  explicit Loaded(const std::string& exe) {
    lister_test::ListSpec spec;
    spec.text = "x\r\n";
    writeFile(exe, lister_test::buildListExe(spec));
    lister = std::make_unique<lister::Lister>(console, exe);
    lister->openEmbeddedList();
    lister->LoadOverview();
  }
  console::TestConsole console;
  std::unique_ptr<lister::Lister> lister;
};

TEST(LoadOverview, WholeRecordsOnlyInFileOrder) {
  ScratchDir dir;
  writeFile("ALLFILES.INF", infRecord(5, "Five", 100) + infRecord(2, "Two", 200) + "xy");
  Loaded l("ALLFILES.EXE");
  EXPECT_TRUE(l.lister->overview().present());
  EXPECT_EQ(l.lister->overview().infName(), "ALLFILES.INF");
  ASSERT_EQ(l.lister->overview().entries().size(), 2u);
  EXPECT_EQ(l.lister->overview().entries()[1].listOffset, 200);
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
    EXPECT_EQ(l.lister->overview().infName(), "ALLFILES.INF");
  }
}

TEST(LoadOverview, TheNameIsTheProgramNameOfEightCharactersInAnyCase) {
  ScratchDir dir;
  writeFile("newfiles.inf", infRecord(1, "x", 1));
  Loaded l("NewFilesOfTheWeek.exe");
  EXPECT_EQ(l.lister->overview().infName(), "NewFiles.INF");
  EXPECT_TRUE(l.lister->overview().present());
  EXPECT_EQ(l.lister->overview().entries().size(), 1u);
}

TEST(LoadOverview, EveryRecordIsKept) {
  ScratchDir dir;
  std::string inf;
  for (int i = 0; i < 3000; ++i) inf += infRecord(static_cast<std::int16_t>(i), "A", i);
  writeFile("ALLFILES.INF", inf);
  Loaded l("ALLFILES.EXE");
  ASSERT_EQ(l.lister->overview().entries().size(), 3000u);
  EXPECT_EQ(l.lister->overview().entries()[2999].listOffset, 2999);
  EXPECT_EQ(l.lister->overview().texts()[2999], "299 A");
}

}  // namespace
