// The lister: its key loop and the program-wide state the key loop shares
// with the features it dispatches to: the list header, the page over the list
// (lister/page.h), the colours, the configuration, the area overview, the
// search text, the tag list and the screen slots. One Lister lives from
// start-up to the end of the run; two can live side by side (tests), nothing
// is global.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "config/list_colours.h"
#include "config/lister_config.h"
#include "console/console.h"
#include "console/key.h"
#include "console/screen_slots.h"
#include "list/list_header.h"
#include "list/overview_store.h"
#include "lister/open_list_source.h"
#include "lister/page.h"
#include "lister/run_time_error.h"
#include "request/tag_list.h"

namespace lister {

// The status line's fixed texts (columns 1 to 9, 22 to 74) and its colours.
inline constexpr int kBarForeground = 15;
inline constexpr int kBarBackground = 1;
// The exit question, the windows and the full tag list's bar: white on red.
inline constexpr int kAlertForeground = 15;
inline constexpr int kAlertBackground = 4;
inline constexpr const char* kVersionBanner = "Quobrix Lister v1.21";

class Lister {
 public:
  // Sets up the geometry from the console (P = last row index, at most 50;
  // R = P − 1) and a page of R + 1 blank buffers over `exePath`, whose list
  // file is read through a buffer of `listBufferSize` bytes (tests and fuzzing
  // take small ones to put buffer edges everywhere in a short list). Nothing
  // is read or drawn yet.
  Lister(console::Console& console, std::string exePath,
         std::size_t listBufferSize = list::ListFile::kBufferSize);

  // ---- the program-wide state ----

  [[nodiscard]] console::Console& console() { return console_; }
  [[nodiscard]] const console::Console& console() const { return console_; }
  // The program's own full path.
  [[nodiscard]] const std::string& exePath() const { return exePath_; }
  // The last path component, at most 79 characters.
  [[nodiscard]] const std::string& programNameExt() const { return programNameExt_; }
  // Without the extension, at most 8 characters.
  [[nodiscard]] const std::string& programName() const { return programName_; }
  [[nodiscard]] const list::ListHeader& header() const { return header_; }
  // What is viewed: a list executable unless start-up found otherwise.
  [[nodiscard]] const list::ListSource& source() const { return source_; }
  // Takes what start-up found the named file to hold, before the list is opened.
  void setSource(list::ListSource source) { source_ = std::move(source); }
  [[nodiscard]] const Page& page() const { return page_; }
  // The last list row: screen rows 2 to P are list rows, P + 1 the status line.
  [[nodiscard]] int P() const { return page_.R() + 1; }
  [[nodiscard]] const list::OverviewStore& overview() const { return overview_; }
  // The scan code of the last one-line or one-page step.
  [[nodiscard]] std::uint8_t scrollKey() const { return scrollKey_; }
  [[nodiscard]] config::ListerConfig& config() { return config_; }
  [[nodiscard]] const config::ListerConfig& config() const { return config_; }
  [[nodiscard]] request::TagList& tagList() { return tagList_; }
  [[nodiscard]] const request::TagList& tagList() const { return tagList_; }
  // The last search text; L searches for it again.
  [[nodiscard]] const std::string& searchText() const { return searchText_; }
  void setSearchText(std::string text) { searchText_ = std::move(text); }
  // Names the exit could not write anywhere, for standard error.
  [[nodiscard]] const std::vector<std::string>& unsavedNames() const { return unsavedNames_; }
  [[nodiscard]] const console::ScreenSlots& slots() const { return slots_; }

  // ---- start-up ----

  // Opens the list file (the source's copy for a list from an archive), reads
  // the DOS header and the list header, records the first-line offset and
  // leaves the read position there; a plain-text list has no header, its
  // first line starts at offset 0. Run-time error on any failure (2/3/5 open,
  // 100 header cut short).
  void openEmbeddedList();
  // The line reader (Page::readListLine), for reading the list before the
  // lister starts.
  std::int64_t readListLine(std::int64_t p, std::string& row) { return page_.readListLine(p, row); }
  // Looks for the .INF file (program name + ".INF") in the current directory,
  // then beside the list, and, when it exists, loads every whole record with
  // its overview text (OverviewStore::load). Run-time error when the file is
  // there but cannot be opened (no permission, a directory, no descriptor
  // left), or reading it fails. A list from an archive that holds its area
  // file reads the copy of it instead.
  void LoadOverview();

  // ---- the lister proper ----

  // Starts the lister (table, colours, configuration, first page, title and
  // status line, the overview once, page draw) and runs the key loop until the
  // exit question is answered with Y. Returns the exit code after the lister's
  // shutdown (requests written, memory given back, screen cleared, normal
  // cursor): 0, or that of a request route that stopped with a console line,
  // which is then left on the screen below the status line. A request route's
  // run-time error is thrown as a RunTimeError.
  [[nodiscard]] int RunLister();
  void StartLister();
  // Handles one key of the key loop by its row in the key table
  // (lister/key_table.h; a resize event lays the screen out again); false
  // when the user confirmed the exit.
  bool HandleKey(const console::Key& key);
  // The error beep: the bell, once.
  void ErrorBeep();
  // Writes `value` as the status number: right-aligned in 5 columns from
  // column 75 of the status line; a wider number is shown whole, growing left.
  void writeStatusValue(std::int64_t value);

 private:
  // The key table's rows call the key loop's operations.
  friend struct KeyTableRows;

  // ---- the screen layout (screen_layout.cpp) ----

  // The title bar (row 1) and the status line (row P + 1).
  void TitleBar();
  void StatusLine();
  // The list rows as the page says they show, in the list colours, then the
  // status number. The page draw sets the page's view to its buffers 1 to R.
  void PageDraw();
  // Writes the status number N − 2.
  void StatusNumber();
  // The end view: buffers 2 to R + 1 on the list rows (the look-ahead line on
  // the last list row) and the status number N − 1. Changes only the view.
  void EndView();
  // Buffers 2 to R + 1 on the list rows, with `status` as the status number.
  void showMovedUp(std::int64_t status);
  void drawListRows();
  // Takes the console's screen size, after a resize event, with the start's
  // rules (P = last row index, at most 50; R = P − 1): the line on the first
  // list row stays there, the page is filled again for the new R (with the
  // end-of-list rule where the fill reached the end, so that the page
  // invariant holds for the new R), and the screen is cleared and drawn
  // again: title bar, status line, and the page once one has been drawn.
  void LayOut();
  // R from the console's screen, R + 1 blank page buffers.
  void takeScreenSize();
  // LayOut for a tag pick list open at a resize: gives the last list row.
  int layOutForPickList();

  // ---- the key loop's operations ----

  void LineUp(std::uint8_t keyScan);
  void LineDown(std::uint8_t keyScan);
  void PageDown(std::uint8_t keyScan);
  void PageUp(std::uint8_t keyScan);
  void GoHome();
  void GoEnd();
  void SmoothScroll();
  // The exit question; true when answered with Y.
  bool ExitQuestion();
  void ShowHelp();
  void ShowInfo();
  void SearchItem();
  void SearchAgain();
  void ShowOverview();

  // Copies the screen into slot 2, draws a window with `draw`, waits for the
  // key that closes it (it is used up), then puts back the screen it covered,
  // when the copy could be made, and leaves the cursor hidden. Without a copy
  // the window stays until the next page draw.
  void showWindow(const std::function<void()>& draw);
  // The scan for the search text from the page's search start on: a hit
  // brings the line found to the first list row with the text marked, a miss
  // shows the bar and leaves the page as it was.
  void scanForSearchText();
  // The cursor at the start of the row below the status line, where console
  // lines written after the lister come.
  void cursorBelowStatusLine();
  // The line-offset table and the overview given back.
  void releaseMemory();

  console::Console& console_;
  const std::string exePath_;
  const std::string programNameExt_;
  const std::string programName_;
  list::ListHeader header_;
  list::ListSource source_;
  Page page_;
  std::uint8_t scrollKey_ = 0;
  config::ListColours colours_;
  std::string colourFile_;  // where the colours were read from, else the bare name
  config::ListerConfig config_;
  list::OverviewStore overview_;
  std::string searchText_;
  request::TagList tagList_;
  // Whether R has told the user yet that VIVOVERA.CFG addresses no request.
  bool bbsLineTold_ = false;
  std::vector<std::string> unsavedNames_;
  console::ScreenSlots slots_;

  int lastStatusWidth_ = 5;  // width of the status number last written
  // Whether a page has been drawn yet: the overview offered at the start
  // stands over blank list rows.
  bool pageDrawn_ = false;
};

}  // namespace lister
