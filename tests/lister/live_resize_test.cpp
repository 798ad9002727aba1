// A window made smaller or bigger while the lister runs: the page laid out
// again with the start's rules (the top line stays, the page filled for the
// new R, the invariant kept, so the next Down, PgDn, End or search acts on the
// new page), and every screen that waits for a key at that moment (the
// overview and tag pick lists, the search prompt, the not-found and list-full
// bars, the exit question, the windows, the introduction and the notices)
// shown again in the new size with what it holds.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "driven_lister.h"
#include "lister/program.h"

namespace {

using console::Key;
using lister_test::charKey;
using lister_test::DrivenLister;
using lister_test::kEnter;
using lister_test::kEsc;
using lister_test::key;
using lister_test::ListSpec;
using lister_test::rowOf;
using lister_test::rowsOf;
using lister_test::shownLines;
using lister_test::statusOf;
namespace scan = console::scan;

const Key kUp = key(scan::up);
const Key kDown = key(scan::down);
const Key kPgDn = key(scan::pgDn);
const Key kEnd = key(scan::end);
const Key kF1 = key(scan::f1);
const Key kSpace = key(scan::space, ' ');

ListSpec numbered(int lines) {
  ListSpec spec;
  spec.text = lister_test::numberedLines(lines);
  return spec;
}

// One step of a script: a key, or the window taking a size.
struct Step {
  std::optional<Key> key;
  int cols = 0;
  int rows = 0;
};
Step press(const Key& k) { return Step{k}; }
Step window(int cols, int rows) { return Step{std::nullopt, cols, rows}; }

void push(console::TestConsole& c, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    if (s.key) {
      c.pushKey(*s.key);
    } else {
      c.pushResize(s.cols, s.rows);
    }
  }
}

// A lister that follows the window, as the program's lister does.
struct Following : DrivenLister {
  // With an .INF (`inf`), the overview the start offers is ended by Esc
  // unless `start` is false: the test then starts the lister itself.
  explicit Following(const ListSpec& spec, int rows, std::optional<std::string> inf = std::nullopt,
                     bool start = true)
      : DrivenLister(spec, rows, inf, {}, false) {
    console.followWindowSize(lister::kMinCols, lister::kMinRows);
    if (!start) return;
    if (inf) console.pushKey(kEsc);
    lister->StartLister();
  }
  void play(const std::vector<Step>& steps) {
    push(console, steps);
    run();
  }
  [[nodiscard]] std::vector<int> shown() const { return shownLines(console, lister->page().R()); }
  [[nodiscard]] long long status() const { return statusOf(console, lister->P() + 1); }
};

// ---- the page ----

// What the list rows and the status line show: lines first to last from the
// first list row, then blank rows.
struct Shown {
  int first, last;
  long long status;
};

struct PageCase {
  const char* name;
  int lines;                 // of the numbered list
  int startRows;             // of the window at the start
  std::vector<Step> before;  // keys and sizes
  int P;                     // after them
  Shown shows;
  std::vector<Key> next;  // then these keys
  Shown nextShows;
  int beeps = 0;  // in all
  friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
};

class PageAfterResize : public testing::TestWithParam<PageCase> {};

TEST_P(PageAfterResize, KeepsTheTopLineAndTheInvariantForTheNewPage) {
  const PageCase& c = GetParam();
  Following t(numbered(c.lines), c.startRows);
  t.play(c.before);
  ASSERT_EQ(t.console.screen().rows(), c.before.back().rows);
  EXPECT_EQ(t.lister->P(), c.P);
  EXPECT_EQ(t.lister->page().R(), c.P - 1);
  EXPECT_EQ(t.shown(), rowsOf(c.shows.first, c.shows.last, c.P - 1));
  EXPECT_EQ(t.status(), c.shows.status);
  EXPECT_EQ(rowOf(t.console, 1), std::string(23, ' ') + "An allfileslisting from Test BBS");
  EXPECT_EQ(rowOf(t.console, c.P + 1).substr(0, 19), "  File : ALLFILES.E");
  for (int row = c.P + 2; row <= t.console.screen().rows(); ++row)
    EXPECT_EQ(rowOf(t.console, row), "") << "row " << row;
  for (const Key& k : c.next) t.press({k});
  EXPECT_EQ(t.shown(), rowsOf(c.nextShows.first, c.nextShows.last, c.P - 1))
      << "after the next keys";
  EXPECT_EQ(t.status(), c.nextShows.status) << "after the next keys";
  EXPECT_EQ(t.console.bells(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PageAfterResize,
    testing::Values(PageCase{.name = "From50To25",
                             .lines = 1000,
                             .startRows = 50,
                             .before = {window(80, 25)},
                             .P = 24,
                             .shows = {.first = 1, .last = 23, .status = 23},
                             .next = {kPgDn},
                             .nextShows = {.first = 24, .last = 46, .status = 46}},
                    PageCase{.name = "From120x50To80x25AndBack",
                             .lines = 1000,
                             .startRows = 50,
                             .before = {window(120, 50), window(80, 25), window(120, 50)},
                             .P = 49,
                             .shows = {.first = 1, .last = 48, .status = 48},
                             .next = {kPgDn},
                             .nextShows = {.first = 49, .last = 96, .status = 96}},
                    PageCase{.name = "From25To60",
                             .lines = 1000,
                             .startRows = 25,
                             .before = {window(80, 60)},
                             .P = 50,
                             .shows = {.first = 1, .last = 49, .status = 49},
                             .next = {kPgDn},
                             .nextShows = {.first = 50, .last = 98, .status = 98}},
                    PageCase{.name = "From25To24",
                             .lines = 1000,
                             .startRows = 25,
                             .before = {window(80, 24)},
                             .P = 23,
                             .shows = {.first = 1, .last = 22, .status = 22},
                             .next = {kPgDn},
                             .nextShows = {.first = 23, .last = 44, .status = 44}},
                    PageCase{.name = "APageDownThenSmaller",
                             .lines = 1000,
                             .startRows = 50,
                             .before = {press(kPgDn), window(80, 25)},
                             .P = 24,
                             .shows = {.first = 49, .last = 71, .status = 71},
                             .next = {kPgDn},
                             .nextShows = {.first = 72, .last = 94, .status = 94}},
                    PageCase{.name = "APageDownThenBigger",
                             .lines = 1000,
                             .startRows = 25,
                             .before = {press(kPgDn), window(80, 50)},
                             .P = 49,
                             .shows = {.first = 24, .last = 71, .status = 71},
                             .next = {kPgDn},
                             .nextShows = {.first = 72, .last = 119, .status = 119}},
                    PageCase{.name = "BiggerThenEnd",
                             .lines = 1000,
                             .startRows = 25,
                             .before = {window(80, 50)},
                             .P = 49,
                             .shows = {.first = 1, .last = 48, .status = 48},
                             .next = {kEnd},
                             .nextShows = {.first = 953, .last = 1000, .status = 999}},
                    PageCase{.name = "DownsThenSmallerThenUp",
                             .lines = 1000,
                             .startRows = 50,
                             .before = {press(kDown), press(kDown), window(80, 24)},
                             .P = 23,
                             .shows = {.first = 3, .last = 24, .status = 24},
                             .next = {kUp},
                             .nextShows = {.first = 2, .last = 23, .status = 23}},
                    // The end view (the last line on the last list row): its first row's
                    // line stays the top line; a bigger page then ends early, under the
                    // end-of-list rule as after PgDn, so Up shows the line above it with
                    // the number of the last list row.
                    PageCase{.name = "EndThenBigger",
                             .lines = 100,
                             .startRows = 25,
                             .before = {press(kEnd), window(80, 50)},
                             .P = 49,
                             .shows = {.first = 78, .last = 100, .status = 99},
                             .next = {kUp},
                             .nextShows = {.first = 77, .last = 100, .status = 124}},
                    PageCase{.name = "EndThenBiggerThenPgDn",
                             .lines = 100,
                             .startRows = 25,
                             .before = {press(kEnd), window(80, 50)},
                             .P = 49,
                             .shows = {.first = 78, .last = 100, .status = 99},
                             .next = {kPgDn},
                             .nextShows = {.first = 78, .last = 100, .status = 99},
                             .beeps = 1},
                    PageCase{.name = "EndThenSmaller",
                             .lines = 100,
                             .startRows = 25,
                             .before = {press(kEnd), window(80, 24)},
                             .P = 23,
                             .shows = {.first = 78, .last = 99, .status = 99},
                             .next = {kDown},
                             .nextShows = {.first = 79, .last = 100, .status = 100},
                             .beeps = 1},
                    PageCase{.name = "AShortListStaysAtTheTop",
                             .lines = 10,
                             .startRows = 25,
                             .before = {window(80, 50)},
                             .P = 49,
                             .shows = {.first = 1, .last = 10, .status = 9},
                             .next = {kUp},
                             .nextShows = {.first = 1, .last = 10, .status = 9},
                             .beeps = 1},
                    PageCase{.name = "AShortListMadeShorterThanThePage",
                             .lines = 30,
                             .startRows = 50,
                             .before = {window(80, 25)},
                             .P = 24,
                             .shows = {.first = 1, .last = 23, .status = 23},
                             .next = {kPgDn},
                             .nextShows = {.first = 24, .last = 30, .status = 29}}),
    [](const testing::TestParamInfo<PageCase>& p) { return std::string(p.param.name); });

TEST(PageAfterResize, TheSearchGoesOnFromTheSecondRowOfTheNewPage) {
  // On 50 rows PgDn shows lines 49 to 96; on 25 rows the page is then 49 to
  // 71, and the search starts at line 50. Had N kept the old page's value it
  // would start at line 75 and miss line 50.
  Following t(numbered(1000), 50);
  t.play({press(kPgDn), window(80, 25)});
  t.searchFor(charKey('S'), "L50 ");
  EXPECT_EQ(t.shown(), rowsOf(50, 72, 23));
  EXPECT_EQ(t.console.bells(), 0);
  t.searchFor(charKey('L'), "");  // L: the same text again, not found below
  EXPECT_EQ(t.shown(), rowsOf(50, 72, 23));
  EXPECT_EQ(t.console.bells(), 1);
}

TEST(PageAfterResize, BelowTheMinimumNothingChangesUntilTheWindowFitsAgain) {
  Following t(numbered(1000), 25);
  t.play({window(80, 20), press(kDown), press(kDown), window(80, 40)});
  EXPECT_EQ(t.console.droppedKeys(), 2);
  EXPECT_EQ(t.lister->page().R(), 38);
  EXPECT_EQ(t.shown(), rowsOf(1, 38, 38));
  EXPECT_EQ(t.console.bells(), 0);
}

TEST(PageAfterResize, SmoothScrollingGoesOnOverTheNewPage) {
  // Smooth scrolling waits for no key, so it takes the new size itself: after
  // the first step the page has 38 rows, and the end of 100 lines is reached
  // with line 62 on top, 60 steps from line 2, where 23 rows would need 75.
  Following t(numbered(100), 25);
  t.console.pushKeys({kDown, kSpace});
  t.console.pushResize(80, 40);
  t.run();
  EXPECT_EQ(t.lister->page().R(), 38);
  EXPECT_EQ(t.console.delays().size(), 60u);
  EXPECT_EQ(t.shown(), rowsOf(62, 99, 38));
  EXPECT_EQ(t.status(), 99);
  EXPECT_EQ(rowOf(t.console, 40).substr(0, 19), "  File : ALLFILES.E");
  EXPECT_EQ(t.console.bells(), 0);
}

TEST(PageAfterResize, AColumnsOnlyChangeIsNoNewLayout) {
  // The list keeps the left 80 columns of a wider window.
  Following t(numbered(1000), 25);
  const console::Screen before = t.console.screen();
  push(t.console, {window(132, 25), press(kDown)});
  EXPECT_EQ(t.console.readKey(), kDown);
  EXPECT_EQ(t.console.screen(), before);
  EXPECT_EQ(t.console.repaints(), 1);
}

// ---- screens open at the resize ----

// A lister on `rows` rows plays `steps`; at the first key wait that finds the
// script used up, the screen (with the cursor) is kept and `answer` is pressed.
struct WaitingRun {
  WaitingRun(const ListSpec& spec, int rows, const std::vector<Step>& steps,
             const std::vector<Key>& answer, std::optional<std::string> inf = std::nullopt,
             bool start = true)
      : t(spec, rows, std::move(inf), start) {
    t.console.onScriptEnd = [this, answer](console::TestConsole& c) {
      if (seen) return;
      seen = c.screen();
      cursor = c.cursor();
      for (const Key& k : answer) c.pushKey(k);
    };
    if (start) t.play(steps);
  }
  Following t;
  std::optional<console::Screen> seen;
  console::Cursor cursor;
};

ListSpec fileList() {
  ListSpec spec;
  for (int i = 1; i <= 60; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    spec.text += "FILE" + n + ".ZIP  File number " + n + "\r\n";
  }
  return spec;
}

// The screen of a modal opened on the new size straight away, against the one
// opened on the old size and then resized: the same, cursor included.
struct ModalCase {
  const char* name;
  std::vector<Key> opening;  // the keys that open it (and act in it)
  std::vector<Key> answer;
  // Whether a bigger window is tried too: the page's pick list keeps the
  // names of the page it was opened on, which a bigger page has more of.
  bool bigger = true;
  friend void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }
};

class ModalAtResize : public testing::TestWithParam<ModalCase> {};

TEST_P(ModalAtResize, IsShownAsIfOpenedInTheNewSize) {
  const ModalCase& c = GetParam();
  for (const auto& [from, to] : {std::pair{25, 50}, std::pair{50, 25}, std::pair{25, 24}}) {
    if (to > from && !c.bigger) continue;
    std::vector<Step> steps;
    for (const Key& k : c.opening) steps.push_back(press(k));
    WaitingRun fresh(fileList(), to, steps, c.answer);
    steps.push_back(window(80, to));
    WaitingRun resized(fileList(), from, steps, c.answer);
    ASSERT_TRUE(fresh.seen && resized.seen) << c.name;
    EXPECT_EQ(*resized.seen, *fresh.seen) << c.name << " " << from << " to " << to << ":\n"
                                          << resized.t.console.dump();
    EXPECT_EQ(resized.cursor, fresh.cursor) << c.name;
    // What the answer does, it does on the new page.
    EXPECT_EQ(resized.t.console.screen(), fresh.t.console.screen()) << c.name << " after";
    EXPECT_EQ(resized.t.lister->tagList().names(), fresh.t.lister->tagList().names()) << c.name;
    EXPECT_EQ(resized.t.console.bells(), fresh.t.console.bells()) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modals, ModalAtResize,
    testing::Values(ModalCase{"Help", {kF1}, {kEsc}}, ModalCase{"Info", {charKey('i')}, {kEnter}},
                    ModalCase{"ExitQuestionAnsweredNo", {kEsc}, {charKey('n')}},
                    ModalCase{"SearchPromptKeepsTheText",
                              {charKey('s'), charKey('F'), charKey('i'), charKey('l')},
                              {charKey('e'), charKey('4'), charKey('0'), kEnter}},
                    ModalCase{"TagPickListKeepsHighlightAndMarks",
                              {charKey('t'), kDown, kSpace, kDown, kDown, kSpace, kDown},
                              {kSpace, kEnter},
                              false},
                    ModalCase{"TagListView",
                              {charKey('t'), kSpace, kDown, kSpace, kEnter, charKey('v'), kDown},
                              {kEnter}}),
    [](const testing::TestParamInfo<ModalCase>& p) { return std::string(p.param.name); });

TEST(ModalAtResize, TheExitQuestionAnsweredYesEndsTheLister) {
  Following t(fileList(), 25);
  push(t.console, {press(kEsc), window(80, 50), press(charKey('y'))});
  EXPECT_FALSE(t.lister->HandleKey(t.console.readKey()));
}

// The file offset of line k of a numbered list.
std::int32_t lineOffset(const ListSpec& s, int k) {
  std::int64_t at =
      lister_test::listStartOf(s) + 4 +
      static_cast<std::int64_t>(s.bbsName.size() + s.sysopName.size() + s.phoneNumber.size());
  for (const std::string& l : s.infoLines) at += 1 + static_cast<std::int64_t>(l.size());
  for (int i = 1; i < k; ++i)
    at += static_cast<std::int64_t>(("L" + std::to_string(i) + "\r\n").size());
  return static_cast<std::int32_t>(at);
}

TEST(ModalAtResize, TheOverviewKeepsItsHighlightAndJumpsOnTheNewPage) {
  const ListSpec spec = numbered(1000);
  const std::string inf = lister_test::infRecord(1, "Archivers", lineOffset(spec, 1)) +
                          lister_test::infRecord(2, "Games", lineOffset(spec, 301)) +
                          lister_test::infRecord(3, "Text", lineOffset(spec, 501));

  const std::vector<Step> opening{press(charKey('a')), press(kDown), press(kDown)};
  WaitingRun fresh(spec, 50, opening, {kEnter}, inf);
  std::vector<Step> steps = opening;
  steps.push_back(window(80, 50));
  WaitingRun resized(spec, 25, steps, {kEnter}, inf);
  ASSERT_TRUE(fresh.seen && resized.seen);
  EXPECT_EQ(*resized.seen, *fresh.seen) << resized.t.console.dump();
  EXPECT_EQ(resized.t.shown(), rowsOf(501, 548, 48));
  EXPECT_EQ(resized.t.status(), 48);
  EXPECT_EQ(resized.t.console.screen(), fresh.t.console.screen());
}

TEST(ModalAtResize, TheOverviewOfTheStartStandsOverBlankListRows) {
  const std::string inf = lister_test::infRecord(1, "All", lineOffset(numbered(100), 1));
  WaitingRun fresh(numbered(100), 50, {}, {kEsc}, inf, false);
  push(fresh.t.console, {press(kDown)});
  fresh.t.lister->StartLister();
  WaitingRun resized(numbered(100), 25, {}, {kEsc}, inf, false);
  push(resized.t.console, {press(kDown), window(80, 50)});
  resized.t.lister->StartLister();
  ASSERT_TRUE(fresh.seen && resized.seen);
  EXPECT_EQ(*resized.seen, *fresh.seen) << resized.t.console.dump();
  EXPECT_EQ(rowOf(resized.t.console, 2), "L1");
  EXPECT_EQ(resized.t.console.screen(), fresh.t.console.screen());
}

TEST(ModalAtResize, TheNotFoundBarGoesOnTheNewLastListRowOverThePageAsBefore) {
  WaitingRun run(
      numbered(1000), 25,
      {press(kDown), press(charKey('s')), press(charKey('z')), press(kEnter), window(80, 50)},
      {charKey('x')});
  ASSERT_TRUE(run.seen);
  const console::Screen& seen = *run.seen;
  EXPECT_EQ(seen.rowText(49).substr(0, 40), " Searchstring not found! Press a key... ");
  EXPECT_EQ(seen.at(1, 49).attr, 0x4F);
  // The page the search started from (top line 2), for the new size.
  for (int row = 2; row <= 48; ++row) {
    std::string text = seen.rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, "L" + std::to_string(row)) << row;
  }
  EXPECT_EQ(run.t.shown(), rowsOf(2, 49, 48));
  EXPECT_EQ(run.t.status(), 49);
  EXPECT_EQ(run.t.console.keysLeft(), 0u);
}

TEST(ModalAtResize, TheListFullBarGoesOnTheNewLastListRow) {
  // 99 names listed by T from the pages below the first (lines 24 on, 23 a
  // page), then back at the top.
  ListSpec spec = fileList();
  for (int i = 61; i <= 140; ++i) spec.text += "MORE" + std::to_string(i) + ".ZIP  and more\r\n";
  Following t(spec, 25);
  std::vector<Step> listing;
  for (int listed = 0; listed < 99;) {
    listing.insert(listing.end(), {press(kPgDn), press(charKey('t'))});
    for (int item = 0; item < 23 && listed < 99; ++item, ++listed)
      listing.insert(listing.end(), {press(kSpace), press(kDown)});
    listing.push_back(press(kEnter));
  }
  listing.push_back(press(key(scan::home)));
  t.play(listing);
  ASSERT_EQ(t.lister->tagList().size(), 99u);
  std::optional<console::Screen> seen;
  t.console.onScriptEnd = [&](console::TestConsole& c) {
    if (seen) return;
    seen = c.screen();
    c.pushKey(charKey('x'));
  };
  t.play({press(charKey('t')), press(kSpace), press(kDown), press(kSpace), press(kEnter),
          window(80, 50)});
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->rowText(49).substr(0, 20), " The list is full: i");
  EXPECT_EQ(seen->rowText(48).substr(0, 10), "FILE47.ZIP");  // the page, no box over it
  EXPECT_EQ(seen->rowText(8).substr(0, 10), "FILE07.ZIP");
  EXPECT_EQ(t.lister->tagList().size(), 100u);
  EXPECT_EQ(rowOf(t.console, 49).substr(0, 10), "FILE48.ZIP");  // the page drawn after the key
}

// ---- the introduction and the notices ----

// The whole program on ALLFILES.EXE (`lines` numbered lines, the .INF when
// `inf`) on a console of `rows` rows: the script `steps` first, then at each
// key wait that finds it used up the screen is kept and the next of `answers`
// pressed; the run stops at the wait after the last answer.
struct ProgramRun {
  ProgramRun(int lines, bool inf, int rows, const std::vector<Step>& steps,
             std::vector<Key> answers)
      : console(rows) {
    lister_test::writeFile("ALLFILES.EXE", lister_test::buildListExe(numbered(lines)));
    if (inf) lister_test::writeFile("ALLFILES.INF", "");
    push(console, steps);
    console.onScriptEnd = [this, answers](console::TestConsole& c) {
      screens.push_back(c.dump());
      if (screens.size() <= answers.size()) c.pushKey(answers[screens.size() - 1]);
    };
    try {
      (void)lister::RunProgram(console, {.listPath = "ALLFILES.EXE"}, report);
    } catch (const console::TestConsole::ScriptEnded&) {
    }
  }
  lister_test::ScratchDir dir;  // first: the current directory for the run
  console::TestConsole console;
  std::vector<std::string> screens;  // at each key wait
  std::string report;
};

TEST(IntroductionAtResize, TheLinesAreWrittenAgainAndTheListerStartsInTheNewSize) {
  // Each screen as it stands on 25 rows made 40 against the one shown on 40
  // rows from the start; the notices stand below the introduction. After the
  // introduction the lister's first page has the new size too.
  struct Case {
    const char* what;
    int lines;
    bool inf;
    bool notice;
  };
  for (const Case& c :
       {Case{.what = "the introduction", .lines = 100, .inf = true, .notice = false},
        Case{.what = "the missing .INF notice", .lines = 100, .inf = false, .notice = true},
        Case{.what = "the empty list notice", .lines = 0, .inf = true, .notice = true}}) {
    ProgramRun fresh(c.lines, c.inf, 40, {}, {kSpace, kSpace});
    std::vector<Step> steps;
    if (c.notice) steps.push_back(press(kSpace));
    steps.push_back(window(80, 40));
    ProgramRun resized(c.lines, c.inf, 25, steps, {kSpace, kSpace});
    const std::vector<std::string> expected(fresh.screens.begin() + (c.notice ? 1 : 0),
                                            fresh.screens.end());
    ASSERT_EQ(expected.size(), c.notice ? 1u : 3u) << c.what;
    EXPECT_EQ(resized.screens, expected) << c.what;
    EXPECT_EQ(resized.console.screen().rows(), 40) << c.what;
  }
}

}  // namespace
