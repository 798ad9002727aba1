// What the lister stories share: starting `quobrix` (and `mklist`) in a scratch
// directory, the texts the program shows as the user reads them, and the checks
// of a page of the numbered list and of a terminal given back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/pty_session.h"
#include "tests/e2e/scratch_dir.h"

namespace e2e {

inline constexpr int kScreenCols = 80;

// The rows the lister uses on a terminal of `rows` rows: at most 51 (the status
// line is the last of them).
[[nodiscard]] constexpr int layoutRows(int rows) { return rows < 51 ? rows : 51; }

// Runs mklist with `args` (its output kept in `dir`/mklist.log); true when it
// succeeded.
[[nodiscard]] testing::AssertionResult runMklist(const ScratchDir& dir,
                                                 const std::vector<std::string>& args);

// `quobrix` started in `workDir` with `args` (the list path first).
[[nodiscard]] SessionOptions listerRun(const std::string& workDir,
                                       const std::vector<std::string>& args, int rows = 25,
                                       int cols = 80, const std::string& colorTerm = "truecolor");

// The introduction as its 14 lines, and the missing-.INF notice as its 14 lines.
[[nodiscard]] std::vector<std::string> introductionLines(const std::string& exeName,
                                                         const std::string& name);
[[nodiscard]] std::vector<std::string> missingInfLines(const std::string& infName,
                                                       const std::string& name);

// Texts are UTF-8 as the screen shows them; widths count glyphs, not bytes.
[[nodiscard]] std::size_t glyphCount(const std::string& text);
[[nodiscard]] std::string padRight(std::string text, std::size_t width);
[[nodiscard]] std::string trimRight(std::string text);
// `text` centred on an 80-column row: it starts at column 40 − ⌊length / 2⌋.
[[nodiscard]] std::string centredRow(const std::string& text);
// Columns 1 to 79 of the status line showing `number` (whole, ending in column 79, with
// "Line : " right before it).
[[nodiscard]] std::string statusText(const std::string& exeName, long number);

// Whether the list rows (2 to the row above the status line) show the numbered list of `lines`
// lines from line `top` on (blank rows past its end) and the status number `status`. Rows above
// `fromRow` are not looked at (a marker may stand there).
[[nodiscard]] bool pageShows(const TerminalEmulator& screen, int top, int lines, long status,
                             const std::string& exeName = "ALLFILES.EXE", int fromRow = 2);

// Waits for the page (as pageShows) and fails with a dump when it does not come.
[[nodiscard]] testing::AssertionResult waitForPage(PtySession& s, int top, int lines, long status,
                                                   const std::string& exeName = "ALLFILES.EXE");

// Waits until the terminal is given back: cursor shown, default pen, no mouse
// reporting, the main screen, keypad mode off and line wrap on, and the line
// settings the program found.
[[nodiscard]] testing::AssertionResult waitForRestoredTerminal(PtySession& s);

// Waits for the introduction and acknowledges it with `key`.
[[nodiscard]] testing::AssertionResult passIntroduction(PtySession& s,
                                                        const std::string& key = " ");

// The suite's shared list: ALLFILES.EXE of 100 numbered lines from "The Test BBS",
// built once with mklist, with an .INF that holds no record (so no overview shows).
class ListerStory : public testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  static constexpr int kLines = 100;
  [[nodiscard]] static const ScratchDir& listDir() { return *shared_; }
  // A run on the shared list in its directory.
  [[nodiscard]] static std::unique_ptr<PtySession> startLister(
      const std::vector<std::string>& extraArgs = {}, int rows = 25, int cols = 80,
      const std::string& colorTerm = "truecolor");

 private:
  static ScratchDir* shared_;
};

}  // namespace e2e
