// The terminal the end-to-end tests look at: a libvterm screen fed with every byte
// the program writes, read back as a user would see it (glyphs, colours, blink,
// cursor, title, bells). Its 16-colour palette is the VGA one, so a cell drawn in
// "light grey" reads as #AAAAAA whether the program sent 24-bit or 16-colour SGR.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace e2e {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour of DOS colour number 0 to 15 (1 is blue, 4 red, 6 brown #AA5500).
[[nodiscard]] Rgb dosColour(int number);
[[nodiscard]] std::string describe(Rgb colour);

// One cell as shown: reverse video is already applied to fg and bg.
struct ShownCell {
  std::string text;  // UTF-8; a blank for an empty cell
  Rgb fg;
  Rgb bg;
  bool fgDefault = false;  // the terminal's own foreground, no colour of the program's
  bool bgDefault = false;
  bool blink = false;
  bool bold = false;
  bool reverse = false;
  // Both colours came as 24-bit values, not as numbers of the terminal's palette.
  bool direct = false;
};

// The terminal's own default colours; chosen to differ from every VGA colour so a
// cell that should carry a colour of the program's cannot pass by accident.
inline constexpr Rgb kDefaultFg{0xC8, 0xC8, 0xC8};
inline constexpr Rgb kDefaultBg{0x10, 0x10, 0x10};

class TerminalEmulator {
 public:
  TerminalEmulator(int rows, int cols);
  ~TerminalEmulator();
  TerminalEmulator(const TerminalEmulator&) = delete;
  TerminalEmulator& operator=(const TerminalEmulator&) = delete;

  // Feeds bytes the program wrote. Answers the terminal gives (cursor reports and
  // the like) go to the reply sink.
  void feed(std::string_view bytes);
  void setReplySink(std::function<void(std::string_view)> sink) { replySink_ = std::move(sink); }

  // A new size, as a resized window has; the content is kept where it fits.
  void resize(int rows, int cols);
  // Loses what the screen shows, as some terminals do when resized; the pen and
  // the cursor stay as the program left them.
  void wipe();

  [[nodiscard]] int rows() const { return rows_; }
  [[nodiscard]] int cols() const { return cols_; }

  // Columns and rows count from 1, as the program counts them.
  [[nodiscard]] ShownCell cell(int col, int row) const;
  // The glyphs of one row, every cell included (trailing blanks kept).
  [[nodiscard]] std::string rowText(int row) const;
  // `len` cells from (col, row).
  [[nodiscard]] std::string text(int col, int row, int len) const;
  [[nodiscard]] bool screenContains(std::string_view needle) const;
  // The first row (1-based) holding `needle`, 0 when none.
  [[nodiscard]] int findRow(std::string_view needle) const;
  // The column where `needle` starts on `row`, 0 when it is not there.
  [[nodiscard]] int findCol(int row, std::string_view needle) const;

  [[nodiscard]] int cursorCol() const;
  [[nodiscard]] int cursorRow() const;
  [[nodiscard]] bool cursorVisible() const { return cursorVisible_; }
  // Whether the pen for new text is the terminal's default (SGR 0 took effect).
  [[nodiscard]] bool penIsDefault() const;
  [[nodiscard]] int mouseMode() const { return mouseMode_; }
  [[nodiscard]] bool altScreen() const { return altScreen_; }
  // Every window title and icon name the program set, in order.
  [[nodiscard]] const std::vector<std::string>& titles() const { return titles_; }
  [[nodiscard]] int bells() const { return bells_; }

  // All rows with their numbers, the cursor and the terminal properties.
  [[nodiscard]] std::string dump() const;

 private:
  friend struct EmulatorCallbacks;

  int rows_;
  int cols_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermState* state_ = nullptr;
  std::function<void(std::string_view)> replySink_;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  int mouseMode_ = 0;
  int bells_ = 0;
  std::vector<std::string> titles_;
};

// Whether `bytes` is well-formed UTF-8 (no stray byte such as a raw 0x9B).
[[nodiscard]] bool isValidUtf8(std::string_view bytes);

}  // namespace e2e
