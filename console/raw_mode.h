// Raw mode for the terminal and the one way back from it. RawMode is a guard:
// entering saves the terminal's settings and switches it to raw input without
// signals; restoring (its destructor, or any way the process goes down: the
// signals SIGTERM, SIGHUP, SIGINT and SIGQUIT, std::terminate, exit()) puts
// the saved settings back and undoes the display modes the console switched on.
// A stop from outside (SIGTSTP) gives the terminal back the same way before
// the process stops; going on (SIGCONT) takes raw mode back, and the console
// then repaints.
#pragma once

#include <memory>
#include <string_view>

namespace console {

enum class RawModeError { none, notATerminal, alreadyActive, setupFailed };

class RawMode {
 public:
  // What restoring writes to the terminal: colours to the terminal's own,
  // mouse reporting and application keypad off, autowrap on, cursor shown.
  static constexpr std::string_view kLeaveSequence =
      "\x1b[0m\x1b[?1006l\x1b[?1000l\x1b>\x1b[?7h\x1b[?25h";

  // Switches the terminal on inFd to raw mode (no canonical input, no echo, no
  // signal keys, no flow control, no CR translation, no output processing),
  // remembers outFd for the leave sequence and installs the restore path.
  // Fails, changing nothing, when inFd is not a terminal, when another RawMode
  // is active in the process, or when the settings cannot be changed.
  [[nodiscard]] static std::unique_ptr<RawMode> enter(int inFd, int outFd, RawModeError& error);

  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  // Writes the leave sequence and puts the saved settings back; only the first
  // call does anything. The handlers stay until the guard is destroyed (they
  // then find nothing left to give back and only let the process go down).
  void restore();

  // What happened to the terminal since the last call: its size changed
  // (SIGWINCH), or the program went on after a stop (SIGCONT: the terminal is
  // raw again, and what it shows and its size are not known).
  struct Changes {
    bool resized = false;
    bool resumed = false;
  };
  [[nodiscard]] Changes takeChanges();
  // A descriptor that is readable while a change waits to be taken, so that a
  // wait for input wakes even for a change that came just before the wait
  // began; -1 when none could be made. Only takeChanges() reads it.
  [[nodiscard]] int changeFd() const;

  // Where the shell's prompt is to start when the terminal is given back on a
  // way out the program did not choose (a signal, std::terminate, exit()) or
  // before a stop: column 1 of `row` on a terminal of `rows` rows; a row below
  // the last one is reached by scrolling one line. 0 leaves the cursor where it
  // is. The console keeps it current as the screen changes.
  void setPromptRow(int row, int rows);

  struct State;  // the saved settings; defined in raw_mode.cpp

 private:
  explicit RawMode(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace console
