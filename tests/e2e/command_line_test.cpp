// The command line before any list is opened: --help and --version on standard
// output, an unknown option or a missing path as a usage error (the usage on
// standard error, exit code 2, nothing drawn), and "--" before a path that
// starts with "--"; a terminal that cannot place the cursor refused by the
// viewer before anything is sent to it (the export then prints plain text);
// a list read from a pipe, its introduction naming --output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"
#include "tests/support/run_time_report.h"
#include "tests/support/shell_run.h"

namespace e2e {
namespace {

struct Outcome {
  int exitCode = -1;
  std::string screen;  // standard output, as the terminal shows it
  std::string errors;  // standard error
};

constexpr const char* kUsageLine = "Usage: quobrix [OPTION]... LIST.EXE [/x]\n";

Outcome runQuobrix(const ScratchDir& dir, const std::vector<std::string>& args,
                   const std::vector<std::pair<std::string, std::string>>& env = {}) {
  SessionOptions run = listerRun(dir.path(), args);
  for (const auto& e : env) run.env.push_back(e);
  PtySession s(run);
  Outcome o;
  if (!s.startError().empty()) {
    ADD_FAILURE() << s.startError();
    return o;
  }
  EXPECT_TRUE(s.waitForExit());
  o.exitCode = s.exitCode();
  for (int row = 1; row <= s.screen().rows(); ++row) {
    const std::string text = trimRight(s.screen().rowText(row));
    if (!text.empty()) o.screen += text + "\n";
  }
  o.errors = s.errorOutput();
  return o;
}

TEST(CommandLine, VersionAndHelpGoToStandardOutput) {
  ScratchDir dir;
  const Outcome version = runQuobrix(dir, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.errors, "");
  // The same version as the introduction's banner.
  const std::string banner = introductionLines("X.EXE", "X")[1];
  const std::string prefix = "Quobrix Lister v";
  ASSERT_EQ(banner.rfind(prefix, 0), 0u);
  EXPECT_EQ(version.screen, "quobrix " + banner.substr(prefix.size()) + "\n");

  for (const char* help : {"--help", "-h"}) {
    const Outcome o = runQuobrix(dir, {help});
    EXPECT_EQ(o.exitCode, 0) << help;
    EXPECT_EQ(o.errors, "") << help;
    EXPECT_EQ(o.screen.rfind(kUsageLine, 0), 0u) << o.screen;
  }
}

TEST(CommandLine, UsageErrorsGiveTheUsageOnStandardErrorAndCode2) {
  ScratchDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
    std::string codePageVariable = "";
  } cases[] = {
      {{"--frobnicate"}, "quobrix: unknown option --frobnicate\n"},
      {{"--x", "ALLFILES.EXE"}, "quobrix: unknown option --x\n"},
      // The option as typed may hold escape sequences: shown, never sent raw.
      {{"--\x1b]0;PWN\a\x1b[31m"}, "quobrix: unknown option --\\e]0;PWN\\x07\\e[31m\n"},
      {{}, kUsageLine},
      {{"--"}, kUsageLine},
      {{"--codepage"}, "quobrix: --codepage needs a code page number\n"},
      {{"--codepage", "999", "ALLFILES.EXE"},
       "quobrix: code page 999 (--codepage) cannot be converted by this system\n"},
      {{"--codepage=866x", "ALLFILES.EXE"},
       "quobrix: code page 866x (--codepage) cannot be converted by this system\n"},
      {{"ALLFILES.EXE"},
       "quobrix: code page cp866 (QUOBRIX_CODEPAGE) cannot be converted by this system\n",
       "cp866"},
      // The option wins over the variable, and a bad option is still an error.
      {{"--codepage", "12", "ALLFILES.EXE"},
       "quobrix: code page 12 (--codepage) cannot be converted by this system\n",
       "866"},
      {{"--codepage=\x1b[31m", "ALLFILES.EXE"},
       "quobrix: code page \\e[31m (--codepage) cannot be converted by this system\n"},
  };
  for (const Case& c : cases) {
    const std::string what = c.args.empty() ? "no arguments" : c.args.front();
    std::vector<std::pair<std::string, std::string>> env;
    if (!c.codePageVariable.empty()) env.emplace_back("QUOBRIX_CODEPAGE", c.codePageVariable);
    const Outcome o = runQuobrix(dir, c.args, env);
    EXPECT_EQ(o.exitCode, 2) << what;
    EXPECT_EQ(o.errors.rfind(c.firstLine, 0), 0u) << what << ": " << o.errors;
    EXPECT_NE(o.errors.find(kUsageLine), std::string::npos) << what;
    EXPECT_EQ(o.screen, "") << what;
  }
}

TEST(CommandLine, ANameAfterDoubleDashIsAPath) {
  ScratchDir dir;
  // Not an option: the list executable "--frobnicate", which is not there.
  const Outcome o = runQuobrix(dir, {"--", "--frobnicate"});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(test_support::firstLine(o.errors),
            test_support::reportLine(2, dos::CheckSite::listOpen));
}

TEST(CommandLine, ATerminalThatCannotPlaceTheCursorGetsOneLineAndNothingElse) {
  ScratchDir dir;
  ListImage image;
  image.text = numberedLines(3);
  dir.write("ALLFILES.EXE", image.bytes());
  // A glass terminal's entry: no cursor_address.
  dir.write("glass.src",
            "glass|a terminal without cursor addressing,\n\tcols#80, lines#24, bel=^G,\n");
  const test_support::ShellRun tic = test_support::runShell(
      "tic -o '" + dir.path().string() + "/terminfo' '" + dir.path().string() + "/glass.src'");
  ASSERT_EQ(tic.status, 0) << tic.output;
  struct Case {
    std::vector<std::pair<std::string, std::string>> env;
    std::string named;
  } cases[] = {
      {.env = {{"TERM", "dumb"}}, .named = "TERM=dumb"},
      {.env = {{"TERM", ""}}, .named = "TERM is not set"},
      {.env = {{"TERM", "glass"}, {"TERMINFO", dir.path().string() + "/terminfo"}},
       .named = "TERM=glass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    SessionOptions run = listerRun(dir.path(), {"ALLFILES.EXE"});
    run.env = c.env;
    PtySession s(run);
    ASSERT_TRUE(s.waitForExit());
    EXPECT_EQ(s.exitCode(), 1);
    EXPECT_EQ(s.errorOutput(), "quobrix: this terminal (" + c.named +
                                   ") cannot place the cursor, as the viewer needs; quobrix "
                                   "ALLFILES.EXE /x exports the list as text instead\n");
    EXPECT_EQ(s.rawOutput(), "") << "nothing is sent to the terminal";
    EXPECT_TRUE(s.cookedModeRestored()) << s.termiosReport();

    // The export needs no screen: its messages come as plain text.
    run.argv.push_back("/x");
    PtySession x(run);
    ASSERT_TRUE(x.waitForExit());
    EXPECT_EQ(x.exitCode(), 0) << x.dump();
    EXPECT_EQ(x.rawOutput().find('\x1b'), std::string::npos) << x.rawOutput();
    EXPECT_TRUE(x.screen().screenContains("has been exported to ALLFILES.TXT."));
    EXPECT_EQ(dir.read("ALLFILES.TXT"), numberedLines(3));
  }
}

// A list read from the shell's <(...) is read once; its export has no place
// beside it, so the introduction tells the export with --output.
TEST(CommandLine, AListFromAPipeIsViewedAndItsExportNeedsOutput) {
  ScratchDir dir;
  ListImage image;
  image.text = numberedLines(3);
  dir.write("ALLFILES.EXE", image.bytes());
  SessionOptions run = listerRun(dir.path(), {});
  run.argv = {"/bin/bash", "-c", "exec '" QUOBRIX_BINARY "' <(cat ALLFILES.EXE)"};
  PtySession s(run);
  ASSERT_TRUE(s.waitForText("this file to a text-file by entering: "));
  const std::string line10 = trimRight(s.screen().rowText(10));
  const std::string fd = line10.substr(
      line10.find(": ") + 2, line10.find(' ', line10.find(": ") + 2) - line10.find(": ") - 2);
  EXPECT_EQ(line10, "this file to a text-file by entering: " + fd + " /x --output FILE");
  EXPECT_EQ(trimRight(s.screen().rowText(11)), "Then the file FILE will be created which you can");
  s.send(keys::kEsc);
  ASSERT_TRUE(s.waitForText("The INFfile"));
  EXPECT_TRUE(s.screen().screenContains(fd.substr(0, 8) + " /x --output FILE , so that a file"))
      << s.dump();
  EXPECT_TRUE(s.screen().screenContains("named FILE will be created")) << s.dump();
  s.send(keys::kEsc);
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0) << s.dump();
}

}  // namespace
}  // namespace e2e
