// The files the lister looks for beside the list (the .INF, VIVOVERA.CFG,
// VIVOVERA.COL) when they are there but cannot be opened: a directory in their
// place, no read permission, no descriptor left. Each is the run-time error
// with its code naming the file, never taken for a missing file (the notice,
// or the tag mode without a word).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "list_fixture.h"
#include "lister/program.h"
#include "tests/support/child_check.h"
#include "tests/support/unprivileged.h"

namespace {

using lister_test::charKey;
using lister_test::key;

enum class Shape { directory, unreadable };

struct Case {
  const char* name;
  const char* file;
  Shape shape;
  const char* report;  // the whole report: the line with the code and the line in plain words
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {.name = "InfDirectory",
     .file = "ALLFILES.INF",
     .shape = Shape::directory,
     .report = "Runtime error 5 at 0004:0012.\nquobrix: ALLFILES.INF: is a directory"},
    {.name = "InfUnreadable",
     .file = "ALLFILES.INF",
     .shape = Shape::unreadable,
     .report = "Runtime error 5 at 0004:0012.\nquobrix: ALLFILES.INF: permission denied"},
    {.name = "ConfigDirectory",
     .file = "VIVOVERA.CFG",
     .shape = Shape::directory,
     .report = "Runtime error 5 at 0005:0016.\nquobrix: VIVOVERA.CFG: is a directory"},
    {.name = "ConfigUnreadable",
     .file = "VIVOVERA.CFG",
     .shape = Shape::unreadable,
     .report = "Runtime error 5 at 0005:0016.\nquobrix: VIVOVERA.CFG: permission denied"},
    {.name = "ColoursDirectory",
     .file = "VIVOVERA.COL",
     .shape = Shape::directory,
     .report = "Runtime error 5 at 0005:0011.\nquobrix: VIVOVERA.COL: is a directory"},
    {.name = "ColoursUnreadable",
     .file = "VIVOVERA.COL",
     .shape = Shape::unreadable,
     .report = "Runtime error 5 at 0005:0011.\nquobrix: VIVOVERA.COL: permission denied"},
};

// ALLFILES.EXE of five lines with an empty .INF beside it.
void writeList() {
  lister_test::ListSpec spec;
  spec.text = lister_test::numberedLines(5);
  lister_test::writeFile("ALLFILES.EXE", lister_test::buildListExe(spec));
  lister_test::writeFile("ALLFILES.INF", "");
}

// The program on ALLFILES.EXE with the introduction acknowledged and the
// lister left at once: its exit code and report.
std::tuple<int, std::string> runProgram() {
  console::TestConsole console;
  int waits = 0;
  console.onScriptEnd = [&](console::TestConsole& c) {
    ++waits;
    if (waits == 1) c.pushKey(charKey(' '));
    if (waits == 2) c.pushKey(key(console::scan::esc, 27));
    if (waits == 3) c.pushKey(charKey('y'));
  };
  std::string report;
  int code = -1;
  try {
    code = lister::RunProgram(console, {.listPath = "ALLFILES.EXE"}, report);
  } catch (const console::TestConsole::ScriptEnded&) {
    report = "the program waited for a key after the last one";
  }
  return {code, report};
}

class UnopenableFile : public testing::TestWithParam<Case> {};

TEST_P(UnopenableFile, IsTheRunTimeErrorNamingIt) {
  const Case& c = GetParam();
  lister_test::ScratchDir dir;
  writeList();
  std::filesystem::remove(c.file);
  if (c.shape == Shape::directory) {
    std::filesystem::create_directory(c.file);
  } else {
    lister_test::writeFile(c.file, "1\r\n");
    ASSERT_EQ(::chmod(c.file, 0200), 0);
  }
  // Root reads every file: the program runs as an ordinary user.
  const auto run = test_support::runUnprivileged(dir.path(), runProgram);
  if (run.skipped) GTEST_SKIP() << run.reason;
  ASSERT_TRUE(run.seen) << run.reason;
  const auto [code, report] = *run.seen;
  EXPECT_EQ(code, 5);
  EXPECT_EQ(report, c.report);
}

INSTANTIATE_TEST_SUITE_P(Files, UnopenableFile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

// Under a tight descriptor limit the .INF is the first file that does not
// open: the run-time error 4, not the notice that it does not exist.
TEST(UnopenableFile, NoDescriptorLeftForTheInfIsRunTimeErrorFour) {
  lister_test::ScratchDir dir;
  writeList();
  // With descriptors to spare the same run finds the .INF and enters the
  // lister. (It also lets the sanitizers' checks of the classes on the way
  // happen here: under the limit their own opens would fail.)
  EXPECT_EQ(runProgram(), std::make_tuple(0, std::string()));
  // One descriptor for the list file, which stays open; none for the .INF.
  const auto seen = test_support::runWithSpareDescriptors(1, [] {
    const auto [code, report] = runProgram();
    return std::to_string(code) + "\n" + report;
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(*seen, "4\nRuntime error 4 at 0004:0012.\nquobrix: ALLFILES.INF: too many files open");
}

}  // namespace
