// What the tagging and request stories share: a scratch directory with a list
// executable of numbered file lines (FILE0001.ZIP, ...), an empty .INF and the
// caller's VIVOVERA.CFG; picking names in the pick list the way a user does
// (Down to the name, Space to mark it, Enter); and the exit with Y.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/lister_story.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/scratch_dir.h"

namespace e2e {

// VIVOVERA.CFG for the caller 2:280/1 and the BBS 2:281/527 of ALLFILES.EXE
// with `flavour`: an outbound directory, a netmail directory, or both (an
// empty one is left at its free text only).
[[nodiscard]] std::string vivoveraCfg(const std::string& outbound, const std::string& netmail,
                                      const std::string& flavour = "C");

class RequestStory {
 public:
  // ALLFILES.EXE of `lines` numbered file lines in `dir`, an empty ALLFILES.INF,
  // and VIVOVERA.CFG when `cfg` is not empty.
  explicit RequestStory(int lines = 40, const std::string& cfg = "");

  // The lister on ALLFILES.EXE, started in the directory, past its
  // introduction, its first page shown.
  [[nodiscard]] std::unique_ptr<PtySession> start();

  ScratchDir dir;
  int lines;
};

// Presses `key` (t, r, T or R), waits for the pick list of the first page's
// names, marks the names at the 0-based `items` (ascending, within the first
// ten), ends it with Enter and waits for the page to be back (its status line
// naming `exeName`).
[[nodiscard]] testing::AssertionResult pickNames(PtySession& s, const std::string& key,
                                                 const std::vector<int>& items, int lines,
                                                 const std::string& exeName = "ALLFILES.EXE");

// Esc, then y at the exit question.
[[nodiscard]] testing::AssertionResult answerExitWithYes(PtySession& s);

}  // namespace e2e
