// What a fatal signal (SIGTERM, SIGHUP when the terminal closes, SIGINT) does
// while the request output runs: no name is lost and the mailer is not
// blocked. The names not yet delivered go to the .TAG file; names already in
// the request file get their flow file (one already there, with the mailer's
// own lines in it, is left as it is); the busy flag we hold is removed; then
// the handler that was installed before (the console's, which gives the
// terminal back) runs, a line on standard error says where the names are, and
// the program dies of the signal. Steps that must not be cut (the write of the
// request file, the take and the removal of the flag, the save of a message)
// run with the signals held, so a signal waits until the step is whole.
//
// Signal handlers cannot be handed an object: the guard keeps its state in
// static storage, prepared (names, paths) before anything is taken, and the
// handler uses only async-signal-safe calls (open, write, close, unlink,
// sigaction, raise).
#pragma once

#include <signal.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace request {

class SignalGuard {
 public:
  // Installs the handlers (a signal the process ignores stays ignored) with
  // the .TAG file's name and the names to deliver. One guard at a time.
  SignalGuard(std::string_view tagFileName, const std::vector<std::string>& names);
  // Puts the handlers back that were installed before.
  ~SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

  // The busy flag's name, before it is taken; whether it is held now.
  static void prepareFlag(std::string_view name);
  static void flagHeld(bool held);
  // The flow file's name, before the request file is written; the names then
  // stand in the request file, and a signal makes the flow file instead of the
  // .TAG file.
  static void prepareFlow(std::string_view name);
  static void requestWritten();
  // The first `count` names are delivered (the .TAG file written); the name
  // at `index` is (its message saved), whatever became of those before it.
  static void delivered(std::size_t count);
  static void deliveredName(std::size_t index);

  // Holds SIGTERM, SIGHUP and SIGINT back for its lifetime.
  class Held {
   public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    sigset_t previous_{};
  };

  // Called at the end of each step named by requestWritten and delivered* (with
  // the signals still held), for tests that deliver a signal in the middle.
  static void (*stepSeam)();
};

}  // namespace request
