// What the two lister targets share: keys taken from input bytes, the lister
// run key by key on the test console with its page checked after every key,
// and the run-time errors a reader may end with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/key.h"
#include "console/test_console.h"
#include "lister/lister.h"
#include "tests/support/reference_line_reader.h"

namespace fuzz {

// The key a script byte stands for: the lister's and the pick list's keys
// (arrows, pages, Home, End, F1, Space, Esc, Enter, Backspace, keypad digits,
// mouse buttons and wheel) for the low values, otherwise the byte typed as a
// character, so that letters reach the key loop and text the search prompt.
[[nodiscard]] console::Key keyFromByte(std::uint8_t b);

// The console rows a byte chooses: 24 (the fewest the lister takes) to 53 (more
// than the 51 it uses).
[[nodiscard]] int rowsFromByte(std::uint8_t b);

// The list file's lines as the line reader must take them, numbered from a
// line start by the tests' reference line reader (apart from the lister):
// only their starts are kept, and a row is read again when asked for.
class ReferenceLines {
 public:
  // By the rule's form for the list's kind (a plain-text list's: `crLfOrLf`).
  explicit ReferenceLines(std::string file,
                          test_support::LineEnds ends = test_support::LineEnds::crLf)
      : file_(std::move(file)), ends_(ends) {}
  // Numbers the lines from `origin` (line 1); nothing from an offset outside
  // the file.
  void numberFrom(std::int64_t origin);
  [[nodiscard]] std::int64_t origin() const { return origin_; }
  [[nodiscard]] std::int64_t count() const { return static_cast<std::int64_t>(starts_.size()); }
  // The start of line k (1 to count()).
  [[nodiscard]] std::int64_t start(std::int64_t k) const;
  // The row of line k, or 80 blanks for a line past the end.
  [[nodiscard]] std::string row(std::int64_t k) const;
  [[nodiscard]] std::int64_t fileSize() const { return static_cast<std::int64_t>(file_.size()); }

 private:
  std::string file_;
  test_support::LineEnds ends_;
  std::int64_t origin_ = -1;
  std::vector<std::int64_t> starts_;
};

// The export file the text export must write, worked out apart from the
// lister: from offset `from` on, a line ends at CR (an LF right after it
// belongs to the line end), and in a plain-text list (`plainText`) also at a
// lone LF; a Ctrl-Z ends the text, the first 255 characters of a line are
// kept, and every line is written with CR LF.
[[nodiscard]] std::string referenceExport(const std::string& file, std::int64_t from,
                                          bool plainText = false);

// Checks what must hold between two keys: R + 1 page buffers of exactly 80
// characters, N at least 1, the page's own check of its invariant, and the
// read position at the start of line N (or both at the end of the list). With
// `lines`, also that the page holds the lines it stands for: with top = N − R
// − 1 (line 1 on a page that ended before its R + 1 buffers), buffer b holds
// line top + b − 1 of the numbering that table entry 1 starts, blank past the
// end, and table entry N is the start of line N (the end of the file past the
// end). Not for an area that starts before the list text: line starts below
// the first line's are taken as the first line's, so such a numbering mixes
// two.
void checkPage(const lister::Lister& lister, ReferenceLines* lines = nullptr);

// Whether a run-time error is one a reader may end with: a failed open (2, 3,
// 5), a read past the end (100), a failed write (101) or no memory (203).
[[nodiscard]] bool isDesignedRunTimeError(const lister::RunTimeError& e);

// The list file's read buffer a value chooses: 0 the program's own, else one
// of a few small sizes (from the 82 bytes of one line read on, below and at
// and above multiples of 64), so that short lists have buffer edges
// everywhere: in lines, in CR LF pairs, in search texts, and at every page.
[[nodiscard]] std::size_t listBufferFrom(std::uint8_t v);

// Scripts the keys the bytes stand for, each arriving after `polls` looks.
void scriptKeys(console::TestConsole& console, const std::string& keys, int polls);

// How long each scripted key takes to arrive: the number of looks at the
// keyboard (by End, the search and smooth scrolling, which stop at a waiting
// key) that find nothing before it is there. A byte chooses 0 to 4096.
[[nodiscard]] int pollsFromByte(std::uint8_t b);

// The search text that the keys a search prompt read give, worked out apart
// from the lister's line input: printable bytes are added (at most 126),
// Backspace takes the last one back, Esc all of them, Enter ends the text;
// other keys (arrows, function keys, the mouse) add nothing.
[[nodiscard]] std::string typedSearchText(const std::vector<console::Key>& typed);

// Starts the lister (the overview must have been loaded) and hands it the
// console's scripted keys one by one, checking the page after each, until the
// script or the lister ends; `keys` are the bytes the script was made of
// (keyFromByte), every key of the console's script. A feature that waits for
// a key the script does not hold ends the run too. With `lines` the page is
// checked against them, and so are the table entries of every line passed,
// End (it stops at the end of the list or where a key came) and a search (it
// must find the first line from the second list row on that holds the text
// typed at its prompt, or for L the text typed last, letters in either case,
// and mark the text there, unless a key arrived first). `polls` says when a
// key arrives; End and the search look at the keyboard before each of their
// first lines, then once per batch of lines.
void runKeyLoop(lister::Lister& lister, console::TestConsole& console, const std::string& keys,
                ReferenceLines* lines = nullptr, int polls = 0);

}  // namespace fuzz
