// Fuzz target: the renderer. Random cells, fills, cursors, invalidations and
// screen sizes from the input go to bytes, and a model terminal replays them.
// The model takes only what the renderer may send: CSI sequences it knows
// (cursor position, cursor forward, SGR, erase display, cursor shown or
// hidden) and UTF-8 glyphs that are no control characters. It takes SGR as a
// terminal does, parameter by parameter (colours in 24 bits or the 16 ANSI
// ones, bold, blink, reverse video), and every cell must end up looking as
// its attribute does in the colour mode (and cells of list text with the
// glyphs of the list's code page): in monochrome without colour, a
// background other than black as reverse video, a bright foreground as bold.
// A raw control byte outside a sequence, a glyph written where a real terminal
// would wrap, or a screen the terminal does not end up showing is a fault.
//
// Input: a mode byte (bit 0: 24-bit colour; else bit 1: monochrome; else 16
// colours; bit 2: list text in code page 866), columns and rows, then
// operations of a few bytes each.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/renderer.h"
#include "console/screen.h"
#include "tests/fuzz/fuzz_support.h"
#include "text/code_page.h"
#include "text/cp437.h"

namespace {

using console::Cell;
using console::Cursor;
using console::Screen;

// How a terminal draws a cell: its foreground and background (the terminal's
// own, one of the 16 ANSI colours, or a 24-bit colour) and bold, blink and
// reverse video, packed into one number so that a screen is compared without
// a structure per cell.
class Rendition {
 public:
  enum Colour : std::uint64_t { kDefault = 0, kAnsi = 1, kRgb = 2 };

  [[nodiscard]] std::uint64_t packed() const {
    return fgKind_ | fg_ << 2 | bgKind_ << 26 | bg_ << 28 | std::uint64_t{bold_} << 52 |
           std::uint64_t{blink_} << 53 | std::uint64_t{reverse_} << 54;
  }
  // The look with only the background kept: what an erase leaves in a cell.
  [[nodiscard]] std::uint64_t erased() const {
    Rendition r;
    r.bgKind_ = bgKind_;
    r.bg_ = bg_;
    return r.packed();
  }

  void reset() { *this = Rendition{}; }
  void fg(std::uint64_t kind, std::uint64_t value) {
    fgKind_ = kind;
    fg_ = value;
  }
  void bg(std::uint64_t kind, std::uint64_t value) {
    bgKind_ = kind;
    bg_ = value;
  }
  void bold(bool on) { bold_ = on; }
  void blink(bool on) { blink_ = on; }
  void reverse(bool on) { reverse_ = on; }

 private:
  std::uint64_t fgKind_ = kDefault;
  std::uint64_t fg_ = 0;
  std::uint64_t bgKind_ = kDefault;
  std::uint64_t bg_ = 0;
  bool bold_ = false;
  bool blink_ = false;
  bool reverse_ = false;
};

// The 16 colours of the PC's text screen as the VGA shows them, and the ANSI
// number of each (ANSI counts red, green, blue from bit 0; the PC blue first).
constexpr std::array<std::uint32_t, 16> kVga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr std::uint64_t ansiOf(int pc) {
  return static_cast<std::uint64_t>((pc & 8) | (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2);
}

// How a cell must look in each colour mode: the terminal's own colours for a
// plain cell; in 24-bit and 16 colours the PC colours (background bits 4 to
// 6) and blink (bit 7); in monochrome no colour, reverse video for a
// background other than black, bold for a bright foreground, and blink.
struct Looks {
  std::array<std::array<std::uint64_t, 257>, 3> expected{};  // [mode][attribute, or 256 plain]

  Looks() {
    for (int m = 0; m < 3; ++m) {
      for (int a = 0; a <= 256; ++a) {
        Rendition r;
        if (a != 256) {
          const int fg = a & 15;
          const int bg = (a >> 4) & 7;
          r.blink((a & 0x80) != 0);
          if (modeOf(m) == console::ColourMode::truecolor) {
            r.fg(Rendition::kRgb, kVga[static_cast<std::size_t>(fg)]);
            r.bg(Rendition::kRgb, kVga[static_cast<std::size_t>(bg)]);
          } else if (modeOf(m) == console::ColourMode::sixteen) {
            r.fg(Rendition::kAnsi, ansiOf(fg));
            r.bg(Rendition::kAnsi, ansiOf(bg));
          } else {
            r.reverse(bg != 0);
            r.bold((fg & 8) != 0);
          }
        }
        expected[static_cast<std::size_t>(m)][static_cast<std::size_t>(a)] = r.packed();
      }
    }
  }
  static console::ColourMode modeOf(int m) {
    return m == 0   ? console::ColourMode::monochrome
           : m == 1 ? console::ColourMode::sixteen
                    : console::ColourMode::truecolor;
  }
  static const Looks& get() {
    static const Looks looks;
    return looks;
  }
};

class ModelTerminal {
 public:
  ModelTerminal(int cols, int rows, int mode) : expected_(Looks::get().expected[mode]) {
    resize(cols, rows);
  }

  // The window changes size, or something outside the program draws on it:
  // what it shows is not known any more.
  void resize(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), {0, kUnknown});
    col_ = row_ = 0;
    wrapPending_ = false;
  }
  void wipe() {
    resize(cols_, rows_);
    cursorShown_ = -1;
  }

  void apply(const std::string& out) {
    std::size_t i = 0;
    while (i < out.size()) {
      const auto b = static_cast<std::uint8_t>(out[i]);
      if (b == 0x1B) {
        i = sequence(out, i);
      } else {
        i = glyph(out, i);
      }
    }
  }

  void expectShows(const Screen& screen, const Cursor& cursor,
                   const text::CodePage& listPage) const {
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= cols_; ++c) {
        const Cell cell = screen.at(c, r);
        const Shown& shown = at(c, r);
        const char32_t cp =
            cell.listText ? listPage.codePoint(cell.ch) : text::cp437CodePoint(cell.ch);
        fuzz::check(shown.cp == cp, "every cell shows its glyph, list text in its code page");
        const std::size_t state = cell.plain ? 256 : cell.attr;
        fuzz::check(shown.look == expected_[state], "every cell in its colours");
      }
    }
    fuzz::check(
        col_ == std::clamp(cursor.col, 1, cols_) && row_ == std::clamp(cursor.row, 1, rows_),
        "the cursor where it belongs");
    fuzz::check(cursorShown_ == (cursor.visible ? 1 : 0), "the cursor shown or hidden");
  }

 private:
  static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};  // never expected
  struct Shown {
    char32_t cp;
    std::uint64_t look;
  };

  // SGR: the parameters the renderer's colour modes use, and their standard
  // counterparts, as a terminal takes them one after another; an SGR that
  // does not start from a reset leaves an unknown rendition unknown.
  void rendition(std::vector<int> n) {
    if (n.empty()) n.push_back(0);
    if (n[0] == 0) known_ = true;
    for (std::size_t k = 0; k < n.size(); ++k) {
      const int p = n[k];
      if (p == 0) {
        rendition_.reset();
      } else if (p == 1 || p == 22) {
        rendition_.bold(p == 1);
      } else if (p == 5 || p == 25) {
        rendition_.blink(p == 5);
      } else if (p == 7 || p == 27) {
        rendition_.reverse(p == 7);
      } else if (p >= 30 && p <= 37) {
        rendition_.fg(Rendition::kAnsi, static_cast<std::uint64_t>(p - 30));
      } else if (p >= 90 && p <= 97) {
        rendition_.fg(Rendition::kAnsi, static_cast<std::uint64_t>(p - 90 + 8));
      } else if (p >= 40 && p <= 47) {
        rendition_.bg(Rendition::kAnsi, static_cast<std::uint64_t>(p - 40));
      } else if (p >= 100 && p <= 107) {
        rendition_.bg(Rendition::kAnsi, static_cast<std::uint64_t>(p - 100 + 8));
      } else if (p == 39) {
        rendition_.fg(Rendition::kDefault, 0);
      } else if (p == 49) {
        rendition_.bg(Rendition::kDefault, 0);
      } else if ((p == 38 || p == 48) && k + 4 < n.size() && n[k + 1] == 2) {
        fuzz::check(n[k + 2] <= 255 && n[k + 3] <= 255 && n[k + 4] <= 255, "colour values to 255");
        const auto rgb = static_cast<std::uint64_t>(n[k + 2] << 16 | n[k + 3] << 8 | n[k + 4]);
        if (p == 38) {
          rendition_.fg(Rendition::kRgb, rgb);
        } else {
          rendition_.bg(Rendition::kRgb, rgb);
        }
        k += 4;
      } else {
        fuzz::fail("an SGR parameter the renderer does not send: " + std::to_string(p));
      }
    }
  }
  const Shown& at(int c, int r) const {
    return cells_[static_cast<std::size_t>((r - 1) * cols_ + (c - 1))];
  }

  std::size_t sequence(const std::string& out, std::size_t i) {
    fuzz::check(i + 1 < out.size() && out[i + 1] == '[', "ESC only begins a CSI sequence");
    std::size_t j = i + 2;
    while (j < out.size() && static_cast<std::uint8_t>(out[j]) >= 0x30 &&
           static_cast<std::uint8_t>(out[j]) <= 0x3F) {
      ++j;
    }
    fuzz::check(j < out.size(), "a sequence is complete");
    const std::string params = out.substr(i + 2, j - i - 2);
    const char final = out[j];
    std::vector<int> n;
    if (!params.empty() && params[0] != '?') {
      int v = 0;
      for (char ch : params) {
        fuzz::check(ch == ';' || (ch >= '0' && ch <= '9'), "numeric parameters");
        if (ch == ';') {
          n.push_back(v);
          v = 0;
        } else {
          v = std::min(v * 10 + (ch - '0'), 1000000);
        }
      }
      n.push_back(v);
    }
    switch (final) {
      case 'H':
        row_ = n.size() > 0 && n[0] > 0 ? n[0] : 1;
        col_ = n.size() > 1 && n[1] > 0 ? n[1] : 1;
        fuzz::check(row_ <= rows_ && col_ <= cols_, "positions on the screen");
        wrapPending_ = false;
        break;
      case 'C':
        fuzz::check(col_ > 0, "a forward move from a known place");
        col_ = std::min(cols_, col_ + (n.empty() || n[0] == 0 ? 1 : n[0]));
        wrapPending_ = false;
        break;
      case 'm':
        rendition(n);
        break;
      case 'J':
        fuzz::check(n.size() == 1 && n[0] == 2, "only the whole display is erased");
        // Terminals erase with the current background colour.
        for (Shown& s : cells_) s = {U' ', known_ ? rendition_.erased() : kUnknown};
        break;
      case 'h':
      case 'l':
        fuzz::check(params == "?25", "only the cursor's mode is switched");
        cursorShown_ = final == 'h' ? 1 : 0;
        break;
      default:
        fuzz::fail("a sequence the renderer does not send: " + out.substr(i, j - i + 1));
    }
    return j + 1;
  }

  std::size_t glyph(const std::string& out, std::size_t i) {
    const auto b = static_cast<std::uint8_t>(out[i]);
    fuzz::check(b >= 0x20 && b != 0x7F, "no raw control byte reaches the terminal");
    char32_t cp = b;
    std::size_t extra = 0;
    if (b >= 0x80) {
      fuzz::check(b >= 0xC2 && b <= 0xEF, "UTF-8 of one to three bytes");
      extra = b >= 0xE0 ? 2 : 1;
      cp = b & (b >= 0xE0 ? 0x0F : 0x1F);
      fuzz::check(i + extra < out.size(), "a whole UTF-8 character");
      for (std::size_t k = 1; k <= extra; ++k) {
        const auto c = static_cast<std::uint8_t>(out[i + k]);
        fuzz::check((c & 0xC0) == 0x80, "UTF-8 continuation bytes");
        cp = (cp << 6) | (c & 0x3F);
      }
      fuzz::check(cp >= 0xA0 && (cp < 0xD800 || cp > 0xDFFF), "no C1 control as a character");
    }
    fuzz::check(col_ > 0 && row_ > 0, "a glyph at a known place");
    fuzz::check(!wrapPending_, "no glyph after the last column, where a terminal wraps");
    cells_[static_cast<std::size_t>((row_ - 1) * cols_ + (col_ - 1))] = {
        cp, known_ ? rendition_.packed() : kUnknown};
    if (col_ < cols_) {
      ++col_;
    } else {
      wrapPending_ = true;
    }
    return i + extra + 1;
  }

  int cols_ = 0;
  int rows_ = 0;
  std::vector<Shown> cells_;
  int col_ = 0;  // 0: not known
  int row_ = 0;
  bool wrapPending_ = false;
  int cursorShown_ = -1;
  Rendition rendition_;
  bool known_ = false;  // whether the rendition is known (never at the start)
  const std::array<std::uint64_t, 257>& expected_;
};

Cell cellFrom(fuzz::FuzzInput& in) {
  const std::uint8_t ch = in.byte();
  const std::uint8_t attr = in.byte();
  const std::uint8_t kind = in.byte();
  return Cell{ch, attr, (kind & 3) == 0, (kind & 4) != 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in(data, size);
  // Bit 0: 24-bit colour; else bit 1: monochrome; else 16 colours.
  const std::uint8_t modeByte = in.byte();
  const int mode = (modeByte & 1) != 0 ? 2 : (modeByte & 2) != 0 ? 0 : 1;
  int cols = 1 + in.byte() % 100;
  int rows = 1 + in.byte() % 60;
  Screen screen(cols, rows);
  Cursor cursor{1, 1, false};
  console::Renderer renderer(Looks::modeOf(mode));
  // Bit 2: the list text is in code page 866, else in 437.
  static const text::CodePage cyrillic = *text::CodePage::load(866);
  static const text::CodePage builtIn;
  const text::CodePage& listPage = (modeByte & 4) != 0 ? cyrillic : builtIn;
  renderer.setListCodePage(listPage);
  ModelTerminal terminal(cols, rows, mode);

  // A render with nothing changed since the last one is not looked at again.
  bool changed = true;
  auto renderAndCheck = [&] {
    if (!changed) return;
    terminal.apply(renderer.render(screen, cursor));
    terminal.expectShows(screen, cursor, listPage);
    changed = false;
  };

  while (!in.empty()) {
    const int op = in.byte() % 6;
    changed = changed || op != 5;
    switch (op) {
      case 0: {  // a run of equal cells, clipped at the screen's edge
        const int col = in.byte() % (cols + 2);
        const int row = in.byte() % (rows + 2);
        const Cell cell = cellFrom(in);
        const int length = 1 + in.byte() % 16;
        for (int k = 0; k < length; ++k) screen.put(col + k, row, cell);
        break;
      }
      case 1:
        screen.fill(cellFrom(in));
        break;
      case 2: {  // anywhere, also off the screen: the renderer clamps it
        const int col = in.byte() - 8;
        const int row = in.byte() - 8;
        cursor = Cursor{col, row, in.flag()};
        break;
      }
      case 3:
        renderer.invalidate();
        terminal.wipe();
        break;
      case 4: {  // the window is resized (what it shows is lost, and the
                 // terminal console has the renderer paint it all again)
        const int newCols = 1 + in.byte() % 100;
        const int newRows = 1 + in.byte() % 60;
        if (newCols != cols || newRows != rows) {
          renderer.invalidate();
          cols = newCols;
          rows = newRows;
          Screen resized(cols, rows);
          for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= cols; ++c) resized.put(c, r, screen.at(c, r));
          }
          screen = resized;
          terminal.resize(cols, rows);
        }
        break;
      }
      default:
        renderAndCheck();
        break;
    }
  }
  renderAndCheck();
  return 0;
}
