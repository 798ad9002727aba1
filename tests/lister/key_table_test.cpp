// The key table against the manual page (every key of the table documented in
// its KEYS section, every key documented there in the table), one row per key
// and mode, and the order in which the key loop tests a key's scan code and
// its letter.
#include "lister/key_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driven_lister.h"

namespace {

using lister::KeyBinding;
using lister::keyTable;
using lister_test::DrivenLister;
using lister_test::key;

constexpr const char* kManualPage = QUOBRIX_SOURCE_DIR "/doc/quobrix.1";

// The words of a request line's arguments: quoted or not, "\-" as "-", and
// the punctuation between alternating fonts (", ") dropped.
std::vector<std::string> tagWords(const std::string& arguments) {
  std::vector<std::string> words;
  std::string word;
  const auto finish = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const char c = arguments[i];
    if (c == '\\' && i + 1 < arguments.size()) {
      word += arguments[++i];
    } else if (c == ' ' || c == '\t' || c == '"' || c == ',') {
      finish();
    } else {
      word += c;
    }
  }
  finish();
  return words;
}

// The keys the page's "In the list" part of KEYS names: the tags of its
// tagged paragraphs (the line after each .TP), as ".BR Up \", \" Down" or ".B S".
std::set<std::string> documentedKeys() {
  std::ifstream page(kManualPage);
  std::vector<std::string> lines;
  for (std::string line; std::getline(page, line);) lines.push_back(line);
  std::set<std::string> keys;
  bool inList = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.starts_with(".SH") || line.starts_with(".SS")) inList = line == ".SS In the list";
    if (!inList || !line.starts_with(".TP") || i + 1 >= lines.size()) continue;
    std::string tag = lines[i + 1];
    if (tag.starts_with(".")) tag.erase(0, std::min(tag.find(' '), tag.size()));
    for (const std::string& word : tagWords(tag)) keys.insert(word);
  }
  return keys;
}

std::string joined(const std::set<std::string>& names) {
  std::ostringstream out;
  for (const std::string& name : names) out << ' ' << name;
  return out.str();
}

TEST(KeyTable, EveryKeyIsOnTheManualPageAndEveryKeyThereIsInTheTable) {
  const std::set<std::string> documented = documentedKeys();
  ASSERT_FALSE(documented.empty()) << "no keys found in the KEYS section of " << kManualPage;
  std::set<std::string> inTable;
  for (const KeyBinding& row : keyTable()) inTable.insert(std::string(row.manualName));
  std::set<std::string> undocumented;
  for (const std::string& name : inTable)
    if (!documented.contains(name)) undocumented.insert(name);
  std::set<std::string> missing;
  for (const std::string& name : documented)
    if (!inTable.contains(name)) missing.insert(name);
  EXPECT_TRUE(undocumented.empty())
      << "in the key table, not on the manual page:" << joined(undocumented);
  EXPECT_TRUE(missing.empty()) << "on the manual page, not in the key table:" << joined(missing);
}

// A second row for a key in the same mode would never be reached, and the
// help window would show both.
TEST(KeyTable, EachKeyHasOneRowInEachMode) {
  for (const bool requestMode : {false, true}) {
    std::set<std::pair<lister::KeyMatch, std::uint8_t>> seen;
    for (const KeyBinding& row : keyTable()) {
      if (row.mode == (requestMode ? lister::KeyMode::tagMode : lister::KeyMode::requestMode))
        continue;
      EXPECT_TRUE(seen.insert({row.match, row.code}).second)
          << row.manualName << " twice, request mode " << requestMode;
    }
  }
}

// What shows at the first key wait after one key that brings a scan code of
// the table and a letter of the table at once, or a letter not taken now.
struct OrderCase {
  const char* what;
  console::Key key;
  bool requestMode = false;
  const char* shown;  // a text of the screen that waits
  console::Key answer;
};

const OrderCase kOrderCases[] = {
    {.what = "F1's scan code before the letter I",
     .key = key(console::scan::f1, 'I'),
     .shown = "Search item",
     .answer = lister_test::kEsc},
    {.what = "the letter I before Esc's scan code",
     .key = key(console::scan::esc, 'i'),
     .shown = " Info ",
     .answer = lister_test::kEsc},
    {.what = "A without an area file left to Esc's scan code",
     .key = key(console::scan::esc, 'A'),
     .shown = "Do you really want to exit? (Y/N)",
     .answer = lister_test::charKey('n')},
    {.what = "R in the tag mode left to Esc's scan code",
     .key = key(console::scan::esc, 'r'),
     .shown = "Do you really want to exit? (Y/N)",
     .answer = lister_test::charKey('n')},
    {.what = "T in the request mode left to Esc's scan code",
     .key = key(console::scan::esc, 'T'),
     .requestMode = true,
     .shown = "Do you really want to exit? (Y/N)",
     .answer = lister_test::charKey('n')},
};

TEST(HandleKey, TestsTheMovesAndF1FirstThenTheLetterThenLeftRightSpaceAndEsc) {
  for (const OrderCase& c : kOrderCases) {
    DrivenLister t(lister_test::ListSpec{.text = lister_test::numberedLines(100)}, 25,
                   {.config = lister_test::routesConfig(false, c.requestMode)});
    std::string screen;
    t.whenWaiting(
        [&](console::TestConsole& con) {
          for (int row = 1; row <= con.screen().rows(); ++row) screen += con.screen().rowText(row);
        },
        c.answer);
    t.press({c.key});
    ASSERT_TRUE(t.waited()) << c.what;
    EXPECT_NE(screen.find(c.shown), std::string::npos) << c.what;
    EXPECT_EQ(t.console.bells(), 0) << c.what;
  }
}

}  // namespace
