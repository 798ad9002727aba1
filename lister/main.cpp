// The quobrix binary: `quobrix LIST.EXE [parameters]` runs the lister (or, with
// /x, the text export) on the list executable LIST.EXE in the terminal. This is
// the program's outer edge: it checks the terminal, runs the program, and only
// after the terminal has been given back reports a run-time error (or any other
// failure) on standard error.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "console/escaped_text.h"
#include "console/headless_console.h"
#include "console/terminal_console.h"
#include "lister/program.h"

namespace {

constexpr const char* kUsage =
    "Usage: quobrix LIST.EXE [/x]\n"
    "       quobrix --help | --version\n"
    "\n"
    "Shows the file list carried by the list executable LIST.EXE full-screen.\n"
    "LIST.EXE may also be a plain-text list (ALLFILES.TXT, FILES.BBS) or an\n"
    "archive holding either (ALLFILES.ZIP, .7z, .rar, .lzh, .tar.gz, ...).\n"
    "  /x          export the list to LIST.TXT beside LIST.EXE instead\n"
    "  --help      this text\n"
    "  --version   the program's name and version\n"
    "  --          ends the options: the next argument is the list executable\n"
    "The area overview LIST.INF is looked for in the current directory.\n"
    "See quobrix(1).\n";

constexpr int kUsageError = 2;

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
  // Only the path can be an option; what follows it is the list's own command
  // line. A name that starts with "--" comes after "--".
  if (!args.empty() && args.front() == "--") {
    args.erase(args.begin());
  } else if (!args.empty() && args.front().rfind("--", 0) == 0) {
    std::fprintf(stderr, "quobrix: unknown option %s\n",
                 console::escapeControls(args.front()).c_str());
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
    std::fprintf(stderr, "quobrix: %s\n", console::escapeControls(failure).c_str());
  return code;
}
