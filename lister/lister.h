// The lister's program-wide state and its operations: the list header and the
// open list file, the page (R + 1 rows over the list), the next-line number N,
// the line-offset table, the colours, the configuration, the area overview, the
// search text, the tag list and the screen slots. One Lister lives from start-up
// to the end of the run; two can live side by side (tests), nothing is global.
//
// The page invariant, which every page operation restores before it returns to
// the key loop: with top the number of the line in buffer 1, buffers 1 to R + 1
// hold lines top to top + R (blank where the list has ended) and N = top + R + 1.
// The exception is a page that starts at line 1 and ends before its R + 1
// buffers are filled: N is then one more than its last line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/list_colours.h"
#include "config/lister_config.h"
#include "console/console.h"
#include "console/key.h"
#include "console/screen_slots.h"
#include "lister/line_offset_table.h"
#include "lister/list_file.h"
#include "lister/list_header.h"
#include "lister/list_source.h"
#include "lister/overview_store.h"
#include "lister/run_time_error.h"
#include "request/tag_list.h"

namespace lister {

// The status line's fixed texts (columns 1 to 9, 22 to 74) and its colours.
inline constexpr int kBarForeground = 15;
inline constexpr int kBarBackground = 1;
// The exit question and the windows: white on red.
inline constexpr int kAlertForeground = 15;
inline constexpr int kAlertBackground = 4;
inline constexpr const char* kVersionBanner = "Quobrix Lister v1.21";
// What a read past the end of the list file means once its header was read.
inline constexpr const char* kListFileShrunk = "the list file got shorter while it was read";

class Lister {
 public:
  // Sets up the geometry from the console (P = last row index, at most 50;
  // R = P − 1) and R + 1 blank page buffers. Nothing is read or drawn yet.
  Lister(console::Console& console, std::string exePath);

  // ---- program-wide state ----
  console::Console& console;
  const std::string exePath;   // "the program's own full path"
  std::string programNameExt;  // last path component, at most 79 characters
  std::string programName;     // without extension, at most 8 characters

  ListHeader header;
  // What is viewed: a list executable unless start-up found otherwise.
  ListSource source;
  ListFile list;
  // The list file's read buffer; tests and fuzzing take small ones to put
  // buffer edges everywhere in a short list.
  std::size_t listBufferSize = ListFile::kBufferSize;
  std::int64_t firstLineOffset = 0;

  int P = 0;  // last list row (screen rows 2 to P are list rows)
  int R = 0;  // number of list rows, P − 1

  // Page buffers 1 to R + 1, each exactly 80 characters; use buffer(k).
  std::vector<std::string> buffers;
  std::int64_t N = 1;          // number of the line that is read next
  LineOffsetTable offsets;     // entry k = start of line k
  std::uint8_t scrollKey = 0;  // scan code of the last one-line/one-page step

  config::ListColours colours;
  config::ListerConfig config;

  std::vector<OverviewEntry> overview;     // every record of the .INF file
  std::vector<std::string> overviewTexts;  // one per record
  bool overviewPresent = false;
  std::string infName;  // the .INF name looked for

  std::string searchText;    // the last search text
  request::TagList tagList;  // picked file names
  console::ScreenSlots slots;

  // ---- the embedded list ----

  // Opens the list file, reads the DOS header and the list header, records the
  // first-line offset and leaves the read position there. Run-time error on
  // any failure (2/3/5 open, 100 header cut short).
  void OpenEmbeddedList();
  // Reads the line starting at p into `row` (exactly 80 characters), positions
  // the list file at the following line and returns that position. An offset
  // outside the file reads nothing: a blank row, the position stays at p.
  std::int64_t readListLine(std::int64_t p, std::string& row);
  // Reads line N at the read position into buffer b; then N := N + 1 and table
  // entry N := the new read position.
  void readNextLine(int b);

  // ---- the page ----

  [[nodiscard]] std::string& buffer(int k) { return buffers[static_cast<std::size_t>(k - 1)]; }
  [[nodiscard]] const std::string& buffer(int k) const {
    return buffers[static_cast<std::size_t>(k - 1)];
  }
  // All page buffers become 80 blanks.
  void blankPage();
  // Page fill from line t: N := t, the list file at table entry t, then lines
  // into buffers 1, 2, ... while fewer than R + 1 are filled and the list has
  // not ended; buffers that get no line are blank. Returns the lines read.
  int pageFill(std::int64_t t);
  // The end of the list: the read position at the end of the file.
  [[nodiscard]] bool atEnd() const { return list.atEnd(); }
  // The page is at the top: its top line is line 1 (N ≤ R + 2).
  [[nodiscard]] bool atTop() const { return N <= R + 2; }
  // After a page fill that reached the end, t being the line in buffer 1: the
  // entries of the R + 1 line numbers after N := the end-of-file offset, then
  // N := t + R + 1.
  void endOfListRule(std::int64_t t);
  // The entries of the R + 1 line numbers after N := the end-of-file offset.
  void markLinesPastEnd();
  // Buffers 1 to R on list rows 2 to R + 1 in the list colours, then the
  // status number.
  void PageDraw();
  // Writes the status number N − 2.
  void StatusNumber();
  // Writes `value` as the status number: right-aligned in 5 columns from
  // column 75 of the status line; a wider number is shown whole, growing left.
  void writeStatusValue(std::int64_t value);
  // Buffers 2 to R + 1 on the list rows (the look-ahead line on the last list
  // row) and the status number N − 1. Changes no state.
  void EndView();
  // The title bar (row 1) and the status line (row P + 1).
  void TitleBar();
  void StatusLine();
  // Takes the console's screen size, after a resize event, with the start's
  // rules (P = last row index, at most 50; R = P − 1): the line on the first
  // list row stays there, the page is filled again for the new R (with the
  // end-of-list rule where the fill reached the end, so that the page
  // invariant holds for the new R), and the screen is cleared and drawn
  // again: title bar, status line, and the page once one has been drawn.
  void LayOut();
  // The error beep: the bell, once.
  void ErrorBeep();

  // ---- the area overview (.INF) ----

  // Builds infName (program name + ".INF"); when that file exists, sets
  // overviewPresent and loads every whole record with its overview text.
  // Run-time error when reading fails after the file was found.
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
  // Handles one key of the key loop (a resize event lays the screen out
  // again); false when the user confirmed the exit.
  bool HandleKey(const console::Key& key);

  void LineUp(std::uint8_t keyScan);
  void LineDown(std::uint8_t keyScan);
  void PageDown(std::uint8_t keyScan);
  void PageUp(std::uint8_t keyScan);
  void GoHome();
  void GoEnd();
  void SmoothScroll();
  // The exit question; true when answered with Y.
  bool ExitQuestion();
  // The page lines shown on the list rows (rows 2 to R + 1), as read from the
  // list: buffers 1 to R, or 2 to R + 1 while the end view shows.
  [[nodiscard]] std::vector<std::string> shownRows() const;

  // ---- features provided in their own files ----
  void ShowHelp();
  void ShowInfo();
  void SearchItem();
  void SearchAgain();
  void ShowOverview();

 private:
  // Buffers 2 to R + 1 on the list rows, with `status` as the status number.
  void showMovedUp(std::int64_t status);
  // P and R from the console's screen, R + 1 blank page buffers.
  void takeScreenSize();
  // LayOut for a tag pick list open at a resize: gives the last list row.
  int layOutForPickList();
  // The cursor at the start of the row below the status line, where console
  // lines written after the lister come.
  void cursorBelowStatusLine();
  // The line-offset table and the overview given back.
  void releaseMemory();

  int lastStatusWidth_ = 5;  // width of the status number last written
  // Whether a page has been drawn yet: the overview offered at the start
  // stands over blank list rows.
  bool pageDrawn_ = false;
  // The page buffer on the first list row: 1 after a page draw, 2 while the
  // end view shows the page moved up by one row.
  int firstShownBuffer_ = 1;
};

}  // namespace lister
