// The quobrix command line taken apart (see command_line.h).
#include "lister/command_line.h"

#include <cstddef>
#include <string_view>

#include "text/ascii_case.h"
#include "text/escaped_text.h"

namespace lister {

const char* const kUsage =
    "Usage: quobrix [--codepage N] LIST.EXE [/x [--utf8]]\n"
    "       quobrix [--codepage N] PATH...\n"
    "       quobrix [--codepage N] --find TEXT PATH...\n"
    "       quobrix --help | --version\n"
    "\n"
    "Shows the file list carried by the list executable LIST.EXE full-screen.\n"
    "LIST.EXE may also be a plain-text list (ALLFILES.TXT, FILES.BBS) or an\n"
    "archive holding either (ALLFILES.ZIP, .7z, .rar, .lzh, .tar.gz, ...).\n"
    "  --codepage N  the list's DOS code page: 437 (the default), 850, 852, 866, ...\n"
    "              (also QUOBRIX_CODEPAGE=N; the option wins)\n"
    "  /x          export the list to LIST.TXT beside LIST.EXE instead\n"
    "  /x --utf8   the same, written in UTF-8 by the code page\n"
    "A directory, or more than one PATH, opens the shelf: every list under them\n"
    "(list executables, *.TXT, *.LST, FILES.BBS and archives holding a list),\n"
    "one search across them all and requests to every BBS at once.\n"
    "  --find TEXT print PATH:LINE:TEXT for every line of the lists that holds TEXT\n"
    "              (any case, as S finds it); exit status 0 found, 1 not found,\n"
    "              2 when a list could not be read\n"
    "  --help      this text\n"
    "  --version   the program's name and version\n"
    "  --          ends the options: the next argument is the list executable\n"
    "The area overview LIST.INF is looked for in the current directory, then beside LIST.EXE.\n"
    "See quobrix(1).\n";

namespace {

constexpr std::string_view kCodePageOption = "--codepage";
constexpr std::string_view kCodePageAssigned = "--codepage=";
constexpr std::string_view kFindOption = "--find";
constexpr std::string_view kFindAssigned = "--find=";

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool isCodePageOption(std::string_view arg) {
  return arg == kCodePageOption || startsWith(arg, kCodePageAssigned);
}

bool isFindOption(std::string_view arg) {
  return arg == kFindOption || startsWith(arg, kFindAssigned);
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args,
                                   const char* codePageVariable) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  if (!args.empty() && (args.front() == "-h" || args.front() == "--help")) {
    line.help = true;
    return parsed;
  }
  if (!args.empty() && args.front() == "--version") {
    line.version = true;
    return parsed;
  }
  if (codePageVariable != nullptr && codePageVariable[0] != '\0') {
    line.codePageText = codePageVariable;
    line.codePageSource = "QUOBRIX_CODEPAGE";
  }
  std::size_t next = 0;
  for (; next < args.size() && (isCodePageOption(args[next]) || isFindOption(args[next])); ++next) {
    if (args[next] == kFindOption) {
      if (next + 1 == args.size()) return {{}, "quobrix: --find needs a text to search for"};
      line.findText = args[++next];
      continue;
    }
    if (isFindOption(args[next])) {
      line.findText = args[next].substr(kFindAssigned.size());
      continue;
    }
    if (args[next] == kCodePageOption) {
      if (next + 1 == args.size()) return {{}, "quobrix: --codepage needs a code page number"};
      line.codePageText = args[++next];
    } else {
      line.codePageText = args[next].substr(kCodePageAssigned.size());
    }
    line.codePageSource = kCodePageOption;
  }
  // A name that starts with "--" comes after "--".
  if (next < args.size() && args[next] == "--") {
    ++next;
  } else if (next < args.size() && startsWith(args[next], "--")) {
    parsed.usageError = "quobrix: unknown option " + text::escapeControls(args[next]);
    return parsed;
  }
  if (line.findText && line.findText->empty()) {
    parsed.usageError = "quobrix: --find needs a text to search for";
    return parsed;
  }
  if (next == args.size()) {
    parsed.usageError = line.findText ? "quobrix: --find needs a path to search" : "";
    return parsed;
  }
  line.listPath = args[next];
  line.exportText =
      !line.findText && next + 1 < args.size() && text::upperCase(args[next + 1]) == "/X";
  if (line.exportText) {
    line.paths = {line.listPath};
    line.utf8 = next + 2 < args.size() && text::upperCase(args[next + 2]) == "--UTF8";
    return parsed;
  }
  line.paths.assign(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
  return parsed;
}

}  // namespace lister
