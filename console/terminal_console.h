// The console on a real terminal: the cell screen drawn by the renderer on
// standard output, keys decoded from standard input, in raw mode for as long
// as the object lives. The terminal is given back as it was (settings, colours,
// cursor shown, mouse and keypad modes off, autowrap on) when it is destroyed
// and on every other way out (see raw_mode.h). The alternate screen is not
// used: what the program leaves on the screen stays visible after it ends.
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
  // is narrower) by the terminal's rows, read once now (80 x 25 when the size
  // cannot be read). Nothing is drawn or cleared until the first present().
  // On failure: null, `error` says why, and the terminal is untouched.
  [[nodiscard]] static std::unique_ptr<TerminalConsole> open(TerminalError& error,
                                                             const TerminalOptions& options = {});

  // Presents the screen a last time (unless nothing was ever presented or
  // drawn: then the terminal keeps what it showed), moves to a fresh line when
  // the cursor is not in column 1, and gives the terminal back.
  ~TerminalConsole() override;

  // The size of the terminal on fd (80 x 25 when it cannot be read), for a
  // size check before the terminal is taken over.
  struct Size {
    int cols = 80;
    int rows = 25;
  };
  [[nodiscard]] static Size terminalSize(int fd);

  // The terminal's size as read at start, for the caller's minimum-size check.
  [[nodiscard]] int terminalCols() const { return terminalCols_; }
  [[nodiscard]] int terminalRows() const { return terminalRows_; }
  [[nodiscard]] ColourMode colourMode() const { return colourMode_; }

  // Application keypad mode (keypad keys send ESC O p..y and so on); off
  // unless switched on here, and always off again when the terminal is given back.
  void setApplicationKeypad(bool on);

  [[nodiscard]] Key readKey() override;
  [[nodiscard]] bool keyPressed() override;
  void delay(int ms) override;
  [[nodiscard]] std::uint64_t nowMs() override;
  void bell() override;
  void present() override;
  void setMouseReporting(bool on) override;

  // The most rows the screen takes, whatever the terminal reports.
  static constexpr int kMaxRows = 500;

 private:
  TerminalConsole(const TerminalOptions& options, int terminalCols, int terminalRows,
                  ColourMode colourMode, std::unique_ptr<RawMode> rawMode);

  // Waits up to timeoutMs (−1: without limit) for input and feeds what came
  // to the decoder; a resize meanwhile repaints the screen.
  void waitForInput(int timeoutMs);
  // Acts on what poll() reported for the input: reads what came, or ends the
  // program as a hang-up when the terminal is gone.
  void takeInput(short revents);
  void readAvailable();
  void writeAll(std::string_view bytes);
  [[noreturn]] void inputLost();
  void dropStrayMouse();

  int inFd_;
  int outFd_;
  int terminalCols_;
  int terminalRows_;
  ColourMode colourMode_;
  bool mouseOn_ = false;
  bool presented_ = false;
  std::unique_ptr<RawMode> rawMode_;
  Renderer renderer_;
  KeyDecoder decoder_;
  std::uint64_t lastPollMs_ = 0;  // when keyPressed() last looked at the terminal (coarse clock)
};

}  // namespace console
