// The export's copy without a screen: the progress it tells, and a failed
// write or read handed up as a value, with nothing told after it.
#include "list/export_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/list/list_builder.h"

namespace {

using list_test::ScratchDir;
using list_test::writeFile;

TEST(ExportText, TellsItsProgressAndHandsUpAFailedWriteOrRead) {
  struct Case {
    const char* what;
    const char* output;
    bool shrinks = false;  // the list gets shorter once it is open
    dos::SiteFailure failure = {};
  };
  const Case cases[] = {
      {.what = "copied whole", .output = "OUT.TXT"},
      {.what = "a full disk",
       .output = "/dev/full",
       .failure = {dos::DosError::writeFailed, dos::CheckSite::exportWrite, "/dev/full", ""}},
      {.what = "a list that got shorter",
       .output = "OUT.TXT",
       .shrinks = true,
       .failure = {dos::DosError::readPastEnd, dos::CheckSite::exportRead, "LIST.TXT",
                   list::kListFileShrunk}},
  };
  // More lines than one output piece of 256 KiB holds.
  constexpr int kLines = 20000;
  std::string text;
  for (int i = 1; i <= kLines; ++i) text += "FILE" + std::to_string(i) + ".ZIP  a file\r\n";
  ASSERT_GT(text.size(), std::size_t{256} * 1024);
  // What a whole copy tells, to hold the others against.
  std::vector<std::int64_t> whole;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    writeFile("LIST.TXT", text);
    list::ListFile input;
    ASSERT_EQ(input.open("LIST.TXT"), dos::DosError::ok);
    if (c.shrinks) {
      ASSERT_EQ(::truncate("LIST.TXT", 1000), 0);
    }
    dos::DosFile output;
    ASSERT_EQ(output.create(c.output), dos::DosError::ok);
    std::vector<std::int64_t> told;
    const dos::SiteFailure f =
        list::exportText(input, "LIST.TXT", output, nullptr, list::kExportPiece,
                         [&](std::int64_t line) { told.push_back(line); });
    EXPECT_EQ(f.error, c.failure.error);
    EXPECT_EQ(f.site, c.failure.site);
    EXPECT_EQ(f.path, c.failure.path);
    EXPECT_EQ(f.reason, c.failure.reason);
    if (f.ok()) {
      ASSERT_FALSE(told.empty());
      EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
      EXPECT_EQ(told.back(), kLines) << "the last line copied";
      EXPECT_EQ(list_test::readFile("OUT.TXT"), text);
      whole = told;
    } else {
      // What was told before the failure, as a whole copy tells it; nothing after.
      ASSERT_LT(told.size(), whole.size());
      EXPECT_TRUE(std::equal(told.begin(), told.end(), whole.begin()));
    }
  }
}

}  // namespace
