// The command line taken apart, as a table of command lines: what each gives
// the program (help, version, the code page's text and its source, the list's
// path and every path named, the export and UTF-8, the archive's member, the
// export's file, the text --find looks for), or the usage error's first line.
#include "lister/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The members from variable on have initialisers, so a case names just what differs from the
// defaults. Designated initialisers must follow the order of declaration, so a new member has to
// be placed with the existing cases in mind.
struct Case {
  const char* what;
  // The arguments without the program's own name: the first element is already an option or a
  // path.
  std::vector<std::string> args;
  // Null stands for a variable that is not set. An empty string is a case of its own, expected to
  // give the same as null.
  const char* variable = nullptr;  // QUOBRIX_CODEPAGE
  // Checked after a usage error too. An unknown option or a missing value leaves the list's path
  // and the export at their defaults, while an option that merely lacks its /x is reported with
  // the path and the option's own value kept.
  lister::CommandLine line{};
  // No value means the command line is accepted. An empty string is still a usage error, but one
  // without a first line of its own: no arguments, a lone -- or a code page without a path.
  std::optional<std::string> usageError{};
};

const Case kCases[] = {
    {.what = "a list alone",
     .args = {"ALLFILES.EXE"},
     .line = {.listPath = "ALLFILES.EXE", .paths = {"ALLFILES.EXE"}}},
    {.what = "the export",
     .args = {"ALLFILES.EXE", "/x"},
     .line = {.listPath = "ALLFILES.EXE", .paths = {"ALLFILES.EXE"}, .exportText = true}},
    {.what = "the export in UTF-8, any case",
     .args = {"ALLFILES.EXE", "/X", "--UTF8"},
     .line =
         {.listPath = "ALLFILES.EXE", .paths = {"ALLFILES.EXE"}, .exportText = true, .utf8 = true}},
    {.what = "--utf8 anywhere with /x",
     .args = {"--utf8", "ALLFILES.EXE", "/x", "more"},
     .line =
         {.listPath = "ALLFILES.EXE", .paths = {"ALLFILES.EXE"}, .exportText = true, .utf8 = true}},
    {.what = "--utf8 without /x",
     .args = {"ALLFILES.EXE", "--utf8"},
     .line = {.listPath = "ALLFILES.EXE", .paths = {"ALLFILES.EXE"}, .utf8 = true},
     .usageError = "quobrix: --utf8 goes with /x (the export)"},
    {.what = "--utf8 misspelt",
     .args = {"ALLFILES.EXE", "/x", "--utf-8"},
     .usageError = "quobrix: unknown option --utf-8"},
    {.what = "a name after the list that is no /x: one more path, the shelf",
     .args = {"ALLFILES.EXE", "other", "/x"},
     .line = {.listPath = "ALLFILES.EXE", .paths = {"ALLFILES.EXE", "other", "/x"}}},
    {.what = "-x is the list's own parameter, which starts the lister",
     .args = {"ALLFILES.EXE", "-x"},
     .line = {.listPath = "ALLFILES.EXE", .paths = {"ALLFILES.EXE"}}},
    {.what = "an unknown option after the path",
     .args = {"ALLFILES.EXE", "--frobnicate", "--help"},
     .line = {.listPath = ""},
     .usageError = "quobrix: unknown option --frobnicate"},
    {.what = "--find with its text and paths",
     .args = {"--find", "zip", "LISTS", "B.EXE"},
     .line = {.listPath = "LISTS", .paths = {"LISTS", "B.EXE"}, .findText = "zip"}},
    {.what = "--find= after the paths, /x only a path",
     .args = {"--codepage", "866", "A.EXE", "/x", "--find=two words"},
     .line = {.codePageText = "866",
              .codePageSource = "--codepage",
              .listPath = "A.EXE",
              .paths = {"A.EXE", "/x"},
              .findText = "two words"}},
    {.what = "--find without its text",
     .args = {"--find"},
     .usageError = "quobrix: --find needs a text to search for"},
    {.what = "--find with an empty text",
     .args = {"--find=", "A.EXE"},
     .usageError = "quobrix: --find needs a text to search for"},
    {.what = "--find without a path",
     .args = {"--find", "zip"},
     .line = {.findText = "zip"},
     .usageError = "quobrix: --find needs a path to search"},
    {.what = "more paths make the shelf",
     .args = {"A.EXE", "lists", "B.ZIP"},
     .line = {.listPath = "A.EXE", .paths = {"A.EXE", "lists", "B.ZIP"}}},
    {.what = "-h", .args = {"-h", "ALLFILES.EXE"}, .line = {.help = true}},
    {.what = "--help", .args = {"--help"}, .line = {.help = true}},
    {.what = "--help after other options",
     .args = {"--codepage", "866", "ALLFILES.EXE", "--help"},
     .line = {.help = true, .codePageText = "866", .codePageSource = "--codepage"}},
    {.what = "--version", .args = {"--version", "--frobnicate"}, .line = {.version = true}},
    {.what = "the code page option",
     .args = {"--codepage", "866", "ALLFILES.EXE"},
     .line = {.codePageText = "866",
              .codePageSource = "--codepage",
              .listPath = "ALLFILES.EXE",
              .paths = {"ALLFILES.EXE"}}},
    {.what = "the code page option after the path",
     .args = {"ALLFILES.EXE", "--codepage", "866"},
     .line = {.codePageText = "866",
              .codePageSource = "--codepage",
              .listPath = "ALLFILES.EXE",
              .paths = {"ALLFILES.EXE"}}},
    {.what = "the code page option with =, the last one winning",
     .args = {"--codepage", "850", "--codepage=866x", "ALLFILES.EXE"},
     .line = {.codePageText = "866x",
              .codePageSource = "--codepage",
              .listPath = "ALLFILES.EXE",
              .paths = {"ALLFILES.EXE"}}},
    {.what = "the variable",
     .args = {"ALLFILES.EXE"},
     .variable = "866",
     .line = {.codePageText = "866",
              .codePageSource = "QUOBRIX_CODEPAGE",
              .listPath = "ALLFILES.EXE",
              .paths = {"ALLFILES.EXE"}}},
    {.what = "an empty variable is none",
     .args = {"ALLFILES.EXE"},
     .variable = "",
     .line = {.listPath = "ALLFILES.EXE", .paths = {"ALLFILES.EXE"}}},
    {.what = "the option wins over the variable",
     .args = {"--codepage=850", "ALLFILES.EXE"},
     .variable = "866",
     .line = {.codePageText = "850",
              .codePageSource = "--codepage",
              .listPath = "ALLFILES.EXE",
              .paths = {"ALLFILES.EXE"}}},
    {.what = "the archive's member, before or after the path",
     .args = {"TWO.ZIP", "--member", "lists/B.TXT", "/x"},
     .line = {.listPath = "TWO.ZIP",
              .paths = {"TWO.ZIP"},
              .exportText = true,
              .member = "lists/B.TXT"}},
    {.what = "the member with =",
     .args = {"--member=A.TXT", "TWO.ZIP"},
     .line = {.listPath = "TWO.ZIP", .paths = {"TWO.ZIP"}, .member = "A.TXT"}},
    {.what = "--member without its name",
     .args = {"TWO.ZIP", "--member"},
     .line = {.listPath = ""},
     .usageError = "quobrix: --member needs the name of a list in the archive"},
    {.what = "--member= with an empty name",
     .args = {"--member=", "TWO.ZIP"},
     .usageError = "quobrix: --member needs the name of a list in the archive"},
    {.what = "the output file",
     .args = {"ALLFILES.TXT", "/x", "--output", "out/ALL.TXT"},
     .line = {.listPath = "ALLFILES.TXT",
              .paths = {"ALLFILES.TXT"},
              .exportText = true,
              .output = "out/ALL.TXT"}},
    {.what = "the output to standard output",
     .args = {"--output=-", "ALLFILES.TXT", "/x"},
     .line = {.listPath = "ALLFILES.TXT",
              .paths = {"ALLFILES.TXT"},
              .exportText = true,
              .output = "-"}},
    {.what = "an output name that starts with a dash is its value",
     .args = {"ALLFILES.TXT", "/x", "--output", "--x"},
     .line = {.listPath = "ALLFILES.TXT",
              .paths = {"ALLFILES.TXT"},
              .exportText = true,
              .output = "--x"}},
    {.what = "--output without /x",
     .args = {"ALLFILES.TXT", "--output", "A.TXT"},
     .line = {.listPath = "ALLFILES.TXT", .paths = {"ALLFILES.TXT"}, .output = "A.TXT"},
     .usageError = "quobrix: --output goes with /x (the export)"},
    {.what = "--output without its name",
     .args = {"ALLFILES.TXT", "/x", "--output"},
     .line = {.listPath = ""},
     .usageError = "quobrix: --output needs a file name (or - for standard output)"},
    {.what = "-- before a path that starts with --",
     .args = {"--", "--frobnicate", "/x"},
     .line = {.listPath = "--frobnicate", .paths = {"--frobnicate"}, .exportText = true}},
    {.what = "after -- no option is read",
     .args = {"--", "-x.exe", "/x", "--utf8"},
     .line = {.listPath = "-x.exe", .paths = {"-x.exe"}, .exportText = true}},
    {.what = "a path that starts with one dash needs --",
     .args = {"-x.exe"},
     .usageError = "quobrix: unknown option -x.exe"},
    {.what = "a lone dash is a name", .args = {"-"}, .line = {.listPath = "-", .paths = {"-"}}},
    {.what = "an unknown option, its controls escaped",
     .args = {"--x\x1b[31m", "ALLFILES.EXE"},
     .usageError = "quobrix: unknown option --x\\e[31m"},
    {.what = "an unknown option after the code page keeps the code page",
     .args = {"--codepage", "999", "--frobnicate"},
     .line = {.codePageText = "999", .codePageSource = "--codepage"},
     .usageError = "quobrix: unknown option --frobnicate"},
    {.what = "--codepage without its number",
     .args = {"--codepage"},
     .variable = "866",
     .line = {.codePageText = "866", .codePageSource = "QUOBRIX_CODEPAGE"},
     .usageError = "quobrix: --codepage needs a code page number"},
    {.what = "no arguments", .args = {}, .usageError = ""},
    {.what = "-- alone", .args = {"--"}, .usageError = ""},
    {.what = "the code page but no path",
     .args = {"--codepage=866"},
     .line = {.codePageText = "866", .codePageSource = "--codepage"},
     .usageError = ""},
};

TEST(CommandLine, EachCommandLineGivesWhatTheProgramReads) {
  for (const Case& c : kCases) {
    // The case's name goes with each failure below, as the loop would otherwise not tell which
    // command line it was.
    SCOPED_TRACE(c.what);
    // The variable's value is handed in as an argument, so the cases need not touch the
    // environment and do not depend on what is set there.
    const lister::ParsedCommandLine parsed = lister::parseCommandLine(c.args, c.variable);
    // Comparing the optionals keeps no error and an error with an empty first line apart. A
    // mismatch does not end the case, so the fields are still compared.
    EXPECT_EQ(parsed.usageError, c.usageError);
    const lister::CommandLine& got = parsed.line;
    // The first of help and an error to be met wins: --frobnicate before --help is a usage error
    // and help stays false. Help also drops a path already read, but keeps the code page.
    EXPECT_EQ(got.help, c.line.help);
    // Reading ends at --version, so the unknown option after it raises no error.
    EXPECT_EQ(got.version, c.line.version);
    // The text is kept as typed: 866x and 999 come through without a usage error of their own. Of
    // several options the last counts, so 850 followed by 866x gives 866x.
    EXPECT_EQ(got.codePageText, c.line.codePageText);
    // The source tells where the text came from. The option replaces the variable's name here
    // along with its value; --codepage without a number leaves the variable's 866 and its name in
    // place.
    EXPECT_EQ(got.codePageSource, c.line.codePageSource);
    // In each case that names paths this is the first of them. After -- even --frobnicate is taken
    // as the list's path.
    EXPECT_EQ(got.listPath, c.line.listPath);
    // Neither -x nor a /x behind a second path may set this.
    EXPECT_EQ(got.exportText, c.line.exportText);
    // Set by --utf8 even where the missing /x makes it an error, but not by a --utf8 that stands
    // after --.
    EXPECT_EQ(got.utf8, c.line.utf8);
    // The name may be the next argument or follow an equals sign; an empty name is refused like a
    // missing one.
    EXPECT_EQ(got.member, c.line.member);
    // The next argument is the value whatever it begins with, so --x is a file name here and not
    // an unknown option, and a single dash is passed on unchanged.
    EXPECT_EQ(got.output, c.line.output);
    // Order counts in this comparison, and the list itself is included, so a single list gives a
    // vector of one.
    EXPECT_EQ(got.paths, c.line.paths);
    // The text after the equals sign is one argument and keeps its blank, as in two words. It is
    // kept when the path is missing, but an empty text is refused before any path is taken.
    EXPECT_EQ(got.findText, c.line.findText);
  }
}

}  // namespace
