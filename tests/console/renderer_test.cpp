// Tests of the renderer: exact bytes for small changes, glyphs instead of
// control bytes, the colour mapping, and a model terminal that replays the
// output of random changes and must end up showing the screen.
#include "console/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/code_page.h"
#include "text/cp437.h"

namespace console {
namespace {

const std::string kClear = "\x1b[0m\x1b[H\x1b[2J";

// A renderer that has already painted a blank 10 x 3 screen.
struct Painted {
  Screen screen{10, 3};
  Cursor cursor{1, 1, false};
  Renderer renderer{false};
  Painted() { (void)renderer.render(screen, cursor); }
  std::string render() { return renderer.render(screen, cursor); }
};

TEST(Renderer, FirstRenderClearsAndPaintsEveryCell) {
  Screen screen(3, 2);
  screen.fill(Cell{' ', 0x07, true});
  screen.put(2, 1, Cell{'A', 0x1E, false});
  Renderer r(false);
  // Plain blanks are what the clear leaves; only the coloured cell is sent
  // (the blank before it rewritten: shorter than a move).
  EXPECT_EQ(r.render(screen, Cursor{1, 1, false}), kClear + "\x1b[?25l \x1b[0;93;44mA\x1b[1H");
  EXPECT_EQ(r.render(screen, Cursor{1, 1, false}), "");
}

TEST(Renderer, ChangedCellEmitsOnlyItself) {
  Painted p;
  p.screen.put(5, 2, Cell{'X', 0x1E, false});
  EXPECT_EQ(p.render(), "\x1b[2;5H\x1b[0;93;44mX\x1b[1H");
  p.screen.put(6, 2, Cell{'Y', 0x1E, false});  // same colours: no SGR again
  EXPECT_EQ(p.render(), "\x1b[2;6HY\x1b[1H");
}

TEST(Renderer, NearbyChangesRewriteTheGapFarOnesMove) {
  Painted p;
  p.screen.put(1, 1, Cell{'a', 0x07, false});
  p.screen.put(4, 1, Cell{'b', 0x07, false});  // two unchanged blanks between
  p.screen.put(9, 1, Cell{'c', 0x07, false});  // four between: a forward move
  EXPECT_EQ(p.render(), "a  b\x1b[4Cc\x1b[1H");
}

TEST(Renderer, LastColumnIsNeverFollowedByAWrap) {
  Painted p;
  p.screen.put(10, 1, Cell{'R', 0x07, false});
  p.screen.put(1, 2, Cell{'L', 0x07, false});
  p.screen.put(10, 3, Cell{'Z', 0x07, false});  // the bottom-right cell
  EXPECT_EQ(p.render(), "\x1b[9CR\x1b[2HL\x1b[3;10HZ\x1b[1H");
}

TEST(Renderer, CursorIsPlacedAndShownAfterTheCells) {
  Painted p;
  p.cursor = Cursor{4, 3, true};
  EXPECT_EQ(p.render(), "\x1b[3;4H\x1b[?25h");
  p.screen.put(1, 1, Cell{'q', 0x07, false});
  // hidden while cells are drawn, so it does not run across the screen
  EXPECT_EQ(p.render(), "\x1b[?25l\x1b[1Hq\x1b[3;4H\x1b[?25h");
  p.cursor = Cursor{99, -5, false};  // clamped into the screen
  EXPECT_EQ(p.render(), "\x1b[1;10H\x1b[?25l");
}

TEST(Renderer, InvalidateAndResizeRepaintEverything) {
  Painted p;
  p.screen.put(2, 2, Cell{'x', 0x07, false});
  (void)p.render();
  p.renderer.invalidate();
  const std::string again = p.render();
  EXPECT_EQ(again.rfind(kClear, 0), 0u);
  EXPECT_NE(again.find('x'), std::string::npos);
  EXPECT_NE(again.find("\x1b[?25l"), std::string::npos);  // cursor state sent again

  Screen bigger(12, 4);
  EXPECT_EQ(p.renderer.render(bigger, p.cursor).rfind(kClear, 0), 0u);
}

TEST(Renderer, ClearedScreenIsOneErase) {
  Painted p;  // painted grey on black, not plain
  p.screen.put(3, 2, Cell{'t', 0x1E, false});
  p.cursor = Cursor{3, 2, false};
  (void)p.render();
  p.screen.fill(Cell{' ', 0x07, true});
  EXPECT_EQ(p.render(), "\x1b[0m\x1b[2J");
  p.screen.fill(Cell{' ', 0x4F, true});  // a plain blank's attribute does not show
  EXPECT_EQ(p.render(), "");
}

// Removes the renderer's CSI sequences; fails on any other control byte.
std::string textOf(const std::string& out) {
  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (b == 0x1B) {
      EXPECT_LT(i + 1, out.size());
      EXPECT_EQ(out[i + 1], '[');
      i += 2;
      while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
      continue;
    }
    EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "raw control byte " << int(b);
    text += out[i];
  }
  return text;
}

TEST(Renderer, ControlBytesGoOutAsGlyphs) {
  Screen screen(64, 4);
  for (int b = 0; b < 256; ++b) {
    screen.put(b % 64 + 1, b / 64 + 1, Cell{static_cast<std::uint8_t>(b), 0x07, false});
  }
  Renderer r(true);
  const std::string text = textOf(r.render(screen, Cursor{1, 1, false}));
  std::string expected;
  for (int b = 0; b < 256; ++b) expected += text::cp437Glyph(static_cast<std::uint8_t>(b));
  EXPECT_EQ(text, expected);
  EXPECT_NE(text.find("\xe2\x86\x90"), std::string::npos);  // 27 as a left arrow
  EXPECT_NE(text.find("\xe2\x8c\x82"), std::string::npos);  // 127 as a house
}

TEST(Renderer, ListTextGoesOutInTheListsCodePage) {
  Screen screen(4, 2);
  screen.put(1, 1, Cell{0x80, 0x07, false, true});
  screen.put(2, 1, Cell{0xE0, 0x07, false, true});
  screen.put(3, 1, Cell{0xC4, 0x07, false, true});
  screen.put(4, 1, Cell{0x01, 0x07, false, true});
  screen.put(1, 2, Cell{0x80, 0x07, false, false});  // the program's own: 437
  Renderer r(true);
  EXPECT_EQ(textOf(r.render(screen, Cursor{1, 1, false})), "Çα─☺Ç   ");
  r.setListCodePage(*text::CodePage::load(866));
  // A new code page paints the whole screen again.
  EXPECT_EQ(textOf(r.render(screen, Cursor{1, 1, false})), "Ар─☺Ç   ");
  // Only the code page's own bytes change when a cell stops being list text.
  screen.put(1, 1, Cell{0x80, 0x07, false, false});
  screen.put(4, 1, Cell{0x01, 0x07, false, false});
  EXPECT_EQ(textOf(r.render(screen, Cursor{1, 1, false})), "Ç");
}

TEST(Renderer, ColourMapping) {
  struct Case {
    std::uint8_t attr;
    const char* sixteen;
    const char* truecolor;
    const char* monochrome;  // background not black: reverse; bright: bold; blink
  };
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m", "\x1b[0;38;2;170;170;170;48;2;0;0;0m", "\x1b[0m"},
      {0x1E, "\x1b[0;93;44m", "\x1b[0;38;2;255;255;85;48;2;0;0;170m", "\x1b[0;7;1m"},
      {0x06, "\x1b[0;33;40m", "\x1b[0;38;2;170;85;0;48;2;0;0;0m", "\x1b[0m"},  // brown
      {0x4F, "\x1b[0;97;41m", "\x1b[0;38;2;255;255;255;48;2;170;0;0m", "\x1b[0;7;1m"},
      {0x08, "\x1b[0;90;40m", "\x1b[0;38;2;85;85;85;48;2;0;0;0m", "\x1b[0;1m"},
      {0x39, "\x1b[0;94;46m", "\x1b[0;38;2;85;85;255;48;2;0;170;170m", "\x1b[0;7;1m"},
      {0x52, "\x1b[0;32;45m", "\x1b[0;38;2;0;170;0;48;2;170;0;170m", "\x1b[0;7m"},
      {0x63, "\x1b[0;36;43m", "\x1b[0;38;2;0;170;170;48;2;170;85;0m", "\x1b[0;7m"},
      {0x70, "\x1b[0;30;47m", "\x1b[0;38;2;0;0;0;48;2;170;170;170m", "\x1b[0;7m"},
      {0x00, "\x1b[0;30;40m", "\x1b[0;38;2;0;0;0;48;2;0;0;0m", "\x1b[0m"},
      {0xCE, "\x1b[0;93;41;5m", "\x1b[0;38;2;255;255;85;48;2;170;0;0;5m",
       "\x1b[0;7;1;5m"},  // blink
      {0x87, "\x1b[0;37;40;5m", "\x1b[0;38;2;170;170;170;48;2;0;0;0;5m", "\x1b[0;5m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sgrFor(Cell{'x', c.attr, false}, ColourMode::sixteen), c.sixteen) << int(c.attr);
    EXPECT_EQ(sgrFor(Cell{'x', c.attr, false}, ColourMode::truecolor), c.truecolor) << int(c.attr);
    EXPECT_EQ(sgrFor(Cell{'x', c.attr, false}, ColourMode::monochrome), c.monochrome)
        << int(c.attr);
  }
  for (const ColourMode mode :
       {ColourMode::sixteen, ColourMode::truecolor, ColourMode::monochrome}) {
    EXPECT_EQ(sgrFor(Cell{'x', 0xCE, true}, mode), "\x1b[0m");  // plain ignores the attribute
  }
}

// In monochrome nothing that names a colour goes out, and attributes that
// look alike there are not sent twice.
TEST(Renderer, MonochromeSendsNoColourAndSkipsLookAlikes) {
  Screen screen(80, 3);
  Renderer r(ColourMode::monochrome);
  for (int c = 1; c <= 80; ++c) {
    screen.put(c, 1, Cell{'t', makeAttr(15, 1), false});  // a title bar: reverse and bold
    screen.put(c, 2, Cell{'l', static_cast<std::uint8_t>(c + 127), false});  // every kind
  }
  const std::string out = r.render(screen, Cursor{1, 1, false});
  EXPECT_EQ(out.rfind(kClear + "\x1b[?25l\x1b[0;7;1m" + std::string(80, 't'), 0), 0u) << out;
  for (std::size_t at = out.find("\x1b["); at != std::string::npos;
       at = out.find("\x1b[", at + 1)) {
    const std::size_t end = out.find_first_of("HJmlhC", at + 2);
    const std::string params = out.substr(at + 2, end - at - 2);
    if (out[end] != 'm') continue;
    std::size_t from = 0;
    while (from <= params.size()) {
      std::size_t semi = params.find(';', from);
      if (semi == std::string::npos) semi = params.size();
      const int n = std::stoi("0" + params.substr(from, semi - from));
      EXPECT_TRUE(n == 0 || n == 1 || n == 5 || n == 7) << "SGR " << params;
      from = semi + 1;
    }
  }
  // Light grey and brown on black look alike without colour: nothing to send.
  screen.put(1, 3, Cell{'x', 0x07, false});
  (void)r.render(screen, Cursor{1, 1, false});
  screen.put(1, 3, Cell{'x', 0x06, false});
  EXPECT_EQ(r.render(screen, Cursor{1, 1, false}), "");
}

TEST(Renderer, PlainCellsUseTheTerminalColours) {
  Painted p;
  p.screen.put(1, 1, Cell{'c', 0x1E, false});
  (void)p.render();
  p.screen.put(2, 1, Cell{'p', 0x1E, true});
  EXPECT_EQ(p.render(), "c\x1b[0mp\x1b[1H");  // "c" rewritten: shorter than a move
}

// A terminal with autowrap off that understands exactly what the renderer
// sends: CUP, CUF, SGR (kept as its text), ED 2 and UTF-8 glyphs.
class ModelTerminal {
 public:
  ModelTerminal(int cols, int rows)
      : cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols * rows), {U'?', "?"}) {}

  void apply(const std::string& out) {
    std::size_t i = 0;
    while (i < out.size()) {
      const auto b = static_cast<unsigned char>(out[i]);
      if (b == 0x1B) {
        ASSERT_EQ(out[i + 1], '[');
        std::size_t j = i + 2;
        while (!(out[j] >= 0x40 && out[j] <= 0x7E)) ++j;
        control(out.substr(i + 2, j - i - 2), out[j], out.substr(i, j - i + 1));
        i = j + 1;
        continue;
      }
      char32_t cp = b;
      int extra = 0;
      if (b >= 0xE0) {
        cp = b & 0x0F;
        extra = 2;
      } else if (b >= 0xC0) {
        cp = b & 0x1F;
        extra = 1;
      }
      for (int k = 1; k <= extra; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(out[i + k]) & 0x3F);
      i += static_cast<std::size_t>(extra) + 1;
      at(col_, row_) = {cp, sgr_};
      if (col_ < cols_) ++col_;  // autowrap off: the last column is overwritten
    }
  }

  void expectShows(const Screen& screen, ColourMode mode, const text::CodePage& listPage) {
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= cols_; ++c) {
        const Cell cell = screen.at(c, r);
        const char32_t cp =
            cell.listText ? listPage.codePoint(cell.ch) : text::cp437CodePoint(cell.ch);
        ASSERT_EQ(at(c, r).cp, cp) << c << "," << r;
        ASSERT_EQ(at(c, r).sgr, sgrFor(cell, mode)) << c << "," << r;
      }
    }
  }

 private:
  struct Shown {
    char32_t cp;
    std::string sgr;
  };
  Shown& at(int c, int r) { return cells_[static_cast<std::size_t>((r - 1) * cols_ + (c - 1))]; }

  void control(const std::string& params, char final, const std::string& whole) {
    std::vector<int> n;
    int v = 0;
    bool any = false;
    for (char ch : params) {
      if (ch == ';') {
        n.push_back(v);
        v = 0;
        any = false;
      } else if (ch >= '0' && ch <= '9') {
        v = v * 10 + (ch - '0');
        any = true;
      }
    }
    if (any || !n.empty()) n.push_back(v);
    if (final == 'H') {
      row_ = n.size() > 0 ? n[0] : 1;
      col_ = n.size() > 1 ? n[1] : 1;
    } else if (final == 'C') {
      col_ = std::min(cols_, col_ + (n.empty() ? 1 : n[0]));
    } else if (final == 'm') {
      sgr_ = whole;
    } else if (final == 'J') {
      for (Shown& s : cells_) s = {U' ', "\x1b[0m"};
    }
  }

  int cols_, rows_;
  int col_ = 1, row_ = 1;
  std::string sgr_ = "?";
  std::vector<Shown> cells_;
};

TEST(Renderer, ModelTerminalFollowsRandomChanges) {
  std::mt19937 rng(7);
  // List text in code page 866 among the program's own: a cell whose byte
  // stays but that turns from one to the other must be sent again.
  const text::CodePage listPage = *text::CodePage::load(866);
  for (const ColourMode mode :
       {ColourMode::sixteen, ColourMode::truecolor, ColourMode::monochrome}) {
    Screen screen(80, 25);
    Renderer r(mode);
    r.setListCodePage(listPage);
    ModelTerminal term(80, 25);
    for (int round = 0; round < 200; ++round) {
      const int changes = static_cast<int>(rng() % 40);
      for (int i = 0; i < changes; ++i) {
        const int col = static_cast<int>(rng() % 80) + 1;
        const int row = static_cast<int>(rng() % 25) + 1;
        const int runLength = static_cast<int>(rng() % 12) + 1;
        const Cell cell{static_cast<std::uint8_t>(rng() % 256),
                        static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() % 256 : 0x07),
                        rng() % 8 == 0, rng() % 2 == 0};
        for (int k = 0; k < runLength; ++k) screen.put(col + k, row, cell);
      }
      if (round % 50 == 49) r.invalidate();
      if (round % 37 == 36) screen.fill(Cell{' ', static_cast<std::uint8_t>(round), true});
      term.apply(r.render(screen, Cursor{static_cast<int>(rng() % 80) + 1, 1, rng() % 2 == 0}));
      term.expectShows(screen, mode, listPage);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace console
