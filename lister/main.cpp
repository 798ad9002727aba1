// The quobrix binary: `quobrix LIST.EXE [parameters]` runs the lister (or, with
// /x, the text export) on the list executable LIST.EXE in the terminal. This is
// the program's outer edge: it checks the terminal, runs the program, and only
// after the terminal has been given back reports a run-time error (or any other
// failure) on standard error.
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/headless_console.h"
#include "console/terminal_console.h"
#include "lister/program.h"
#include "text/code_page.h"
#include "text/escaped_text.h"

namespace {

constexpr const char* kUsage =
    "Usage: quobrix [--codepage N] LIST.EXE [/x [--utf8]]\n"
    "       quobrix --help | --version\n"
    "\n"
    "Shows the file list carried by the list executable LIST.EXE full-screen.\n"
    "LIST.EXE may also be a plain-text list (ALLFILES.TXT, FILES.BBS) or an\n"
    "archive holding either (ALLFILES.ZIP, .7z, .rar, .lzh, .tar.gz, ...).\n"
    "  --codepage N  the list's DOS code page: 437 (the default), 850, 852, 866, ...\n"
    "              (also QUOBRIX_CODEPAGE=N; the option wins)\n"
    "  /x          export the list to LIST.TXT beside LIST.EXE instead\n"
    "  /x --utf8   the same, written in UTF-8 by the code page\n"
    "  --help      this text\n"
    "  --version   the program's name and version\n"
    "  --          ends the options: the next argument is the list executable\n"
    "The area overview LIST.INF is looked for in the current directory, then beside LIST.EXE.\n"
    "See quobrix(1).\n";

constexpr int kUsageError = 2;

// The list's code page from the option's or the variable's text; a usage
// error (on standard error) when it is no number or cannot be converted.
std::optional<text::CodePage> codePageFrom(const std::string& text, const char* source) {
  int number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec == std::errc() && end == text.data() + text.size()) {
    if (std::optional<text::CodePage> page = text::CodePage::load(number)) return page;
  }
  std::fprintf(stderr, "quobrix: code page %s (%s) cannot be converted by this system\n",
               text::escapeControls(text).c_str(), source);
  std::fputs(kUsage, stderr);
  return std::nullopt;
}

bool tooSmall(int cols, int rows) {
  if (cols >= lister::kMinCols && rows >= lister::kMinRows) return false;
  std::fprintf(stderr,
               "quobrix: the terminal is %d columns by %d rows; the lister needs at least %d "
               "columns and %d rows.\n",
               cols, rows, lister::kMinCols, lister::kMinRows);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit the kernel would end the program at the first
  // write past it, the terminal raw and a busy flag left standing; ignored,
  // the write fails with EFBIG and takes the way a full disk takes.
  ::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args.front() == "-h" || args.front() == "--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!args.empty() && args.front() == "--version") {
    std::fputs("quobrix " QUOBRIX_VERSION "\n", stdout);
    return 0;
  }
  // Options come before the path; what follows it is the list's own command
  // line. A name that starts with "--" comes after "--".
  std::optional<std::string> codePageText;
  const char* codePageSource = "QUOBRIX_CODEPAGE";
  if (const char* env = std::getenv("QUOBRIX_CODEPAGE"); env != nullptr && env[0] != '\0')
    codePageText = env;
  while (!args.empty() &&
         (args.front() == "--codepage" || args.front().rfind("--codepage=", 0) == 0)) {
    if (args.front() == "--codepage") {
      if (args.size() < 2) {
        std::fputs("quobrix: --codepage needs a code page number\n", stderr);
        std::fputs(kUsage, stderr);
        return kUsageError;
      }
      codePageText = args[1];
      args.erase(args.begin(), args.begin() + 2);
    } else {
      codePageText = args.front().substr(std::string_view("--codepage=").size());
      args.erase(args.begin());
    }
    codePageSource = "--codepage";
  }
  text::CodePage codePage;
  if (codePageText) {
    std::optional<text::CodePage> page = codePageFrom(*codePageText, codePageSource);
    if (!page) return kUsageError;
    codePage = std::move(*page);
  }
  if (!args.empty() && args.front() == "--") {
    args.erase(args.begin());
  } else if (!args.empty() && args.front().rfind("--", 0) == 0) {
    std::fprintf(stderr, "quobrix: unknown option %s\n",
                 text::escapeControls(args.front()).c_str());
    std::fputs(kUsage, stderr);
    return kUsageError;
  }
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return kUsageError;
  }
  const std::string exePath = args.front();
  args.erase(args.begin());

  const bool exporting = lister::isExportRequest(args);
  const bool onTerminal = ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;

  std::string report;
  std::string failure;
  int code = 0;
  auto run = [&](console::Console& console) {
    console.setListCodePage(codePage);
    try {
      code = lister::RunProgram(console, exePath, args, report);
    } catch (const std::exception& e) {
      failure = e.what();
      code = 1;
    } catch (...) {
      failure = "unexpected failure";
      code = 1;
    }
  };

  if (exporting && !onTerminal) {
    // The export needs no keys: from a script or a pipe it runs without a
    // terminal and prints its messages as text.
    console::HeadlessConsole headless;
    run(headless);
    std::fputs(headless.text().c_str(), stdout);
  } else {
    // Only the lister needs the full screen; the size is checked before the
    // terminal is touched, so nothing is drawn on one that is too small.
    if (!exporting && onTerminal) {
      const auto size = console::TerminalConsole::terminalSize(STDOUT_FILENO);
      if (tooSmall(size.cols, size.rows)) return 1;
    }
    console::TerminalError error = console::TerminalError::none;
    std::unique_ptr<console::TerminalConsole> terminal = console::TerminalConsole::open(error);
    if (!terminal) {
      std::fprintf(stderr, "quobrix: %s\n", std::string(console::describe(error)).c_str());
      return 1;
    }
    // The keypad then sends its own sequences where the terminal can, so that
    // keypad 8 is Up with its digit, as on the PC keyboard.
    if (!exporting) terminal->setApplicationKeypad(true);
    run(*terminal);
  }  // the terminal is given back here
  if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
  if (!failure.empty())
    std::fprintf(stderr, "quobrix: %s\n", text::escapeControls(failure).c_str());
  return code;
}
