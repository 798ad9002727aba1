// The lister: the screen's controller over the opened list (its names,
// header and source come with it), with its key loop and the state the key
// loop shares with the features it dispatches to: the page over the list
// (lister/page.h), the colours, the configuration, the area overview, the
// search text and the tag list. One Lister lives from the start of the lister
// to the end of the run; two can live side by side (tests), nothing is global.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/list_colours.h"
#include "config/lister_config.h"
#include "console/console.h"
#include "console/key.h"
#include "list/opened_list.h"
#include "list/overview_store.h"
#include "list/row_pattern.h"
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

// The exit question: the growing box in the middle of the list rows (P the
// last list row, which a new window size may change), the question in it,
// and one key, which it returns. A new window size meanwhile has `layOut`
// draw the screen under it again.
[[nodiscard]] console::Key AskExitQuestion(console::Console& console, const std::function<int()>& P,
                                           const std::function<void()>& layOut);

class Lister {
 public:
  // Sets up the geometry from the console (P = last row index, at most 50;
  // R = P − 1) and a page of R + 1 blank buffers over `opened`, which stays
  // open for as long as the lister lives; its list file is read from its
  // first line. Nothing is read or drawn yet.
  Lister(console::Console& console, list::OpenedList& opened);

  // ---- the state the program reads ----

  [[nodiscard]] const Page& page() const { return page_; }
  // The last list row: screen rows 2 to P are list rows, P + 1 the status line.
  [[nodiscard]] int P() const { return page_.R() + 1; }
  [[nodiscard]] const list::OverviewStore& overview() const { return overview_; }
  [[nodiscard]] const config::ListerConfig& config() const { return config_; }
  // The names the exit hands to the request output.
  [[nodiscard]] const request::TagList& tagList() const { return tagList_; }

  // ---- start-up ----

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
  // run-time error is thrown as a RunTimeError. The names the request output
  // could not write anywhere go to `unsavedNames` before it is acted on, so
  // that they follow a run-time error's report too.
  [[nodiscard]] int RunLister(std::vector<std::string>& unsavedNames);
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

  // ---- a list opened from the shelf (shelf_visit.cpp) ----

  // The names this list's earlier visits tagged, taken up before the start.
  void takeTagList(request::TagList names) { tagList_ = std::move(names); }
  // The lister as the shelf runs it: started as RunLister starts it, then,
  // when `hitLine` is not 0, that line (numbered from the list's first) on
  // the first list row with `searchText` marked on it as a search hit marks
  // it (and kept for L); the key loop until the exit question is answered
  // with Y, and then nothing written: the memory given back, the tag list
  // left for the shelf.
  void RunShelfVisit(std::int64_t hitLine, const std::string& searchText);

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
  // A move up at the top (Up, PgUp, Home) while the end view hides the top
  // line: the page is shown again in its own view, the top line on the first
  // list row. False when the page is not at the top in the end view.
  bool showTopAgain();
  // The exit question; true when answered with Y.
  bool ExitQuestion();
  void ShowHelp();
  void ShowInfo();
  void SearchItem();
  void SearchAgain();
  void ShowOverview();

  // Copies the screen into screen slot 2, draws a window with `draw`, waits
  // for the key that closes it (it is used up), then puts back the screen it
  // covered, when the copy could be made, and leaves the cursor hidden; the
  // copy goes with the window. Without a copy the window stays until the next
  // page draw.
  void showWindow(const std::function<void()>& draw);
  // The scan for the search text from the page's search start on: a hit
  // brings the line found to the first list row with the text marked, a miss
  // shows the bar and leaves the page as it was.
  void scanForSearchText();
  // The hit's page: the line read last (N − 1) on the first list row, the
  // text of `pattern` marked on it, then the end-of-list rule.
  void showHit(const list::RowPattern& pattern);
  // The cursor at the start of the row below the status line, where console
  // lines written after the lister come.
  void cursorBelowStatusLine();
  // The line-offset table and the overview given back.
  void releaseMemory();

  console::Console& console_;
  // What is viewed: its names, source and header.
  const list::OpenedList& opened_;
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

  int lastStatusWidth_ = 5;  // width of the status number last written
  // Whether a page has been drawn yet: the overview offered at the start
  // stands over blank list rows.
  bool pageDrawn_ = false;
};

}  // namespace lister
