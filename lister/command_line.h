// The quobrix command line, taken apart once into what the program reads:
// `quobrix [--codepage N] LIST.EXE [/x [--utf8]]`, the shelf of many lists
// `quobrix [--codepage N] PATH...` (a directory, or more than one list), its
// search `quobrix [--codepage N] --find TEXT PATH...`, `quobrix --help` and
// `quobrix --version`. The options come before the paths; /x right after the
// first path is the export of that list, and the --utf8 after it is looked at.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lister {

// The usage text: what --help prints, and what follows a usage error.
extern const char* const kUsage;

// The exit code of a usage error.
inline constexpr int kUsageError = 2;

struct CommandLine {
  // --help or -h, --version: the first argument; nothing else is read then.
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
  // /x in any case right after the path: the text export instead of the
  // lister; --utf8 (any case) right after it: the export in UTF-8.
  bool exportText = false;
  bool utf8 = false;
};

// What the command line gives: the command line, or the usage error's first
// line ("quobrix: unknown option --x"; empty for the usage text alone). A
// code page asked for before a usage error is still given, so that a code
// page that cannot be converted is said first, as the options come first;
// after "--codepage" without its number nothing else is.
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
