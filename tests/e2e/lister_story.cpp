// Helpers of the lister stories: running the tools, the program's texts, and the
// page and terminal checks.
#include "tests/e2e/lister_story.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/e2e/list_image.h"

// Starts the list generator and the lister for the stories, builds the exact text a screen should
// hold, and compares it with what the emulated terminal shows. The suite fixture has mklist build
// one list from numberedLine(), and pageShows() rebuilds the same lines to check a page, so both
// sides must keep using that function. A story starts a session, passes the introduction, then
// alternates keys with waits, because the lister draws in its own process.
extern char** environ;

namespace e2e {

testing::AssertionResult runMklist(const ScratchDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> argvStrings = {MKLIST_BINARY};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argvStrings, which must not change from here until the spawn. The
  // null pointer added last ends the array, as posix_spawn requires.
  for (auto& a : argvStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string log = dir.file("mklist.log");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order added: descriptor 1 is already the log when 2 is copied from it.
  // The other way round, error messages would miss the log that the failure text below quotes.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return testing::AssertionFailure() << "cannot start " << MKLIST_BINARY;
  int status = 0;
  waitpid(pid, &status, 0);
  // An end by signal counts as a failure too, not only a nonzero exit code.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return testing::AssertionFailure() << "mklist failed: " << dir.read("mklist.log");
  }
  return testing::AssertionSuccess();
}

// Only fills in the options; the program starts when a PtySession is made from them.
SessionOptions listerRun(const std::string& workDir, const std::vector<std::string>& args, int rows,
                         int cols, const std::string& colorTerm) {
  SessionOptions o;
  o.argv = {QUOBRIX_BINARY};
  o.argv.insert(o.argv.end(), args.begin(), args.end());
  o.workDir = workDir;
  o.rows = rows;
  o.cols = cols;
  o.colorTerm = colorTerm;
  return o;
}

std::vector<std::string> introductionLines(const std::string& exeName, const std::string& name) {
  return {
      "",
      "Quobrix Lister v1.21",
      "",
      "The sysop of this BBS has chosen to create an EXE-file of his/hers",
      "all/newfileslisting with QUOB (Quobrix Generator).",
      "This EXE-file contains an internal lister so you can scroll through",
      "this list without firing up some kind of editor.",
      "",
      "If you don't want to use this lister you may export the contents of",
      "this file to a text-file by entering: " + exeName + " /x",
      "Then the file " + name + ".TXT will be created which you can",
      "list/view or whatever using your favourite program for that purpose.",
      "",
      "<Press a key to continue>",
  };
}

std::vector<std::string> missingInfLines(const std::string& infName, const std::string& name) {
  return {
      "",
      "The INFfile " + infName + " does not exist!",
      "(It is not in the current directory.)",
      "You may have accidently erased it or the sysop of which you",
      "received this all/newfiles-listing has forgotten to pack",
      infName + " in it. This file contains information",
      "about the area-overview of the all/newfiles-listing.",
      "The best thing to do at the moment is to enter",
      name + " /x , so that a file",
      "named " + name + ".TXT will be created",
      "which you can view with your favourite viewer.",
      "In case the INF-file wasn't included, you should contact",
      "the sysop to point him on this problem.",
      "",
      "Press a key to exit...",
  };
}

std::size_t glyphCount(const std::string& text) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "←" with its three bytes
  // counts once.
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Text that is too wide is cut from the end byte by byte. Dropping a continuation byte leaves the
// count unchanged, so the loop runs on until the lead byte is gone too and no glyph is left half
// cut.
std::string padRight(std::string text, std::size_t width) {
  while (glyphCount(text) > width) text.pop_back();
  while (glyphCount(text) < width) text += ' ';
  return text;
}

std::string trimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string centredRow(const std::string& text) {
  // A title of 36 glyphs gets 39 - 18 = 21 blanks and starts in column 22. The subtraction is
  // unsigned, so the text must have at most 79 glyphs.
  const std::size_t start = 39 - glyphCount(text) / 2;  // column 40 − ⌊length / 2⌋, 0-based
  return padRight(std::string(start, ' ') + text, kScreenCols);
}

std::string statusText(const std::string& exeName, long number) {
  char field[24];
  std::snprintf(field, sizeof field, "%5ld", number);
  const std::string digits = field;
  // A number wider than its five columns still ends in column 79, growing
  // left, and "Line : " moves left with it over the blanks in front of it.
  const std::string text =
      "  File : " + padRight(exeName, 12) + "            Press F1 for Help                 ";
  // The number 23 becomes "   23" and nothing is cut; 123456 has six digits, so one trailing blank
  // goes and the total stays 79 columns.
  return text.substr(0, text.size() + 5 - digits.size()) + "Line : " + digits;
}

bool pageShows(const TerminalEmulator& screen, int top, int lines, long status,
               const std::string& exeName, int fromRow) {
  const int statusRow = layoutRows(screen.rows());
  for (int row = fromRow; row < statusRow; ++row) {
    const int line = top + row - 2;
    const std::string want =
        line <= lines ? padRight(numberedLine(line), kScreenCols) : std::string(kScreenCols, ' ');
    if (screen.text(1, row, kScreenCols) != want) return false;
  }
  // Column 80 of the status row is not compared.
  return screen.text(1, statusRow, 79) == statusText(exeName, status);
}

testing::AssertionResult waitForPage(PtySession& s, int top, int lines, long status,
                                     const std::string& exeName) {
  return s.waitFor(
      [&] { return pageShows(s.screen(), top, lines, status, exeName); },
      "the page from line " + std::to_string(top) + " with status " + std::to_string(status));
}

testing::AssertionResult waitForRestoredTerminal(PtySession& s) {
  return s.waitFor(
      [&] {
        // All conditions must hold at the same moment, since the program may reset them one after
        // another. In the wrap pair the first sequence, ending in l, switches wrapping off and the
        // second switches it on again.
        return s.screen().cursorVisible() && s.screen().penIsDefault() &&
               s.screen().mouseMode() == 0 && !s.screen().altScreen() &&
               !s.leftOn("\x1b=", "\x1b>") && !s.leftOn("\x1b[?7l", "\x1b[?7h") &&
               s.cookedModeRestored();
      },
      "the terminal given back (cursor shown, default pen, no mouse, main screen, keypad "
      "and wrap modes reset, cooked mode)");
}

// Success means the key was sent, not that the lister has acted on it, so callers wait for the
// next screen themselves.
testing::AssertionResult passIntroduction(PtySession& s, const std::string& key) {
  testing::AssertionResult shown = s.waitForText("<Press a key to continue>");
  if (!shown) return shown;
  s.send(key);
  return testing::AssertionSuccess();
}

// Set only between SetUpTestSuite() and TearDownTestSuite(); listDir() and startLister()
// dereference it unchecked.
ScratchDir* ListerStory::shared_ = nullptr;

// Runs once for each suite built on this fixture, so a derived one such as Signal gets a list of
// its own. The tests of one suite share the directory, and a file one of them changes stays
// changed for the next.
void ListerStory::SetUpTestSuite() {
  shared_ = new ScratchDir;
  shared_->write("listing.txt", [] {
    std::string text;
    for (int line = 1; line <= kLines; ++line) text += numberedLine(line) + "\n";
    return text;
  }());
  ASSERT_TRUE(runMklist(*shared_, {"--bbs", "The Test BBS", "--sysop", "Sam Sysop", "--phone",
                                   "+1-555-0100", "--kind", "1", "--out",
                                   shared_->file("ALLFILES.EXE"), shared_->file("listing.txt")}));
  // The .INF exists and holds no record: the lister starts without an overview.
  ASSERT_TRUE(shared_->exists("ALLFILES.INF"));
  ASSERT_EQ(shared_->read("ALLFILES.INF").size(), 0U);
}

void ListerStory::TearDownTestSuite() {
  delete shared_;
  shared_ = nullptr;
}

std::unique_ptr<PtySession> ListerStory::startLister(const std::vector<std::string>& extraArgs,
                                                     int rows, int cols,
                                                     const std::string& colorTerm) {
  std::vector<std::string> args = {"ALLFILES.EXE"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  // The caller owns the session, and each call starts a separate run on the same files.
  return std::make_unique<PtySession>(
      listerRun(shared_->path().string(), args, rows, cols, colorTerm));
}

}  // namespace e2e
