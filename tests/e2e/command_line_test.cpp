// The command line before any list is opened: --help and --version on standard
// output, an unknown option or a missing path as a usage error (the usage on
// standard error, exit code 2, nothing drawn), and "--" before a path that
// starts with "--".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/lister_story.h"
#include "tests/support/run_time_report.h"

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

}  // namespace
}  // namespace e2e
