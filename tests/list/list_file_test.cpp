// The line rule: the bytes at a line start turned into one 80-column row.
#include "list/list_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Cuts at 80 characters, then pads with blanks: "abc" is followed by 77 of them, and 81 characters
// lose the last.
std::string row(const std::string& text) {
  std::string r = text.substr(0, 80);
  r.resize(80, ' ');
  return r;
}

TEST(ReadListLine, TheRowRule) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string row;
    // Bytes used up, line end included, which is where the next row starts reading. It can exceed
    // what the row shows.
    std::size_t taken;
    list::ListKind kind = list::ListKind::listExecutable;
  };
  constexpr list::ListKind kText = list::ListKind::plainText;
  const std::string a80(80, 'a');
  const std::string b81(81, 'b');
  const std::string c200(200, 'c');
  for (const Case& c : {
           // A row takes at most 82 bytes, 80 shown and two more. With 81 characters and CR LF,
           // the 81st character and the CR are used up without being shown, and the LF starts the
           // next row. In plain text, 81 characters and a lone LF fit exactly, so nothing is left
           // over.
           Case{"short line", "abc\r\nnext", row("abc"), 5},
           Case{"80 characters fill the row", a80 + "\r\nx", a80, 82},
           Case{"81 characters: the LF stays for the next row", b81 + "\r\nx", row(b81), 82},
           Case{"a long line: 82 bytes per row", c200, row(c200), 82},
           Case{"CR LF at the start: an empty line", "\r\nabc", row(""), 2},
           Case{"lone LF and lone CR are characters", "a\nb\rc\r\n", row("a\nb\rc"), 7},
           Case{"CR CR LF", "a\r\r\nb", row("a\r"), 4},
           Case{"no final CR LF", "tail", row("tail"), 4},
           Case{"a CR as the last byte", "end\r", row("end\r"), 4},
           Case{"tab and control bytes kept", "\t\x1b[2J\x01", row("\t\x1b[2J\x01"), 6},
           // A plain-text list: a lone LF ends a line as well.
           Case{"text: LF ends a line", "abc\ndef\n", row("abc"), 4, kText},
           Case{"text: CR LF ends a line", "abc\r\ndef", row("abc"), 5, kText},
           Case{"text: an LF at the start, an empty line", "\nabc", row(""), 1, kText},
           Case{"text: a lone CR is a character", "a\rb\n", row("a\rb"), 4, kText},
           Case{"text: CR CR LF", "a\r\r\nb", row("a\r"), 4, kText},
           Case{"text: 80 characters and LF", a80 + "\nx", a80, 81, kText},
           Case{"text: 81 characters and LF, the 82nd byte", b81 + "\nx", row(b81), 82, kText},
           Case{"text: 81 characters and CR LF, the LF left over", b81 + "\r\nx", row(b81), 82,
                kText},
           Case{"text: a long line, 82 bytes per row", c200 + "\n", row(c200), 82, kText},
           Case{"text: no final line end", "tail", row("tail"), 4, kText},
       }) {
    // New for each case, so that a row left from the case before can't pass for this one.
    std::string out;
    // The size goes along because the end of the bytes also ends a line: "tail" takes 4.
    const std::size_t taken = list::takeListLine(
        reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), out, c.kind);
    EXPECT_EQ(out, c.row) << c.name;
    EXPECT_EQ(taken, c.taken) << c.name;
  }
}

}  // namespace
