// A lister started on a list executable (or a plain-text list) in a scratch directory, driven key
// by key through the console's test double: what the search, window and overview tests share. What
// a test sets up goes through the program's own ways in (the files the lister reads, the keys it
// takes); what it looks at is the page, the opened list and the screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/test_console.h"
#include "list_fixture.h"
#include "lister/lister.h"
#include "lister/open_list_source.h"

namespace lister_test {

// The search's mark over the text found: blinking yellow on red.
inline constexpr std::uint8_t kSearchMark = 0xCE;

class DrivenLister {
 public:
  // What the scratch directory holds besides the list, and how the lister starts.
  struct Setup {
    // ALLFILES.INF, when given.
    std::optional<std::string> inf{};
    // VIVOVERA.CFG, when not empty: the configuration the lister starts with.
    std::string config{};
    // There for the start (the overview it offers).
    std::vector<console::Key> startKeys{};
    // Without it the test starts the lister itself.
    bool start = true;
    // The list's text alone as the plain-text list FILES.BBS.
    bool plainText = false;
  };

  // Writes ALLFILES.EXE (or FILES.BBS) from `spec` and the files of `setup`
  // into a scratch directory, opens the list, loads the overview and starts
  // the lister as `setup` says.
  DrivenLister(const ListSpec& spec, int rows, const Setup& setup) : console(rows) {
    const std::string name = setup.plainText ? "FILES.BBS" : "ALLFILES.EXE";
    writeFile(name, setup.plainText ? spec.text : buildListExe(spec));
    if (setup.inf) writeFile("ALLFILES.INF", *setup.inf);
    if (!setup.config.empty()) writeFile("VIVOVERA.CFG", setup.config);
    opened = lister::OpenList(console, dir.path() + "/" + name);
    lister = std::make_unique<lister::Lister>(console, opened);
    lister->LoadOverview();
    for (const console::Key& k : setup.startKeys) console.pushKey(k);
    if (!setup.start) return;
    lister->StartLister();
    EXPECT_EQ(lister->page().checkInvariant(), "") << "the page after the start";
  }
  DrivenLister(const ListSpec& spec, int rows, std::optional<std::string> inf = std::nullopt,
               std::initializer_list<console::Key> startKeys = {}, bool start = true)
      : DrivenLister(spec, rows,
                     Setup{.inf = std::move(inf), .startKeys = startKeys, .start = start}) {}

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
  // The next time a feature waits for a key that the script does not hold,
  // `look` sees the screen as it is then and `answer` is pressed (its keys in
  // turn). Waits are answered in the order they were asked for; a wait with
  // none left for it ends the script.
  void whenWaiting(std::function<void(console::TestConsole&)> look,
                   std::vector<console::Key> answer) {
    waits_.push_back({std::move(look), std::move(answer)});
    console.onScriptEnd = [this](console::TestConsole& c) {
      if (answered_ == waits_.size()) return;
      const Wait w = waits_[answered_++];  // a look may ask for more waits
      w.look(c);
      for (const console::Key& k : w.answer) c.pushKey(k);
    };
  }
  void whenWaiting(std::function<void(console::TestConsole&)> look, console::Key answer) {
    whenWaiting(std::move(look), std::vector<console::Key>{answer});
  }
  // Every wait asked for has come.
  [[nodiscard]] bool waited() const { return !waits_.empty() && answered_ == waits_.size(); }

  // S, `text` typed at the prompt and Enter: the search for it, which L then
  // searches for again; the bar of a miss is ended by Esc.
  void enterSearchText(const std::string& text) {
    const auto before = std::move(console.onScriptEnd);
    bool dismissed = false;
    console.onScriptEnd = [&dismissed](console::TestConsole& c) {
      if (dismissed) return;
      dismissed = true;
      c.pushKey(key(console::scan::esc, 27));
    };
    searchFor(charKey('S'), text);
    console.onScriptEnd = before;
  }
  // What the search prompt's entry shows of its first `length` characters:
  // from column 22 of row 2 on, running on at the screen's edge.
  [[nodiscard]] static std::string entryShown(const console::TestConsole& c, std::size_t length) {
    std::string shown = c.screen().rowText(2).substr(21);
    for (int row = 3; shown.size() < length && row <= c.screen().rows(); ++row)
      shown += c.screen().rowText(row);
    return shown.substr(0, length);
  }
  // The text the search marked on the first list row (empty without a mark).
  [[nodiscard]] std::string markedText() const {
    std::string marked;
    for (int col = 1; col <= console.screen().cols(); ++col) {
      const console::Cell& cell = console.screen().at(col, 2);
      if (cell.attr == kSearchMark) marked += static_cast<char>(cell.ch);
    }
    return marked;
  }

  // A typed character: plain letters and punctuation as the keyboard sends
  // them, other bytes (code page 437 letters) with scan code 0.
  static console::Key keyOf(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 128 ? charKey(c) : key(0, byte);
  }

  ScratchDir dir;  // first: the current directory for everything below
  console::TestConsole console;
  list::OpenedList opened;
  std::unique_ptr<lister::Lister> lister;

 private:
  struct Wait {
    std::function<void(console::TestConsole&)> look;
    std::vector<console::Key> answer;
  };
  std::vector<Wait> waits_;
  std::size_t answered_ = 0;
};

// VIVOVERA.CFG with an outbound directory, a netmail directory, both (the
// request mode) or neither (the tag mode).
// The list's own BBS line is a good one, so that R opens its pick list at once.
inline std::string routesConfig(bool outbound, bool netmail) {
  return std::string(outbound ? "Outbound /out\r\n" : "\r\n") +
         (netmail ? "Netmail /net\r\n" : "\r\n") + "2\r\n280\r\n1\r\n0\r\nALLFILES.EXE 2:281/527 C\r\n";
}

inline const console::Key kEnter = key(console::scan::enter, 13);
inline const console::Key kEsc = key(console::scan::esc, 27);

}  // namespace lister_test
