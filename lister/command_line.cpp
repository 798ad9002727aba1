// The quobrix command line taken apart (see command_line.h).
#include "lister/command_line.h"

#include <string_view>

#include "text/ascii_case.h"
#include "text/escaped_text.h"

namespace lister {

const char* const kUsage =
    "Usage: quobrix [OPTION]... LIST.EXE [/x]\n"
    "       quobrix [OPTION]... PATH...\n"
    "       quobrix [OPTION]... --find TEXT PATH...\n"
    "       quobrix --help | --version\n"
    "\n"
    "Shows the file list carried by the list executable LIST.EXE full-screen.\n"
    "LIST.EXE may also be a plain-text list (ALLFILES.TXT, FILES.BBS) or an\n"
    "archive holding either (ALLFILES.ZIP, .7z, .rar, .lzh, .tar.gz, ...).\n"
    "A directory, or more than one PATH, opens the shelf of every list under them.\n"
    "  /x             export the list to LIST.TXT beside LIST.EXE instead\n"
    "  --codepage N   the list's DOS code page: 437 (the default), 850, 866, ...\n"
    "                 (also QUOBRIX_CODEPAGE=N; the option wins)\n"
    "  --member NAME  the archive's list NAME (its path in the archive, any case)\n"
    "  --output FILE  with /x: export to FILE instead (-: to standard output)\n"
    "  --utf8         with /x: write the export in UTF-8 by the code page\n"
    "  --find TEXT    print PATH:LINE:TEXT for every line holding TEXT (any case);\n"
    "                 exit status 0 found, 1 not found, 2 a list not read\n"
    "  --help         this text\n"
    "  --version      the program's name and version\n"
    "  --             ends the options: what follows are names\n"
    "Options may come before or after the paths. See quobrix(1).\n";

namespace {

// An option that takes a value, as "--name VALUE" or "--name=VALUE".
struct ValueOption {
  std::string_view name;
  const char* needs;  // the usage error when the value is missing
  std::optional<std::string> CommandLine::*field;
};

const ValueOption kValueOptions[] = {
    {"--codepage", "a code page number", &CommandLine::codePageText},
    {"--member", "the name of a list in the archive", &CommandLine::member},
    {"--output", "a file name (or - for standard output)", &CommandLine::output},
    {"--find", "a text to search for", &CommandLine::findText},
};

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The option of `arg` ("--member" or "--member=..."), null when none.
const ValueOption* valueOption(std::string_view arg) {
  for (const ValueOption& o : kValueOptions) {
    if (arg == o.name ||
        (startsWith(arg, o.name) && arg.size() > o.name.size() && arg[o.name.size()] == '=')) {
      return &o;
    }
  }
  return nullptr;
}

std::string unknown(std::string_view arg) {
  return "quobrix: unknown option " + text::escapeControls(std::string(arg));
}

// An option after which nothing is read; false when `arg` is none.
bool endingOption(std::string_view arg, CommandLine& line) {
  if (arg == "-h" || arg == "--help") {
    line.help = true;
    return true;
  }
  if (arg == "--version") {
    line.version = true;
    return true;
  }
  return false;
}

// What is asked together: the options that shape the export need /x.
std::optional<std::string> mismatch(const CommandLine& line) {
  if (line.exportText) return std::nullopt;
  if (line.utf8) return "quobrix: --utf8 goes with /x (the export)";
  if (line.output) return "quobrix: --output goes with /x (the export)";
  if (line.findText && line.member)
    return "quobrix: --member goes with a single archive, not --find";
  return std::nullopt;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args,
                                   const char* codePageVariable) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  if (codePageVariable != nullptr && codePageVariable[0] != '\0') {
    line.codePageText = codePageVariable;
    line.codePageSource = "QUOBRIX_CODEPAGE";
  }
  std::vector<std::string> names;
  // The names that are paths: not the list's own parameters that start with
  // a dash.
  std::vector<std::string> paths;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      names.push_back(arg);
      paths.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (endingOption(arg, line)) return parsed;
    if (const ValueOption* o = valueOption(arg)) {
      std::string value;
      if (arg.size() > o->name.size()) {
        value = arg.substr(o->name.size() + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      }
      if (value.empty()) {
        parsed.usageError = "quobrix: " + std::string(o->name) + " needs " + o->needs;
        return parsed;
      }
      line.*(o->field) = value;
      if (o->field == &CommandLine::codePageText) line.codePageSource = o->name;
      continue;
    }
    if (text::upperCase(arg) == "--UTF8") {
      line.utf8 = true;
      continue;
    }
    // One dash after the list is the list's own parameter (-x starts the
    // lister); before it, a name that starts with a dash comes after "--".
    if (arg[1] != '-' && !names.empty()) {
      names.push_back(arg);
      continue;
    }
    parsed.usageError = unknown(arg);
    return parsed;
  }
  if (names.empty()) {
    parsed.usageError = line.findText ? "quobrix: --find needs a path to search" : "";
    return parsed;
  }
  line.listPath = names[0];
  // /x as the list's first parameter is its export; any other name after
  // the first is another list of the shelf (or of --find).
  line.exportText = !line.findText && names.size() > 1 && text::upperCase(names[1]) == "/X";
  if (line.exportText) {
    line.paths = {line.listPath};
  } else {
    line.paths = std::move(paths);
  }
  parsed.usageError = mismatch(line);
  return parsed;
}

}  // namespace lister
