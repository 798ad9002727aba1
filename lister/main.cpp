// The quobrix binary: `quobrix LIST.EXE [parameters]` runs the lister (or, with
// /x, the text export) on the list executable LIST.EXE in the terminal. This is
// the program's outer edge: it opens the list named before anything else,
// checks the terminal, runs the program, and only after the terminal has been
// given back reports a run-time error (or any other failure) on standard error.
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
#include "console/terminfo.h"
#include "list/archive_member.h"
#include "lister/command_line.h"
#include "lister/find_command.h"
#include "lister/program.h"
#include "text/code_page.h"
#include "text/escaped_text.h"

namespace {

int usageError(const std::string& firstLine) {
  if (!firstLine.empty()) std::fprintf(stderr, "%s\n", firstLine.c_str());
  std::fputs(lister::kUsage, stderr);
  return lister::kUsageError;
}

// The list's code page as the command line asks for it (437 when it does
// not); a usage error on standard error when the text is no number, the
// system cannot convert the code page, or it is no code page of one byte a
// character.
std::optional<text::CodePage> codePageFor(const lister::CommandLine& line) {
  if (!line.codePageText) return text::CodePage();
  const std::string& text = *line.codePageText;
  const std::string named =
      "quobrix: code page " + text::escapeControls(text) + " (" + line.codePageSource + ")";
  int number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  text::CodePageRefusal why = text::CodePageRefusal::notConverted;
  if (ec == std::errc() && end == text.data() + text.size()) {
    if (std::optional<text::CodePage> page = text::CodePage::load(number, &why)) return page;
  }
  if (why == text::CodePageRefusal::multibyte) {
    usageError(named +
               " takes more than one byte for some characters; the viewer shows one byte a cell");
  } else {
    usageError(named + " cannot be converted by this system");
  }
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

// Whether the terminal (by TERM and its terminfo entry) can place the cursor.
bool terminalPlacesCursor() {
  return console::placesCursor(
      std::getenv("TERM"),
      console::terminfoDirectories(std::getenv("TERMINFO"), std::getenv("HOME"),
                                   std::getenv("TERMINFO_DIRS")));
}

// The viewer's refusal of a terminal that cannot place the cursor, which
// names the terminal and the export that needs none.
void cannotPlaceCursor(const lister::CommandLine& line) {
  const char* term = std::getenv("TERM");
  const std::string which = term == nullptr || *term == '\0' ? std::string("TERM is not set")
                                                             : "TERM=" + text::escapeControls(term);
  std::fprintf(stderr,
               "quobrix: this terminal (%s) cannot place the cursor, as the viewer needs; "
               "quobrix %s /x exports the list as text instead\n",
               which.c_str(), text::escapeControls(line.listPath).c_str());
}

// How a run ended: its exit code, the report for standard error, and a
// failure no other place caught.
struct RunEnd {
  int code = 0;
  std::string report;
  std::string failure;
};

RunEnd runOn(console::Console& console, const lister::CommandLine& line,
             const text::CodePage& codePage, list::NamedList named) {
  RunEnd end;
  console.setListCodePage(codePage);
  try {
    end.code = lister::RunProgram(console, line, std::move(named), end.report);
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
// the terminal's kind and size are checked before it is touched, so that
// nothing is sent to one that cannot show the screen.
std::optional<RunEnd> runOnTerminal(const lister::CommandLine& line, const text::CodePage& codePage,
                                    list::NamedList named, bool onTerminal) {
  if (!line.exportText && onTerminal) {
    if (!terminalPlacesCursor()) {
      cannotPlaceCursor(line);
      return std::nullopt;
    }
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
  return runOn(*terminal, line, codePage, std::move(named));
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
  if (const char* limit = std::getenv("QUOBRIX_MEMBER_LIMIT"); !list::parseMemberLimit(limit)) {
    return usageError("quobrix: QUOBRIX_MEMBER_LIMIT is \"" + text::escapeControls(limit) +
                      "\", not a whole number of bytes");
  }
  // The search of many lists prints its lines: no screen, and no list is
  // opened as one.
  if (line.findText) return lister::RunFind(line, *codePage, stdout, stderr);
  // A list's bytes never go raw to a terminal.
  if (line.toStandardOutput() && ::isatty(STDOUT_FILENO) == 1) {
    return usageError(
        "quobrix: --output -: standard output is a terminal; send it to a file or a pipe");
  }

  // The list first: a missing one is said as such whatever the terminal.
  list::NamedList named;
  RunEnd end;
  end.code = lister::OpenNamedList(line, named, end.report);
  if (end.code != 0) {
    std::fprintf(stderr, "%s\n", end.report.c_str());
    return end.code;
  }

  const bool onTerminal = ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
  if (line.exportText && (!onTerminal || line.toStandardOutput() || !terminalPlacesCursor())) {
    // The export needs no keys: from a script or a pipe, or on a terminal
    // that cannot place the cursor, it runs without the screen and prints its
    // messages as text (on standard error when the export itself goes to
    // standard output).
    console::HeadlessConsole headless;
    end = runOn(headless, line, *codePage, std::move(named));
    std::fputs(headless.text().c_str(), line.toStandardOutput() ? stderr : stdout);
  } else {
    std::optional<RunEnd> ran = runOnTerminal(line, *codePage, std::move(named), onTerminal);
    if (!ran) return 1;
    end = std::move(*ran);
  }
  if (!end.report.empty()) std::fprintf(stderr, "%s\n", end.report.c_str());
  if (!end.failure.empty())
    std::fprintf(stderr, "quobrix: %s\n", text::escapeControls(end.failure).c_str());
  return end.code;
}
