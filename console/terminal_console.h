// The console on a real terminal: the cell screen drawn by the renderer on
// standard output, keys decoded from standard input, in raw mode for as long
// as the object lives. The terminal is given back as it was (settings, colours,
// cursor shown, mouse and keypad modes off, autowrap on) when it is destroyed
// and on every other way out (see raw_mode.h), with the cursor at the start of
// the row below what the program left on the screen. A stop from outside gives
// it back too; going on takes it again and repaints the whole screen. The
// alternate screen is not used: what the program leaves on the screen stays
// visible after it ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "console/colour_mode.h"
#include "console/console.h"
#include "console/key_decoder.h"
#include "console/raw_mode.h"
#include "console/renderer.h"

namespace console {

enum class TerminalError {
  none,
  notATerminal,  // standard input or output is not a terminal
  alreadyOpen,   // another TerminalConsole holds the terminal
  setupFailed,   // the terminal's settings could not be changed
};

// A one-line English text for the error, for the caller's message.
[[nodiscard]] std::string_view describe(TerminalError error);

struct TerminalOptions {
  int inFd = 0;
  int outFd = 1;
  // How colours are sent; by default as the environment says (colour_mode.h).
  enum class Colours {
    fromEnvironment,
    monochrome,
    sixteen,
    truecolor
  } colours = Colours::fromEnvironment;
};

class TerminalConsole final : public Console {
 public:
  // Takes over the terminal. The screen is 80 columns (fewer when the terminal
  // is narrower) by the terminal's rows, read now (80 x 25 when the size cannot
  // be read). Nothing is drawn or cleared until the first present().
  // On failure: null, `error` says why, and the terminal is untouched.
  [[nodiscard]] static std::unique_ptr<TerminalConsole> open(TerminalError& error,
                                                             const TerminalOptions& options = {});

  // Presents the screen a last time (unless nothing was ever presented or
  // drawn: then the terminal keeps what it showed), moves the cursor to the
  // start of the row below the last one holding anything (or below the
  // cursor's own row, when that is lower), and gives the terminal back.
  ~TerminalConsole() override;

  // The size of the terminal on fd (80 x 25 when it cannot be read), for a
  // size check before the terminal is taken over.
  struct Size {
    int cols = 80;
    int rows = 25;
  };
  [[nodiscard]] static Size terminalSize(int fd);

  // The terminal's size as last read (at start, and after each resize).
  [[nodiscard]] int terminalCols() const { return terminalCols_; }
  [[nodiscard]] int terminalRows() const { return terminalRows_; }
  [[nodiscard]] ColourMode colourMode() const { return colourMode_; }

  // Application keypad mode (keypad keys send ESC O p..y and so on); off
  // unless switched on here, and always off again when the terminal is given back.
  void setApplicationKeypad(bool on);

  [[nodiscard]] Key readKey() override;
  [[nodiscard]] bool takeResize() override;
  [[nodiscard]] bool keyPressed() override;
  void delay(int ms) override;
  [[nodiscard]] std::uint64_t nowMs() override;
  void bell() override;
  void present() override;
  void setMouseReporting(bool on) override;
  void setListCodePage(const text::CodePage& page) override {
    Console::setListCodePage(page);
    renderer_.setListCodePage(page);
  }

 private:
  TerminalConsole(const TerminalOptions& options, int terminalCols, int terminalRows,
                  ColourMode colourMode, std::unique_ptr<RawMode> rawMode);

  // Takes what happened to the terminal since the last look (a resize, a stop
  // and go on): the size is read again, the display modes sent again after a
  // stop, and the next present() paints the whole screen. Whether anything
  // changed.
  bool noteTerminalChanges();
  // Whether the window is below the size the program asked for.
  [[nodiscard]] bool windowTooSmall() const;
  // Shows the request for a bigger window and waits until it comes (see
  // Console::followWindowSize).
  void waitForRoom();
  void showRoomRequest();
  // Takes the keys decoded so far and drops them, all but Ctrl-C (see waitForRoom).
  void dropKeys();
  // The display modes the console keeps on: autowrap off, and the keypad and
  // mouse modes as switched.
  [[nodiscard]] std::string displayModes() const;
  // Waits up to timeoutMs (−1: without limit) for input or a terminal change
  // and feeds what input came to the decoder.
  void waitForInput(int timeoutMs);
  // Acts on what poll() reported for the input: reads what came, or ends the
  // program as a hang-up when the terminal is gone.
  void takeInput(short revents);
  void readAvailable();
  void writeAll(std::string_view bytes);
  [[noreturn]] void inputLost();
  void dropStrayMouse();
  // Tells the restore path where the shell's prompt is to go now.
  void notePromptRow(int row);
  // The row below what the terminal shows and below the cursor's line.
  [[nodiscard]] int rowBelowScreen() const;

  int inFd_;
  int outFd_;
  int terminalCols_;
  int terminalRows_;
  ColourMode colourMode_;
  bool mouseOn_ = false;
  bool keypadOn_ = false;
  bool presented_ = false;
  std::unique_ptr<RawMode> rawMode_;
  Renderer renderer_;
  KeyDecoder decoder_;
  std::uint64_t lastPollMs_ = 0;  // when keyPressed() last looked at the terminal (coarse clock)
};

}  // namespace console
