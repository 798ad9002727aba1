// libvterm behind the small interface the end-to-end tests read the screen through.
#include "tests/e2e/terminal_emulator.h"

#include <vterm.h>

#include <array>
#include <cstdio>

namespace e2e {

namespace {

// The index is the DOS colour number, with bit 0 for blue, bit 1 for green, bit 2 for red and bit
// 3 for the bright half. The entries must stay in this order and stay distinct, because describe()
// turns a colour back into its number by searching here.
constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// ANSI numbers the colours red, green, blue where DOS numbers them blue, green, red.
int ansiIndexOfDos(int dos) {
  const int low = dos & 7;
  // Bits 0 and 2 change places while green in the middle stays: DOS 1 becomes 4, and DOS 12
  // becomes 1 with the bright bit put back, so 9.
  const int swapped = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
  return swapped | (dos & 8);
}

// The lead byte tells the length and each later byte carries six bits, so U+2588 becomes E2 96 88.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

VTermColor vtermRgb(Rgb c) {
  VTermColor col;
  vterm_color_rgb(&col, c.r, c.g, c.b);
  return col;
}

}  // namespace

// The mask keeps the index inside the table for any int: 16 gives entry 0.
Rgb dosColour(int number) { return kVga[static_cast<std::size_t>(number & 15)]; }

// The VGA table is searched first, then the two defaults, and any other colour is given as hex, so
// a failed comparison of two descriptions can be read directly.
std::string describe(Rgb c) {
  for (std::size_t i = 0; i < kVga.size(); ++i) {
    if (kVga[i] == c) return "DOS " + std::to_string(i);
  }
  if (c == kDefaultFg) return "default fg";
  if (c == kDefaultBg) return "default bg";
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

// The class names this struct as a friend, so these plain functions, which libvterm can call
// through C pointers, may set its private fields. `user` is the emulator the constructor
// registered.
struct EmulatorCallbacks {
  static int settermprop(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<TerminalEmulator*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE:
        self->cursorVisible_ = val->boolean != 0;
        break;
      case VTERM_PROP_ALTSCREEN:
        self->altScreen_ = val->boolean != 0;
        break;
      case VTERM_PROP_MOUSE:
        self->mouseMode_ = val->number;
        break;
      case VTERM_PROP_TITLE:
      case VTERM_PROP_ICONNAME:
        self->titles_.emplace_back(val->string != nullptr ? val->string : "");
        break;
      default:
        break;
    }
    // Nonzero accepts the property; on zero libvterm would not store the new value.
    return 1;
  }
  static int bell(void* user) {
    ++static_cast<TerminalEmulator*>(user)->bells_;
    return 1;
  }
  static void output(const char* s, std::size_t len, void* user) {
    auto* self = static_cast<TerminalEmulator*>(user);
    // Without a sink the terminal's answers are dropped, since calling an empty std::function
    // would throw.
    if (self->replySink_) self->replySink_(std::string_view(s, len));
  }
};

namespace {
// The entries are matched by position. The null ones are events nobody needs, because the tests
// read cells on demand instead of following changes.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr,                          // damage
    nullptr,                          // moverect
    nullptr,                          // movecursor
    &EmulatorCallbacks::settermprop,  // settermprop
    &EmulatorCallbacks::bell,         // bell
    nullptr,                          // resize
    nullptr,                          // sb_pushline
    nullptr,                          // sb_popline
};
}  // namespace

// The order matters: UTF-8 mode and the callbacks are set before the reset, which picks the
// character encoding from that mode and reports the initial properties. The alternate screen has
// to be enabled, or libvterm refuses the program's switch to it. `this` is handed out as callback
// data, so the object must stay at its address.
TerminalEmulator::TerminalEmulator(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &EmulatorCallbacks::output, this);
  screen_ = vterm_obtain_screen(vt_);
  state_ = vterm_obtain_state(vt_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  const VTermColor fg = vtermRgb(kDefaultFg);
  const VTermColor bg = vtermRgb(kDefaultBg);
  vterm_state_set_default_colors(state_, &fg, &bg);
  // Each VGA colour goes into the slot its ANSI number selects: DOS 4 fills slot 1, so SGR 31
  // reads back as #AA0000.
  for (int dos = 0; dos < 16; ++dos) {
    const VTermColor col = vtermRgb(dosColour(dos));
    vterm_state_set_palette_color(state_, ansiIndexOfDos(dos), &col);
  }
}

// The screen and state belong to the VTerm and are freed with it.
TerminalEmulator::~TerminalEmulator() { vterm_free(vt_); }

// Callbacks run inside this call, so bells, titles and replies are up to date when it returns.
void TerminalEmulator::feed(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

// The members must match libvterm's size, as cell() and the searches take their bounds from them.
void TerminalEmulator::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  vterm_screen_flush_damage(screen_);
}

void TerminalEmulator::wipe() {
  // Saves cursor and pen, resets the pen so that the erase does not paint the program's
  // background, clears, then restores both. The literals are split because "\x1b7" would be read
  // as one longer hex escape.
  feed(
      "\x1b"
      "7\x1b[0m\x1b[2J\x1b"
      "8");
}

ShownCell TerminalEmulator::cell(int col, int row) const {
  ShownCell shown;
  // Outside the screen the text is empty, not a blank, so text() comes out shorter there.
  if (col < 1 || col > cols_ || row < 1 || row > rows_) return shown;
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
  if (c.chars[0] == 0) {
    // A cell never written or erased holds no character but looks like a blank.
    shown.text = " ";
  } else if (c.chars[0] != static_cast<std::uint32_t>(-1)) {
    // The value skipped above marks the right half of a wide glyph, whose text stays empty so that
    // the glyph appears once. Here the base character is followed by its combining marks.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
      appendUtf8(shown.text, c.chars[i]);
    }
  }
  auto resolve = [this](VTermColor colour, bool& isDefault, Rgb fallback) {
    // The default flags are read before the conversion, which clears them.
    isDefault = VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour);
    if (isDefault) return fallback;
    vterm_screen_convert_color_to_rgb(screen_, &colour);
    return Rgb{colour.rgb.red, colour.rgb.green, colour.rgb.blue};
  };
  // The defaults were set as RGB values, so they have to be ruled out by their flags.
  shown.direct = VTERM_COLOR_IS_RGB(&c.fg) && VTERM_COLOR_IS_RGB(&c.bg) &&
                 !VTERM_COLOR_IS_DEFAULT_FG(&c.fg) && !VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  shown.fg = resolve(c.fg, shown.fgDefault, kDefaultFg);
  shown.bg = resolve(c.bg, shown.bgDefault, kDefaultBg);
  shown.blink = c.attrs.blink != 0;
  shown.bold = c.attrs.bold != 0;
  shown.reverse = c.attrs.reverse != 0;
  // The default flags move with their colours: an uncoloured reversed cell has fg #101010 and
  // fgDefault still true.
  if (shown.reverse) {
    std::swap(shown.fg, shown.bg);
    std::swap(shown.fgDefault, shown.bgDefault);
  }
  return shown;
}

// `len` counts cells, not bytes; a box-drawing glyph adds three bytes for its one cell. Cells
// beyond the right edge are left out.
std::string TerminalEmulator::text(int col, int row, int len) const {
  std::string out;
  for (int c = col; c < col + len && c <= cols_; ++c) out += cell(c, row).text;
  return out;
}

std::string TerminalEmulator::rowText(int row) const { return text(1, row, cols_); }

bool TerminalEmulator::screenContains(std::string_view needle) const {
  return findRow(needle) != 0;
}

// Rows are searched one at a time, so text that wraps onto the next row is not found.
int TerminalEmulator::findRow(std::string_view needle) const {
  for (int row = 1; row <= rows_; ++row) {
    if (rowText(row).find(needle) != std::string::npos) return row;
  }
  return 0;
}

int TerminalEmulator::findCol(int row, std::string_view needle) const {
  int glyphs = 0;
  // Continuation bytes (10xxxxxx) are not counted, which gives the number of cells to compare,
  // provided each code point fills one cell. A byte offset from rowText() would be no column once
  // a glyph before it takes several bytes.
  for (char c : needle) glyphs += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  for (int col = 1; col + glyphs - 1 <= cols_; ++col) {
    if (text(col, row, glyphs) == needle) return col;
  }
  return 0;
}

int TerminalEmulator::cursorCol() const {
  VTermPos pos;
  vterm_state_get_cursorpos(state_, &pos);
  // libvterm counts from 0, the tests from 1.
  return pos.col + 1;
}

int TerminalEmulator::cursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(state_, &pos);
  return pos.row + 1;
}

// Asks the state for the pen the next character would get, which the cells already drawn cannot
// tell.
bool TerminalEmulator::penIsDefault() const {
  VTermValue fg{};
  VTermValue bg{};
  VTermValue blink{};
  VTermValue reverse{};
  VTermValue bold{};
  vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &fg);
  vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &bg);
  vterm_state_get_penattr(state_, VTERM_ATTR_BLINK, &blink);
  vterm_state_get_penattr(state_, VTERM_ATTR_REVERSE, &reverse);
  vterm_state_get_penattr(state_, VTERM_ATTR_BOLD, &bold);
  return VTERM_COLOR_IS_DEFAULT_FG(&fg.color) && VTERM_COLOR_IS_DEFAULT_BG(&bg.color) &&
         blink.boolean == 0 && reverse.boolean == 0 && bold.boolean == 0;
}

std::string TerminalEmulator::dump() const {
  std::string out = "---- screen " + std::to_string(rows_) + "x" + std::to_string(cols_) + "\n";
  for (int row = 1; row <= rows_; ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", row);
    std::string line = rowText(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    const ShownCell first = cell(1, row);
    out += label;
    // A blank row still gets its colours listed when column 1 is coloured, so a painted but empty
    // bar shows up in the dump.
    if (!line.empty() || !first.fgDefault || !first.bgDefault) {
      out += line + "  [col 1: " + describe(first.fg) + " on " + describe(first.bg) + "]";
    }
    out += "\n";
  }
  out += "cursor col " + std::to_string(cursorCol()) + " row " + std::to_string(cursorRow()) +
         (cursorVisible_ ? " visible" : " hidden") + ", pen " +
         (penIsDefault() ? "default" : "coloured") + ", mouse " + std::to_string(mouseMode_) +
         ", bells " + std::to_string(bells_) + ", titles " + std::to_string(titles_.size()) + "\n";
  return out;
}

bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    if (b < 0x80) {
      extra = 0;
    } else if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
    } else {
      return false;
    }
    // The last byte of the sequence must lie inside the input: E2 at offset 0 of two bytes needs
    // offset 2 and fails.
    if (i + extra >= bytes.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace e2e
