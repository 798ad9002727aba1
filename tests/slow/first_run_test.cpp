// The README's two commands on a fresh copy of the tree, in the order a new
// user may well type them: tools/demo first (its build has no tests), then
// tools/check, which must still build and run tests, then tools/demo again.
// Slow (it builds the viewer and a test binary twice over): labelled "slow", so
// `ctest -LE slow` skips it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "tests/support/scratch_dir.h"
#include "tests/support/shell_run.h"

namespace {

using test_support::runShell;
using test_support::ShellRun;

std::string tail(const std::string& text, std::size_t bytes = 3000) {
  return text.size() <= bytes ? text : "..." + text.substr(text.size() - bytes);
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

TEST(FirstRun, CheckAfterDemoInAFreshCopyBuildsAndRunsTests) {
  // The check this test starts runs the tests again, this one among them.
  if (std::getenv("QUOBRIX_NESTED_CHECK") != nullptr) GTEST_SKIP() << "already inside a check";
  const std::string source = QUOBRIX_SOURCE_DIR;
  if (runShell("git -C " + quoted(source) + " rev-parse --is-inside-work-tree").status != 0) {
    GTEST_SKIP() << "the source tree is not a git checkout";
  }
  test_support::ScratchDir scratch("qb-first-run");
  const std::string tree = scratch.file("tree");
  // What a clone of the tree as it stands would hold: the tracked files and
  // the new ones not ignored, as they are now, and no build directory.
  const ShellRun copy =
      runShell("mkdir " + quoted(tree) + " && git -C " + quoted(source) +
               " ls-files -z --cached --others --exclude-standard | "
               "(cd " +
               quoted(source) + " && tar --null -T - -cf -) | tar -C " + quoted(tree) + " -xf -");
  ASSERT_EQ(copy.status, 0) << copy.output;
  ASSERT_FALSE(scratch.exists("tree/build"));

  // Without a terminal the demo is asked for the export, which needs none.
  const ShellRun demo = runShell("cd " + quoted(tree) + " && tools/demo /x");
  ASSERT_EQ(demo.status, 0) << tail(demo.output);
  ASSERT_TRUE(scratch.exists("tree/build/demo/ALLFILES.TXT"));
  EXPECT_NE(scratch.read("tree/build/CMakeCache.txt").find("QUOBRIX_TESTS:BOOL=OFF"),
            std::string::npos);

  // The check builds one test binary, without its sanitized second run (a
  // whole build would double tools/check's time); what is tested is that it
  // configures the tests and runs them.
  const std::string nested = "cd " + quoted(tree) +
                             " && QUOBRIX_NESTED_CHECK=1 QUOBRIX_SANITIZED=0 "
                             "QUOBRIX_CHECK_TARGETS=test_console ";
  const ShellRun check = runShell(nested + "tools/check -R '^Renderer[.]'");
  EXPECT_EQ(check.status, 0) << tail(check.output);
  // Quiet: the build's progress, then one line for the run and, last, the sum
  // alone on its line, which CI reads.
  std::smatch summary;
  ASSERT_TRUE(std::regex_search(
      check.output, summary,
      std::regex(R"(\nbuild/check: (\d+) passed, 0 failed\n(\d+) passed, 0 failed\n$)")))
      << tail(check.output);
  EXPECT_GT(std::stoi(summary[1].str()), 0);
  EXPECT_EQ(summary[1].str(), summary[2].str());
  EXPECT_EQ(check.output.find("Passed"), std::string::npos) << tail(check.output);
  EXPECT_LT(std::count(check.output.begin(), check.output.end(), '\n'), 20) << tail(check.output);

  // A run in which no test runs is a failure, not a pass.
  const ShellRun none = runShell(nested + "tools/check -R NoTestIsNamedSo");
  EXPECT_NE(none.status, 0) << tail(none.output);
  EXPECT_TRUE(none.output.ends_with("\n0 passed, 0 failed\n")) << tail(none.output);
  // A failing test is named on a line of its own, followed by its output;
  // passing tests whose names hold blanks (parameterised ones) count as passed.
  scratch.write(
      "tree/tests/console/planted_failure_test.cpp",
      "#include <gtest/gtest.h>\n#include <string>\n"
      "TEST(Renderer, PlantedFailure) { FAIL() << \"planted\"; }\n"
      "class RendererPlanted : public testing::TestWithParam<std::string> {};\n"
      "TEST_P(RendererPlanted, Passes) { SUCCEED(); }\n"
      "INSTANTIATE_TEST_SUITE_P(Planted, RendererPlanted, testing::Values(\"a b\", \"c\"));\n");
  const ShellRun failing = runShell(nested + "tools/check -R '^Renderer[.]|^Planted/'");
  EXPECT_NE(failing.status, 0) << tail(failing.output);
  EXPECT_NE(failing.output.find("\nFAILED Renderer.PlantedFailure (Failed)\n"), std::string::npos)
      << tail(failing.output);
  EXPECT_NE(failing.output.find("planted"), std::string::npos) << tail(failing.output);
  EXPECT_EQ(failing.output.find("FAILED Planted"), std::string::npos) << tail(failing.output);
  const std::string passed = std::to_string(std::stoi(summary[1].str()) + 2);
  EXPECT_TRUE(failing.output.ends_with("\nbuild/check: " + passed + " passed, 1 failed\n" + passed +
                                       " passed, 1 failed\n"))
      << tail(failing.output);

  // And the demo once more, in the tree the check has used.
  const ShellRun again = runShell("cd " + quoted(tree) + " && tools/demo /x");
  EXPECT_EQ(again.status, 0) << tail(again.output);
}

}  // namespace
