// The quobrix command line, taken apart once into what the program reads:
// `quobrix [OPTION]... LIST.EXE [/x]`, the shelf of many lists
// `quobrix [OPTION]... PATH...` (a directory, or more than one list), its
// search `quobrix [OPTION]... --find TEXT PATH...`, `quobrix --help` and
// `quobrix --version`. Options may stand before or after the paths, up to
// "--", after which every argument is a name; the first argument that is no
// option is the list, and the one after it the list's own parameter (/x
// starts the export); without /x every further name is another path. A
// mistake (an option unknown or misspelt, one without its value, one that
// goes with /x given without it) is a usage error, so that nothing runs on a
// command line the program did not understand.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lister {

// The usage text: what --help prints, and what follows a usage error.
extern const char* const kUsage;

// The exit code of a usage error.
inline constexpr int kUsageError = 2;

// The --output name that stands for standard output.
inline constexpr const char* kStandardOutput = "-";

struct CommandLine {
  // --help or -h, --version: nothing after it is read.
  bool help = false;
  bool version = false;
  // The list's code page as asked for, by --codepage (the last one given) or
  // else by QUOBRIX_CODEPAGE, and which of the two gave it ("--codepage",
  // "QUOBRIX_CODEPAGE"), for the usage error when it cannot be converted.
  std::optional<std::string> codePageText{};
  std::string codePageSource{};
  // The list executable, plain-text list or archive named (the first path).
  std::string listPath{};
  // Every path named: more than one, or a directory, makes the shelf.
  std::vector<std::string> paths{};
  // --find TEXT: the text searched for in every list, printed without a screen.
  std::optional<std::string> findText{};
  // /x in any case as the list's first parameter: the text export instead of
  // the lister; --utf8 (any case): the export in UTF-8.
  bool exportText = false;
  bool utf8 = false;
  // --member: the archive's list by its path inside the archive.
  std::optional<std::string> member{};
  // --output: the export's file instead of the one beside the list ("-":
  // standard output).
  std::optional<std::string> output{};

  [[nodiscard]] bool toStandardOutput() const { return output && *output == kStandardOutput; }
};

// What the command line gives: the command line, or the usage error's first
// line ("quobrix: unknown option --x"; empty for the usage text alone). The
// options read before a usage error are still given, so that a code page that
// cannot be converted is said first when it came first.
struct ParsedCommandLine {
  CommandLine line;
  std::optional<std::string> usageError;
};

// Takes apart the arguments after the program's name; `codePageVariable` is
// QUOBRIX_CODEPAGE's value (null or empty when it is not set). Reads nothing
// else: whether the code page can be converted is the caller's to find out.
[[nodiscard]] ParsedCommandLine parseCommandLine(const std::vector<std::string>& args,
                                                 const char* codePageVariable);

}  // namespace lister
