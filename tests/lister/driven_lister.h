// A lister started on a list executable in a scratch directory, driven key by
// key through the console's test double: what the search, window and overview
// tests share.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "console/test_console.h"
#include "list_fixture.h"
#include "lister/lister.h"

namespace lister_test {

class DrivenLister {
 public:
  // Writes ALLFILES.EXE from `spec` (and ALLFILES.INF when `inf` is given) into
  // a scratch directory, opens the list, loads the overview and, with `start`,
  // starts the lister. Keys in `startKeys` are there for the start (the
  // overview it offers).
  DrivenLister(const ListSpec& spec, int rows, std::optional<std::string> inf = std::nullopt,
               std::initializer_list<console::Key> startKeys = {}, bool start = true)
      : console(rows) {
    writeFile("ALLFILES.EXE", buildListExe(spec));
    if (inf) writeFile("ALLFILES.INF", *inf);
    lister = std::make_unique<lister::Lister>(console, dir.path() + "/ALLFILES.EXE");
    lister->openEmbeddedList();
    lister->LoadOverview();
    for (const console::Key& k : startKeys) console.pushKey(k);
    if (!start) return;
    lister->StartLister();
    EXPECT_EQ(lister->page().checkInvariant(), "") << "the page after the start";
  }

  // Feeds the keys to the key loop, one dispatch per key the loop reads; the
  // keys a feature reads itself are taken by it.
  void press(std::initializer_list<console::Key> keys) {
    for (const console::Key& k : keys) console.pushKey(k);
    run();
  }
  void type(const std::string& text) {
    for (char c : text) console.pushKey(keyOf(c));
  }
  // Presses `k` (S or L), types `text` at the prompt and ends it with Enter.
  void searchFor(const console::Key& k, const std::string& text) {
    console.pushKey(k);
    type(text);
    console.pushKey(key(console::scan::enter, 13));
    run();
  }
  // The page invariant must hold after every key.
  void run() {
    while (console.keysLeft() > 0) {
      lister->HandleKey(console.readKey());
      EXPECT_EQ(lister->page().checkInvariant(), "") << "the page after a key";
    }
  }
  // The first time a feature waits for a key that the script does not hold,
  // `look` sees the screen as it is then and `answer` is pressed.
  void whenWaiting(std::function<void(console::TestConsole&)> look, console::Key answer) {
    console.onScriptEnd = [this, look = std::move(look), answer](console::TestConsole& c) {
      if (waited_) return;
      waited_ = true;
      look(c);
      c.pushKey(answer);
    };
  }
  [[nodiscard]] bool waited() const { return waited_; }

  // A typed character: plain letters and punctuation as the keyboard sends
  // them, other bytes (code page 437 letters) with scan code 0.
  static console::Key keyOf(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 128 ? charKey(c) : key(0, byte);
  }

  ScratchDir dir;  // first: the current directory for everything below
  console::TestConsole console;
  std::unique_ptr<lister::Lister> lister;

 private:
  bool waited_ = false;
};

inline const console::Key kEnter = key(console::scan::enter, 13);
inline const console::Key kEsc = key(console::scan::esc, 27);

}  // namespace lister_test
