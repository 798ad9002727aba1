// The forward search through the key loop: where the scan starts (the first
// list row is skipped), what a hit shows and marks, the end-of-list rule after a
// hit in the last line, the miss bar, a key that stops the scan, and L.
#include <gtest/gtest.h>

#include <cctype>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "driven_lister.h"
#include "text/ascii_case.h"
#include "text/pad_trim.h"

namespace {

using lister_test::DrivenLister;
using lister_test::kEnter;
using lister_test::kEsc;
using lister_test::key;
using lister_test::shownLines;

// Used for expected rows and for N alike; it goes with the height of 25 given to each DrivenLister
// here.
constexpr int kR = 23;  // list rows on a 25-row screen
const console::Key kS = lister_test::charKey('s');
const console::Key kL = lister_test::charKey('L');

// 100 lines "L1 ..." to "L100 ..." with a few words to find.
std::string searchList(int lines = 100) {
  std::string text;
  for (int k = 1; k <= lines; ++k) {
    std::string line = "L" + std::to_string(k) + " ";
    switch (k) {
      case 1:
        line += "ALPHA only on the first line";
        break;
      case 30:
        line += "a Zip archive";
        break;
      case 45:
        line += "wordx";
        break;
      case 60:
        line += "another zip and zip again";
        break;
      case 70:
        // The literal is split because a hex escape takes in all hex digits that follow, and 'b'
        // and 'e' would be read as part of it.
        line +=
            "\x81"
            "ber";
        break;
      case 100:
        line += "LASTWORD";
        break;
      default:
        line += "plain line";
        break;
    }
    text += line + "\r\n";
  }
  return text;
}

lister_test::ListSpec spec(std::string text) {
  lister_test::ListSpec s;
  s.text = std::move(text);
  return s;
}

// Both ends are included; last must not be less than first - 1, or the size would wrap round.
std::vector<int> range(int first, int last) {
  std::vector<int> v(static_cast<std::size_t>(last - first + 1));
  std::iota(v.begin(), v.end(), first);
  return v;
}

// Rows for the lines first..last, then blank rows up to R.
std::vector<int> page(int first, int last = 0) {
  // A last of 0 stands for a full page, so page(30) means 30 to 52. The zeros added by resize are
  // the blank rows: page(90, 100) is 11 numbers and 12 zeros.
  std::vector<int> v = range(first, last == 0 ? first + kR - 1 : last);
  v.resize(kR, 0);
  return v;
}

struct FindCase {
  const char* what;
  std::string text;
  int topLine;  // 0: a miss, the page stays at lines 1 to 23
};

const FindCase kFindCases[] = {
    {"the first list row is not searched", "alpha", 0},
    {"the second list row is", "L2 ", 2},
    {"lower case finds mixed case", "zip", 30},
    {"upper case finds mixed case", "ZIP", 30},
    {"blanks at the end match a short line", "wordx   ", 45},
    {"a text of 80 characters matches a whole row", "L45 wordx" + std::string(71, ' '), 45},
    {"a text longer than 80 characters never", "L45 wordx" + std::string(72, ' '), 0},
    {"a byte above 127 matches itself",
     "\x81"
     "BER",
     70},
    {"and is not upper-cased",
     "\x9a"
     "ber",
     0},
    {"not in the list", "nowhere", 0},
};

// Failures name the case, not its bytes.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.what; }

class Find : public ::testing::TestWithParam<FindCase> {};

// The keys are queued in the order they will be needed, and nothing happens until run().
TEST_P(Find, FromTheStart) {
  const FindCase& c = GetParam();
  DrivenLister t(spec(searchList()), 25);
  t.console.pushKey(kS);
  t.type(c.text);
  // The entry holds the text as typed when Enter comes.
  std::string entry;
  t.whenWaiting(
      [&](console::TestConsole& con) { entry = DrivenLister::entryShown(con, c.text.size()); },
      kEnter);
  // Only a miss stops at a bar that needs a key, so only then is an Esc queued to dismiss it.
  if (c.topLine == 0) t.whenWaiting([](console::TestConsole&) {}, kEsc);
  t.run();
  EXPECT_EQ(entry, c.text);
  if (c.topLine == 0) {
    EXPECT_TRUE(t.waited()) << "the miss waits for a key";
    EXPECT_EQ(t.console.bells(), 1);
    EXPECT_EQ(shownLines(t.console, kR), page(1));
    // Still 1 + 23 + 1 = 25: a miss leaves the page's numbers as they were, not just its rows.
    EXPECT_EQ(t.lister->page().N(), 25);
  } else {
    EXPECT_EQ(t.console.bells(), 0);
    EXPECT_EQ(shownLines(t.console, kR), page(c.topLine));
    EXPECT_EQ(t.lister->page().N(), c.topLine + kR + 1);
  }
  // The scan may have read far beyond the page. Hit or miss, the read position must be back at
  // line N, where the page goes on reading.
  EXPECT_EQ(t.lister->page().list().position(),
            t.lister->page().offsets().get(t.lister->page().N()));
  // A hit marks the text searched for, upper-cased, where it stands.
  if (c.topLine != 0) {
    EXPECT_EQ(t.markedText(), text::upperCase(c.text));
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, Find, ::testing::ValuesIn(kFindCases),
                         [](const ::testing::TestParamInfo<FindCase>& tp) {
                           // Test names may hold only letters, digits and underscores, and must be
                           // unique, so two descriptions must not differ in punctuation alone.
                           std::string name;
                           for (const char* p = tp.param.what; *p != '\0'; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(Search, PromptsInWhiteOnGreenWithTheCursorAtColumn22) {
  DrivenLister t(spec(searchList()), 25);
  t.console.pushKey(kS);
  t.whenWaiting(
      [](console::TestConsole& c) {
        // The prompt is 20 characters long and is followed by one blank, which puts the first
        // typed character in column 22.
        EXPECT_EQ(c.screen().rowText(2), text::padRight(" Enter searchstring:", 80));
        std::string greens;
        // attrRow gives two hex digits for each column, so a whole row is 160 characters.
        for (int i = 0; i < 80; ++i) greens += "2F";
        EXPECT_EQ(c.attrRow(2), greens);
        EXPECT_EQ(c.cursor(), (console::Cursor{22, 2, true}));
        EXPECT_EQ(c.textAttr(), std::optional<std::uint8_t>(0x2F));
      },
      kEnter);
  t.run();
  ASSERT_TRUE(t.waited());
  EXPECT_FALSE(t.console.cursor().visible);
  EXPECT_EQ(t.console.textAttr(), std::nullopt) << "the console's own text colours come back";
}

TEST(Search, AHitMarksTheFirstOccurrenceInUpperCase) {
  DrivenLister t(spec(searchList()), 25);
  t.searchFor(kS, "zip");
  EXPECT_EQ(lister_test::rowOf(t.console, 2), "L30 a ZIP archive");
  // Column c starts at index 2 * (c - 1), so index 12 is column 7, where ZIP begins after "L30 a
  // ".
  const std::string attrs = t.console.attrRow(2);
  EXPECT_EQ(attrs.substr(0, 12), "070707070707");
  EXPECT_EQ(attrs.substr(12, 6), "CECECE") << "columns 7 to 9";
  EXPECT_EQ(attrs.substr(18, 4), "0707");

  t.press({kL});
  EXPECT_EQ(shownLines(t.console, kR), page(60));
  EXPECT_EQ(lister_test::rowOf(t.console, 2), "L60 another ZIP and zip again");
  EXPECT_EQ(t.console.attrRow(2).substr(24, 6), "CECECE");
  EXPECT_EQ(t.console.attrRow(2).substr(40, 6), "070707") << "only the first occurrence";
}

TEST(Search, AgainShowsTheTextAndReportsAMissWithoutMovingThePage) {
  DrivenLister t(spec(searchList()), 25);
  t.searchFor(kS, "zip");
  t.press({kL});
  ASSERT_EQ(shownLines(t.console, kR), page(60));
  // Kept for comparing after the miss: the scan runs to the end of the list, but N must not follow
  // it.
  const std::int64_t n = t.lister->page().N();

  t.whenWaiting(
      [](console::TestConsole& c) {
        const std::string bar = c.screen().rowText(2);
        EXPECT_EQ(bar.substr(0, 18), " Searchstring: zip");
        // The number is one past the last of the 100 lines.
        EXPECT_EQ(bar.substr(58, 20), "Searching line   101");
        EXPECT_EQ(c.screen().rowText(kR + 1),
                  text::padRight(" Searchstring not found! Press a key...", 80));
        EXPECT_EQ(c.attrRow(kR + 1).substr(0, 4), "4F4F");
        // Index 156 is column 79, so the miss bar is checked at both edges of the screen.
        EXPECT_EQ(c.attrRow(kR + 1).substr(156, 4), "4F4F");
      },
      lister_test::charKey('x'));
  t.press({kL});
  ASSERT_TRUE(t.waited());
  EXPECT_EQ(t.console.bells(), 1);
  EXPECT_EQ(t.lister->page().N(), n);
  EXPECT_EQ(shownLines(t.console, kR), page(60));
  EXPECT_EQ(lister_test::rowOf(t.console, 2), "L60 another zip and zip again") << "mark gone";
  EXPECT_EQ(t.lister->page().list().position(), t.lister->page().offsets().get(n));

  // The lines the scan passed are in the table: the page scrolls on as usual.
  t.press({key(console::scan::down)});
  EXPECT_EQ(shownLines(t.console, kR), page(61));
}

TEST(Search, AHitInTheLastLineAppliesTheEndOfListRule) {
  DrivenLister t(spec(searchList()), 25);
  t.searchFor(kS, "lastword");
  // The hit is still moved to the top row, with 22 blank rows below it.
  EXPECT_EQ(shownLines(t.console, kR), page(100, 100));
  EXPECT_EQ(t.lister->page().N(), 100 + kR + 1);
  EXPECT_TRUE(t.lister->page().atEnd());
  // N is 124 here, far past the list, and the table gives the end of the list for it.
  EXPECT_EQ(t.lister->page().offsets().get(t.lister->page().N()), t.lister->page().list().size());

  // Searching again from there finds nothing below and changes nothing.
  t.whenWaiting([](console::TestConsole&) {}, kEsc);
  t.press({kL});
  EXPECT_EQ(t.console.bells(), 1);
  EXPECT_EQ(shownLines(t.console, kR), page(100, 100));
  EXPECT_EQ(t.lister->page().N(), 100 + kR + 1);
}

TEST(Search, AHitNearTheEndLeavesBlankRowsBelowTheList) {
  DrivenLister t(spec(searchList()), 25);
  t.searchFor(kS, "\x81");
  EXPECT_EQ(shownLines(t.console, kR), page(70, 92));
  t.searchFor(kS, "L90 ");
  EXPECT_EQ(shownLines(t.console, kR), page(90, 100));
  EXPECT_EQ(t.lister->page().N(), 90 + kR + 1) << "end-of-list rule: top line + R + 1";
}

TEST(Search, AKeyStopsTheScanAndDismissesTheBar) {
  DrivenLister t(spec(searchList(5000)), 25);
  t.console.pushKey(kS);
  t.type("nowhere");
  t.console.pushKey(kEnter);
  // The key appears after ten polls, long before 5000 lines are read. No second key is queued, so
  // the bar has to take this one.
  t.console.pushKeyAfterPolls(key(console::scan::space, ' '), 10);
  t.run();
  EXPECT_EQ(t.console.keysLeft(), 0u) << "the stopping key is taken by the bar";
  EXPECT_EQ(t.console.bells(), 1);
  EXPECT_EQ(shownLines(t.console, kR), page(1));
  EXPECT_EQ(t.lister->page().N(), 25);
  // An entry of 0 means that the scan never recorded this line.
  EXPECT_EQ(t.lister->page().offsets().get(1000), 0) << "the scan stopped long before line 1000";
  EXPECT_EQ(t.lister->page().list().position(), t.lister->page().offsets().get(25));
}

// L's bar before the scan: the 80-character literal, the text from column 16
// cut at the screen's edge, all in white on green; the progress number then
// overwrites it from column 59.
TEST(Search, AgainBarShowsTheTextFromColumn16InWhiteOnGreen) {
  DrivenLister t(spec(searchList()), 25);
  std::string text;
  while (text.size() < 70) text += "abcdefghij";
  t.enterSearchText(text);
  std::string expected = text::padRight(" Searchstring:", 80);
  // Index 15 is column 16, and 80 - 15 = 65 characters fit. The progress text goes in second
  // because it covers part of the search text.
  expected.replace(15, 65, text.substr(0, 65));
  expected.replace(58, 20, "Searching line   101");
  const auto bar = [&](console::TestConsole& c) {
    EXPECT_EQ(c.screen().rowText(2), expected);
    std::string greens;
    for (int i = 0; i < 80; ++i) greens += "2F";
    EXPECT_EQ(c.attrRow(2), greens);
  };
  t.whenWaiting(bar, kEsc);
  t.press({kL});
  ASSERT_TRUE(t.waited());
  // L keeps the text: the next L shows it again.
  t.whenWaiting(bar, kEsc);
  t.press({kL});
  EXPECT_TRUE(t.waited());
}

TEST(Search, TheEntryTakesAtMost126Characters) {
  DrivenLister t(spec(searchList()), 25);
  t.console.pushKey(kS);
  t.type(std::string(126, 'q') + "rrrr");
  // The entry's last row goes on with the page's blanks after it.
  std::string entry;
  t.whenWaiting([&](console::TestConsole& c) { entry = DrivenLister::entryShown(c, 130); }, kEnter);
  t.whenWaiting([](console::TestConsole&) {}, kEsc);
  t.run();
  ASSERT_TRUE(t.waited());
  // The four extra characters are dropped, so blanks stand where they would have been.
  EXPECT_EQ(entry, std::string(126, 'q') + "    ");
}

TEST(Search, AnEmptyEntryStartsNoSearchAndLAsksAgain) {
  DrivenLister t(spec(searchList()), 25);
  t.press({kS, kEnter});
  EXPECT_EQ(t.console.bells(), 0);
  EXPECT_EQ(shownLines(t.console, kR), page(1));
  EXPECT_EQ(lister_test::rowOf(t.console, 2), "L1 ALPHA only on the first line");

  // L without a text prompts; Esc clears what was typed so far.
  t.console.pushKey(kL);
  t.type("abc");
  std::string prompt;
  std::vector<console::Key> rest = {kEsc};
  for (char c : std::string("L2 ")) rest.push_back(DrivenLister::keyOf(c));
  rest.push_back(kEnter);
  t.whenWaiting([&](console::TestConsole& c) { prompt = c.screen().rowText(2).substr(0, 24); },
                rest);
  t.run();
  EXPECT_EQ(prompt, " Enter searchstring: abc");
  EXPECT_EQ(t.markedText(), "L2 ");
  EXPECT_EQ(shownLines(t.console, kR), page(2));
}

TEST(Search, ProgressNumberWiderThanFiveIsShownWhole) {
  DrivenLister t(spec(searchList(100500)), 25);
  t.console.pushKey(kS);
  t.type("nowhere");
  t.console.pushKey(kEnter);
  t.whenWaiting(
      [](console::TestConsole& c) {
        const std::string bar = c.screen().rowText(2);
        // The text still ends in column 78. The sixth digit takes the place of the padding by
        // starting the text one column earlier, at index 57 instead of 58.
        EXPECT_EQ(bar.substr(57, 21), "Searching line 100501");
      },
      kEsc);
  t.run();
  ASSERT_TRUE(t.waited());
}

}  // namespace
