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
#include "lister/command_line.h"
#include "lister/find_command.h"
#include "lister/program.h"
#include "text/code_page.h"
#include "text/escaped_text.h"

namespace {

// The list's code page as the command line asks for it (437 when it does
// not); a usage error on standard error when the text is no number or the
// system cannot convert the code page.
std::optional<text::CodePage> codePageFor(const lister::CommandLine& line) {
  if (!line.codePageText) return text::CodePage();
  const std::string& text = *line.codePageText;
  int number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec == std::errc() && end == text.data() + text.size()) {
    if (std::optional<text::CodePage> page = text::CodePage::load(number)) return page;
  }
  std::fprintf(stderr, "quobrix: code page %s (%s) cannot be converted by this system\n",
               text::escapeControls(text).c_str(), line.codePageSource.c_str());
  std::fputs(lister::kUsage, stderr);
  return std::nullopt;
}

int usageError(const std::string& firstLine) {
  if (!firstLine.empty()) std::fprintf(stderr, "%s\n", firstLine.c_str());
  std::fputs(lister::kUsage, stderr);
  return lister::kUsageError;
}

bool tooSmall(int cols, int rows) {
  if (cols >= lister::kMinCols && rows >= lister::kMinRows) return false;
  std::fprintf(stderr,
               "quobrix: the terminal is %d columns by %d rows; the lister needs at least %d "
               "columns and %d rows.\n",
               cols, rows, lister::kMinCols, lister::kMinRows);
  return true;
}

// How a run ended: its exit code, the report for standard error, and a
// failure no other place caught.
struct RunEnd {
  int code = 0;
  std::string report;
  std::string failure;
};

RunEnd runOn(console::Console& console, const lister::CommandLine& line,
             const text::CodePage& codePage) {
  RunEnd end;
  console.setListCodePage(codePage);
  try {
    end.code = lister::RunProgram(console, line, end.report);
  } catch (const std::exception& e) {
    end.failure = e.what();
    end.code = 1;
  } catch (...) {
    end.failure = "unexpected failure";
    end.code = 1;
  }
  return end;
}

// The program on the terminal; only the lister needs the full screen, and
// its size is checked before the terminal is touched, so that nothing is
// drawn on one that is too small.
std::optional<RunEnd> runOnTerminal(const lister::CommandLine& line, const text::CodePage& codePage,
                                    bool onTerminal) {
  if (!line.exportText && onTerminal) {
    const auto size = console::TerminalConsole::terminalSize(STDOUT_FILENO);
    if (tooSmall(size.cols, size.rows)) return std::nullopt;
  }
  console::TerminalError error = console::TerminalError::none;
  std::unique_ptr<console::TerminalConsole> terminal = console::TerminalConsole::open(error);
  if (!terminal) {
    std::fprintf(stderr, "quobrix: %s\n", std::string(console::describe(error)).c_str());
    return std::nullopt;
  }
  // The keypad then sends its own sequences where the terminal can, so that
  // keypad 8 is Up with its digit, as on the PC keyboard.
  if (!line.exportText) terminal->setApplicationKeypad(true);
  return runOn(*terminal, line, codePage);
}  // the terminal is given back here

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit the kernel would end the program at the first
  // write past it, the terminal raw and a busy flag left standing; ignored,
  // the write fails with EFBIG and takes the way a full disk takes.
  ::signal(SIGXFSZ, SIG_IGN);
  const lister::ParsedCommandLine parsed = lister::parseCommandLine(
      std::vector<std::string>(argv + 1, argv + argc), std::getenv("QUOBRIX_CODEPAGE"));
  const lister::CommandLine& line = parsed.line;
  if (line.help) {
    std::fputs(lister::kUsage, stdout);
    return 0;
  }
  if (line.version) {
    std::fputs("quobrix " QUOBRIX_VERSION "\n", stdout);
    return 0;
  }
  const std::optional<text::CodePage> codePage = codePageFor(line);
  if (!codePage) return lister::kUsageError;
  if (parsed.usageError) return usageError(*parsed.usageError);
  // The search of many lists prints its lines: no screen.
  if (line.findText) return lister::RunFind(line, *codePage, stdout, stderr);

  const bool onTerminal = ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
  RunEnd end;
  if (line.exportText && !onTerminal) {
    // The export needs no keys: from a script or a pipe it runs without a
    // terminal and prints its messages as text.
    console::HeadlessConsole headless;
    end = runOn(headless, line, *codePage);
    std::fputs(headless.text().c_str(), stdout);
  } else {
    std::optional<RunEnd> ran = runOnTerminal(line, *codePage, onTerminal);
    if (!ran) return 1;
    end = std::move(*ran);
  }
  if (!end.report.empty()) std::fprintf(stderr, "%s\n", end.report.c_str());
  if (!end.failure.empty())
    std::fprintf(stderr, "quobrix: %s\n", text::escapeControls(end.failure).c_str());
  return end.code;
}
