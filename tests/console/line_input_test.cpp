// Line input with echo: typing, Backspace, Esc, Enter, the length limit, keys
// that are ignored, and the echo running on at the screen's edges.
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <string>

#include "console/test_console.h"

namespace console {
namespace {

Key enter() { return Key{scan::enter, 13}; }
Key esc() { return Key{scan::esc, 27}; }
Key backspace() { return Key{scan::backspace, 8}; }
Key arrowUp() { return Key{scan::up, 0}; }
Key f1() { return Key{scan::f1, 0}; }

// A console set up like the search prompt: white on green, cursor at 22,2.
struct Prompt : ::testing::Test {
  TestConsole con;
  void SetUp() override {
    con.setTextAttr(0x2F);
    con.cursor() = Cursor{22, 2, true};
  }
  std::string row2(int from, int n) const {
    return con.screen().rowText(2).substr(static_cast<std::size_t>(from - 1),
                                          static_cast<std::size_t>(n));
  }
};

TEST_F(Prompt, EchoesTypedTextAndReturnsItOnEnter) {
  con.pushText("Zip 1.5");
  con.pushKey(enter());
  EXPECT_EQ(readLine(con, 126), "Zip 1.5");
  EXPECT_EQ(row2(22, 8), "Zip 1.5 ");
  EXPECT_EQ(con.screen().at(22, 2), (Cell{'Z', 0x2F, false}));
  EXPECT_EQ(con.cursor().col, 29);
  EXPECT_EQ(con.cursor().row, 2);
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(Prompt, BackspaceRemovesTheLastAndErasesIt) {
  con.pushText("abc");
  con.pushKeys({backspace(), backspace()});
  con.pushText("x");
  con.pushKeys({Key{0, 8}, Key{0, 8}, Key{0, 8}});  // more than there is: harmless
  con.pushText("yz");
  con.pushKey(enter());
  EXPECT_EQ(readLine(con, 126), "yz");
  EXPECT_EQ(row2(22, 4), "yz  ");
  EXPECT_EQ(con.screen().at(24, 2), (Cell{' ', 0x2F, false}));
  EXPECT_EQ(con.cursor().col, 24);
}

TEST_F(Prompt, EscClearsTheWholeEntry) {
  con.pushText("search me");
  con.pushKey(esc());
  con.pushText("ok");
  con.pushKey(enter());
  EXPECT_EQ(readLine(con, 126), "ok");
  EXPECT_EQ(row2(22, 10), "ok        ");
  EXPECT_EQ(con.cursor().col, 24);
}

TEST_F(Prompt, EmptyEntryAndIgnoredKeys) {
  con.pushKeys({arrowUp(), f1(), Key{0, 9}, Key{0, 127}, Key{0, 1},
                Key{0, 0, Mouse::leftButton, 22, 2}, enter()});
  EXPECT_EQ(readLine(con, 126), "");
  EXPECT_EQ(row2(22, 5), "     ");
  EXPECT_EQ(con.screen().at(22, 2).attr, 0x07);  // nothing echoed at all
}

TEST_F(Prompt, HighBytesAreTyped) {
  con.pushKeys({Key{0, 0x84}, Key{0, 0xFF}, Key{0, 32}, enter()});
  EXPECT_EQ(readLine(con, 126), std::string("\x84\xff ", 3));
}

TEST_F(Prompt, KeypadDigitCountsAsItsCharacter) {
  con.pushKeys({Key{scan::up, '8'}, enter()});
  EXPECT_EQ(readLine(con, 126), "8");
}

TEST_F(Prompt, LengthLimitIgnoresMoreAndRings) {
  con.pushText("abcdef");
  con.pushKey(backspace());
  con.pushText("Z");
  con.pushKey(enter());
  EXPECT_EQ(readLine(con, 4), "abcZ");
  EXPECT_EQ(row2(22, 5), "abcZ ");
  EXPECT_EQ(con.bells(), 2);
}

TEST_F(Prompt, ZeroLimitTakesNothing) {
  con.pushText("ab");
  con.pushKey(enter());
  EXPECT_EQ(readLine(con, 0), "");
  EXPECT_EQ(row2(22, 2), "  ");
}

TEST_F(Prompt, CursorShownWhileTypingThenAsBefore) {
  con.cursor().visible = false;
  bool seenVisible = false;
  con.pushText("a");
  con.onScriptEnd = [&](TestConsole& c) {
    seenVisible = c.cursor().visible;
    c.pushKey(enter());
  };
  EXPECT_EQ(readLine(con, 10), "a");
  EXPECT_TRUE(seenVisible);
  EXPECT_FALSE(con.cursor().visible);
}

TEST(LineInput, EchoRunsOnIntoTheNextRow) {
  TestConsole con;
  con.setTextAttr(0x2F);
  con.cursor() = Cursor{78, 2, true};
  con.pushText("abcde");
  con.pushKeys({backspace(), backspace(), backspace()});
  con.pushKey(enter());
  EXPECT_EQ(readLine(con, 126), "ab");
  EXPECT_EQ(con.screen().rowText(2).substr(77), "ab ");
  EXPECT_EQ(con.screen().at(1, 3).ch, ' ');
  EXPECT_EQ(con.screen().at(1, 3).attr, 0x2F);  // was written, then erased
  EXPECT_EQ(con.cursor(), (Cursor{80, 2, true}));
}

TEST(LineInput, EchoAtTheBottomScrollsAndErasesStillWork) {
  TestConsole con;
  con.screen().put(1, 1, Cell{'T', 0x07, false});
  con.screen().put(1, 25, Cell{'>', 0x07, false});
  con.cursor() = Cursor{79, 25, true};
  con.pushText("xyz");
  con.pushKeys({backspace(), backspace()});
  con.pushKey(enter());
  EXPECT_EQ(readLine(con, 126), "x");
  // Typing into the last cell scrolled the screen up one row.
  EXPECT_EQ(con.screen().at(1, 24).ch, '>');
  EXPECT_EQ(con.screen().rowText(24).substr(78), "x ");
  EXPECT_EQ(con.screen().at(1, 25).ch, ' ');
  EXPECT_EQ(con.cursor(), (Cursor{80, 24, true}));
  EXPECT_NE(con.screen().at(1, 1).ch, 'T');
}

namespace console {
namespace {

// Tiny screens: the echo scrolls on every row, erases reach cells that have
// scrolled away, and nothing is written out of bounds (run under the sanitizers).
TEST(LineInput, TinyScreensStayInBounds) {
  struct Case {
    int rows, cols;
  };
  for (const Case c : {Case{1, 1}, Case{2, 3}, Case{1, 80}, Case{3, 1}}) {
    TestConsole con(c.rows, c.cols);
    con.cursor() = Cursor{c.cols, c.rows, true};
    con.pushText("abcdefgh");
    con.pushKey(Key{scan::backspace, 8});
    con.pushKey(Key{scan::esc, 27});
    con.pushText("xy");
    con.pushKey(Key{scan::enter, 13});
    EXPECT_EQ(readLine(con, 100), "xy");
    EXPECT_TRUE(con.screen().contains(con.cursor().col, con.cursor().row));
  }
}

}  // namespace
}  // namespace console

// A new screen size while typing: the prompt is drawn again by the caller's
// routine, and the text typed so far comes back where the entry now begins.
TEST(LineInput, ANewScreenSizeShowsTheTypedTextAgain) {
  TestConsole con(50);
  con.followWindowSize(80, 24);
  const auto prompt = [&](int row) {
    con.screen().fill(Cell{'.', 0x07, false});
    con.cursor() = Cursor{22, row, false};
  };
  prompt(40);
  con.pushText("zip");
  con.pushResize(80, 25);
  con.pushText("x");
  con.pushKey(enter());
  int redrawn = 0;
  const std::string typed = readLine(con, 126, [&] {
    ++redrawn;
    prompt(2);
  });
  EXPECT_EQ(typed, "zipx");
  EXPECT_EQ(redrawn, 1);
  EXPECT_EQ(con.screen().rowText(2).substr(21, 5), "zipx.");
  EXPECT_EQ(con.cursor().row, 2);
  EXPECT_EQ(con.cursor().col, 26);
  EXPECT_FALSE(con.cursor().visible);  // as the caller had it

  // Without a routine the entry stays where it began, within the new screen.
  TestConsole plain(50);
  plain.followWindowSize(80, 24);
  plain.cursor() = Cursor{70, 40, true};
  plain.pushText("abc");
  plain.pushResize(80, 25);
  plain.pushText("d");
  plain.pushKey(enter());
  EXPECT_EQ(readLine(plain, 126), "abcd");
  EXPECT_EQ(plain.screen().rowText(25).substr(69, 4), "abcd");
}

}  // namespace
}  // namespace console

namespace console {
namespace {

Key typed(char32_t codePoint, std::uint8_t cp437Byte = 0) {
  Key key{0, cp437Byte};
  key.codePoint = codePoint;
  return key;
}

// Text to find in the list: typed characters become bytes of the list's code
// page, one it lacks beeps, and the echo is marked as the list's text.
TEST_F(Prompt, ListTextIsTakenInTheListsCodePage) {
  struct Row {
    const char* what;
    int codePage;
    bool listText;
    std::vector<Key> keys;
    std::string entry;
    int bells;
  };
  const Row rows[] = {
      {"Cyrillic in 866",
       866,
       true,
       {typed(U'ф'), typed(U'Ж'), Key{30, 'a'}},
       "\xe4\x86"
       "a",
       0},
      {"a character 866 lacks beeps", 866, true, {typed(U'é', 130), typed(U'я')}, "\xef", 1},
      {"in 437 as the key decoder gave it", 437, true, {typed(U'é', 130), typed(U'я')}, "\x82", 1},
      {"not list text: the 437 byte, no beep",
       866,
       false,
       {typed(U'é', 130), typed(U'я')},
       "\x82",
       0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TestConsole c;
    c.setTextAttr(0x2F);
    c.cursor() = Cursor{22, 2, true};
    c.setListCodePage(*text::CodePage::load(r.codePage));
    for (const Key& k : r.keys) c.pushKey(k);
    c.pushKey(enter());
    EXPECT_EQ(readLine(c, 126, {}, r.listText), r.entry);
    EXPECT_EQ(c.bells(), r.bells);
    EXPECT_EQ(c.screen().at(22, 2).listText, r.listText);
    EXPECT_EQ(c.screen().at(22, 2).ch, static_cast<std::uint8_t>(r.entry[0]));
  }
}

}  // namespace
}  // namespace console
