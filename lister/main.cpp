// The quobrix binary: `quobrix LIST.EXE [parameters]` runs the lister (or, with
// /x, the text export) on the list executable LIST.EXE in the terminal. This is
// the program's outer edge: it checks the terminal, runs the program, and only
// after the terminal has been given back reports a run-time error (or any other
// failure) on standard error.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "console/terminal_console.h"
#include "lister/program.h"

namespace {

constexpr const char* kUsage =
    "Usage: quobrix LIST.EXE [/x]\n"
    "\n"
    "Shows the file list carried by the list executable LIST.EXE full-screen.\n"
    "  /x   export the list to LIST.TXT beside LIST.EXE instead\n"
    "The area overview LIST.INF is looked for in the current directory.\n";

constexpr int kMinCols = 80;
constexpr int kMinRows = 24;

// The terminal's size before anything is changed: false when it cannot be read.
bool terminalSize(int& cols, int& rows) {
  winsize ws{};
  if ((::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 &&
       ::ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) != 0) ||
      ws.ws_col == 0 || ws.ws_row == 0) {
    return false;
  }
  cols = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

bool tooSmall(int cols, int rows) {
  if (cols >= kMinCols && rows >= kMinRows) return false;
  std::fprintf(stderr,
               "quobrix: the terminal is %d columns by %d rows; the lister needs at least %d "
               "columns and %d rows.\n",
               cols, rows, kMinCols, kMinRows);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(kUsage, stdout);
    return 2;
  }
  if (args.front() == "-h" || args.front() == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const std::string exePath = args.front();
  args.erase(args.begin());

  // Checked before the terminal is touched, so nothing is drawn on a terminal
  // that is too small.
  int cols = 0;
  int rows = 0;
  if (terminalSize(cols, rows) && tooSmall(cols, rows)) return 1;

  std::string report;
  std::string failure;
  int code = 0;
  {
    console::TerminalError error = console::TerminalError::none;
    std::unique_ptr<console::TerminalConsole> terminal = console::TerminalConsole::open(error);
    if (!terminal) {
      std::fprintf(stderr, "quobrix: %s\n", std::string(console::describe(error)).c_str());
      return 1;
    }
    try {
      code = lister::RunProgram(*terminal, exePath, args, report);
    } catch (const std::exception& e) {
      failure = e.what();
      code = 1;
    } catch (...) {
      failure = "unexpected failure";
      code = 1;
    }
  }  // the terminal is given back here
  if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
  if (!failure.empty()) std::fprintf(stderr, "quobrix: %s\n", failure.c_str());
  return code;
}
