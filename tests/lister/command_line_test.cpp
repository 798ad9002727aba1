// The command line taken apart, as a table of command lines: what each gives
// the program (help, version, the code page's text and its source, the list's
// path, the export and UTF-8), or the usage error's first line.
#include "lister/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct Case {
  const char* what;
  std::vector<std::string> args;
  const char* variable = nullptr;  // QUOBRIX_CODEPAGE
  lister::CommandLine line{};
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
    {.what = "--utf8 only right after /x",
     .args = {"ALLFILES.EXE", "/x", "more", "--utf8"},
     .line = {.listPath = "ALLFILES.EXE", .paths = {"ALLFILES.EXE"}, .exportText = true}},
    {.what = "--utf8 without /x is a path of the shelf",
     .args = {"ALLFILES.EXE", "--utf8", "/x"},
     .line = {.listPath = "ALLFILES.EXE", .paths = {"ALLFILES.EXE", "--utf8", "/x"}}},
    {.what = "only the first parameter exports; more paths make the shelf",
     .args = {"ALLFILES.EXE", "other", "/x"},
     .line = {.listPath = "ALLFILES.EXE", .paths = {"ALLFILES.EXE", "other", "/x"}}},
    {.what = "what follows the first path is more paths, options or not",
     .args = {"ALLFILES.EXE", "--frobnicate", "--help"},
     .line = {.listPath = "ALLFILES.EXE", .paths = {"ALLFILES.EXE", "--frobnicate", "--help"}}},
    {.what = "--find with its text and paths",
     .args = {"--find", "zip", "LISTS", "B.EXE"},
     .line = {.listPath = "LISTS", .paths = {"LISTS", "B.EXE"}, .findText = "zip"}},
    {.what = "--find= among the code page options, /x only a path",
     .args = {"--codepage", "866", "--find=two words", "A.EXE", "/x"},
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
     .line = {.findText = ""},
     .usageError = "quobrix: --find needs a text to search for"},
    {.what = "--find without a path",
     .args = {"--find", "zip"},
     .line = {.findText = "zip"},
     .usageError = "quobrix: --find needs a path to search"},
    {.what = "-h", .args = {"-h", "ALLFILES.EXE"}, .line = {.help = true}},
    {.what = "--help", .args = {"--help"}, .line = {.help = true}},
    {.what = "--version", .args = {"--version", "--frobnicate"}, .line = {.version = true}},
    {.what = "--help only first",
     .args = {"--codepage", "866", "--help"},
     .line = {.codePageText = "866", .codePageSource = "--codepage"},
     .usageError = "quobrix: unknown option --help"},
    {.what = "the code page option",
     .args = {"--codepage", "866", "ALLFILES.EXE"},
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
    {.what = "the option after the path is a path",
     .args = {"ALLFILES.EXE", "--codepage", "866"},
     .line = {.listPath = "ALLFILES.EXE", .paths = {"ALLFILES.EXE", "--codepage", "866"}}},
    {.what = "-- before a path that starts with --",
     .args = {"--", "--frobnicate", "/x"},
     .line = {.listPath = "--frobnicate", .paths = {"--frobnicate"}, .exportText = true}},
    {.what = "a path that starts with one dash",
     .args = {"-x.exe"},
     .line = {.listPath = "-x.exe", .paths = {"-x.exe"}}},
    {.what = "an unknown option, its controls escaped",
     .args = {"--x\x1b[31m", "ALLFILES.EXE"},
     .usageError = "quobrix: unknown option --x\\e[31m"},
    {.what = "an unknown option after the code page keeps the code page",
     .args = {"--codepage", "999", "--frobnicate"},
     .line = {.codePageText = "999", .codePageSource = "--codepage"},
     .usageError = "quobrix: unknown option --frobnicate"},
    {.what = "--codepage without its number, nothing else given",
     .args = {"--codepage"},
     .variable = "866",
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
    SCOPED_TRACE(c.what);
    const lister::ParsedCommandLine parsed = lister::parseCommandLine(c.args, c.variable);
    EXPECT_EQ(parsed.usageError, c.usageError);
    const lister::CommandLine& got = parsed.line;
    EXPECT_EQ(got.help, c.line.help);
    EXPECT_EQ(got.version, c.line.version);
    EXPECT_EQ(got.codePageText, c.line.codePageText);
    EXPECT_EQ(got.codePageSource, c.line.codePageSource);
    EXPECT_EQ(got.listPath, c.line.listPath);
    EXPECT_EQ(got.exportText, c.line.exportText);
    EXPECT_EQ(got.utf8, c.line.utf8);
    EXPECT_EQ(got.paths, c.line.paths);
    EXPECT_EQ(got.findText, c.line.findText);
  }
}

}  // namespace
