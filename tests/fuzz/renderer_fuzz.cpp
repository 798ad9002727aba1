// Fuzz target: the renderer. Random cells, fills, cursors, invalidations and
// screen sizes from the input go to bytes, and a model terminal replays them.
// The model takes only what the renderer may send: CSI sequences it knows
// (cursor position, cursor forward, SGR, erase display, cursor shown or
// hidden) and UTF-8 glyphs that are no control characters. A raw control byte
// outside a sequence, a glyph written where a real terminal would wrap, or a
// screen the terminal does not end up showing is a fault.
//
// Input: a mode byte (bit 0: 24-bit colour), columns and rows, then
// operations of a few bytes each.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/cp437.h"
#include "console/renderer.h"
#include "console/screen.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using console::Cell;
using console::Cursor;
using console::Screen;

// Every SGR text the renderer may send, numbered once for the whole run, so
// that a cell holds its colours as one int and a screen is compared without a
// string per cell. Anything else the model sees is number 0, which no cell
// state expects.
struct SgrTable {
  std::unordered_map<std::string, int> ids;
  std::array<std::array<int, 257>, 2> expected{};  // [truecolor][attribute, or 256 plain]

  SgrTable() {
    for (int tc = 0; tc < 2; ++tc) {
      for (int a = 0; a <= 256; ++a) {
        const Cell cell{' ', static_cast<std::uint8_t>(a & 0xFF), a == 256};
        const std::string sgr = console::sgrFor(
            cell, tc == 1 ? console::ColourMode::truecolor : console::ColourMode::sixteen);
        expected[static_cast<std::size_t>(tc)][static_cast<std::size_t>(a)] =
            ids.try_emplace(sgr, static_cast<int>(ids.size()) + 1).first->second;
      }
    }
  }
  [[nodiscard]] int of(const std::string& sgr) const {
    const auto it = ids.find(sgr);
    return it == ids.end() ? 0 : it->second;
  }
  static const SgrTable& get() {
    static const SgrTable table;
    return table;
  }
};

class ModelTerminal {
 public:
  ModelTerminal(int cols, int rows, bool truecolor)
      : expected_(SgrTable::get().expected[truecolor ? 1 : 0]) {
    resize(cols, rows);
  }

  // The window changes size, or something outside the program draws on it:
  // what it shows is not known any more.
  void resize(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), {0, -1});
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

  void expectShows(const Screen& screen, const Cursor& cursor) const {
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= cols_; ++c) {
        const Cell cell = screen.at(c, r);
        const Shown& shown = at(c, r);
        fuzz::check(shown.cp == console::cp437CodePoint(cell.ch), "every cell shows its glyph");
        const std::size_t state = cell.plain ? 256 : cell.attr;
        fuzz::check(shown.sgr == expected_[state], "every cell in its colours");
      }
    }
    fuzz::check(
        col_ == std::clamp(cursor.col, 1, cols_) && row_ == std::clamp(cursor.row, 1, rows_),
        "the cursor where it belongs");
    fuzz::check(cursorShown_ == (cursor.visible ? 1 : 0), "the cursor shown or hidden");
  }

 private:
  struct Shown {
    char32_t cp;
    int sgr;  // -1: not known
  };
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
        sgr_ = SgrTable::get().of(out.substr(i, j - i + 1));
        break;
      case 'J':
        fuzz::check(n.size() == 1 && n[0] == 2, "only the whole display is erased");
        // Terminals erase with the current background colour.
        for (Shown& s : cells_) s = {U' ', sgr_};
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
    cells_[static_cast<std::size_t>((row_ - 1) * cols_ + (col_ - 1))] = {cp, sgr_};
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
  int sgr_ = -1;  // not known; never expected
  const std::array<int, 257>& expected_;
};

Cell cellFrom(fuzz::FuzzInput& in) {
  const std::uint8_t ch = in.byte();
  const std::uint8_t attr = in.byte();
  return Cell{ch, attr, (in.byte() & 3) == 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in(data, size);
  const bool truecolor = in.flag();
  int cols = 1 + in.byte() % 100;
  int rows = 1 + in.byte() % 60;
  Screen screen(cols, rows);
  Cursor cursor{1, 1, false};
  console::Renderer renderer(truecolor);
  ModelTerminal terminal(cols, rows, truecolor);

  // A render with nothing changed since the last one is not looked at again.
  bool changed = true;
  auto renderAndCheck = [&] {
    if (!changed) return;
    terminal.apply(renderer.render(screen, cursor));
    terminal.expectShows(screen, cursor);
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
