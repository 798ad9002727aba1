// The key loop's scrolling on a 25-row screen (R = 23): lines, pages, the
// start, the end, End stopped by a key, smooth scrolling, and short lists.
#include <gtest/gtest.h>

#include "list_fixture.h"

namespace {

using console::Key;
using lister_test::key;
using lister_test::rowsOf;
using lister_test::StartedLister;
namespace scan = console::scan;

const Key U = key(scan::up, 0);
const Key D = key(scan::down, 0);
const Key PD = key(scan::pgDn, 0);
const Key PU = key(scan::pgUp, 0);
const Key HOME = key(scan::home, 0);
const Key END = key(scan::end, 0);
const Key SPACE = key(scan::space, ' ');

std::vector<Key> times(int n, const Key& k) {
  return std::vector<Key>(static_cast<std::size_t>(n), k);
}
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct ScrollCase {
  const char* name;
  std::vector<Key> keys;
  int first, last;  // lines shown from list row 1 on, then blank rows
  long long status;
  int beeps;
  friend void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }
};

class HundredLines : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(HundredLines, ShowsTheRightPage) {
  const ScrollCase& c = GetParam();
  StartedLister s(lister_test::numberedLines(100));
  for (const Key& k : c.keys) ASSERT_TRUE(s.press(k));
  EXPECT_EQ(s.shown(), rowsOf(c.first, c.last, 23)) << c.name;
  EXPECT_EQ(s.status(), c.status) << c.name;
  EXPECT_EQ(s.console.bells(), c.beeps) << c.name;
}

const std::vector<Key> to70 = times(69, D);  // lines 70 to 92 on the page

INSTANTIATE_TEST_SUITE_P(
    Cases, HundredLines,
    ::testing::Values(
        ScrollCase{"start", {}, 1, 23, 23, 0}, ScrollCase{"down", {D}, 2, 24, 24, 0},
        ScrollCase{"down up", {D, U}, 1, 23, 23, 0},
        ScrollCase{"up at the top beeps", {D, U, U}, 1, 23, 23, 1},
        ScrollCase{"pgdn", {PD}, 24, 46, 46, 0}, ScrollCase{"pgdn pgup", {PD, PU}, 1, 23, 23, 0},
        ScrollCase{"pgup at the top beeps", {PU}, 1, 23, 23, 1},
        ScrollCase{"down to look-ahead 100", times(76, D), 77, 99, 99, 0},
        ScrollCase{"down at the end: end view", times(77, D), 78, 100, 100, 1},
        ScrollCase{"down at the end twice", times(78, D), 78, 100, 100, 2},
        ScrollCase{"up after the end view", times(77, D) + std::vector<Key>{U}, 76, 98, 98, 1},
        ScrollCase{"pgdn near the end", to70 + std::vector<Key>{PD}, 93, 100, 99, 0},
        ScrollCase{"pgdn at the end beeps", to70 + std::vector<Key>{PD, PD}, 93, 100, 99, 1},
        ScrollCase{"end at the end changes nothing", to70 + std::vector<Key>{PD, END}, 93, 100, 99,
                   0},
        ScrollCase{"up from a page that ended early", to70 + std::vector<Key>{PD, U}, 92, 100, 114,
                   0},
        ScrollCase{"pgup from a page that ended early", to70 + std::vector<Key>{PD, PU}, 70, 92, 92,
                   0},
        ScrollCase{"end", {END}, 78, 100, 99, 0}, ScrollCase{"end end", {END, END}, 78, 100, 99, 0},
        ScrollCase{"end down", {END, D}, 78, 100, 100, 1},
        ScrollCase{"end up", {END, U}, 76, 98, 98, 0},
        ScrollCase{"end pgup", {END, PU}, 54, 76, 76, 0},
        ScrollCase{"end home", {END, HOME}, 1, 23, 23, 0},
        ScrollCase{"pgdn pgdn home", {PD, PD, HOME}, 1, 23, 23, 0},
        ScrollCase{"home at the top beeps", {HOME}, 1, 23, 23, 1},
        ScrollCase{"keypad 8 is up", {D, key(scan::up, '8')}, 1, 23, 23, 0},
        ScrollCase{"keypad 2 is down", {key(scan::down, '2')}, 2, 24, 24, 0},
        ScrollCase{"end then scroll back to the top", std::vector<Key>{END} + times(76, U), 1, 23,
                   23, 0},
        ScrollCase{"a key without a meaning beeps", {lister_test::charKey('x')}, 1, 23, 23, 1}));

TEST(ShortList, TenLines) {
  StartedLister s(lister_test::numberedLines(10));
  EXPECT_EQ(s.shown(), rowsOf(1, 10, 23));
  EXPECT_EQ(s.status(), 9);
  for (const Key& k : {U, PU, HOME, PD}) ASSERT_TRUE(s.press(k));
  EXPECT_EQ(s.console.bells(), 4);
  EXPECT_EQ(s.shown(), rowsOf(1, 10, 23));
  ASSERT_TRUE(s.press(D));
  EXPECT_EQ(s.console.bells(), 5);
  EXPECT_EQ(s.shown(), rowsOf(2, 10, 23));
  EXPECT_EQ(s.status(), 10);
  // End brings the short page under the invariant; it stays at the top.
  ASSERT_TRUE(s.press(END));
  EXPECT_EQ(s.shown(), rowsOf(1, 10, 23));
  ASSERT_TRUE(s.press(U));
  EXPECT_EQ(s.console.bells(), 6);
}

TEST(ShortList, ExactlyOnePageAndTheLookAhead) {
  StartedLister s(lister_test::numberedLines(24));
  EXPECT_EQ(s.shown(), rowsOf(1, 23, 23));
  EXPECT_EQ(s.status(), 23);
  ASSERT_TRUE(s.press(D));  // the look-ahead line 24 is the last: end view
  EXPECT_EQ(s.console.bells(), 1);
  EXPECT_EQ(s.shown(), rowsOf(2, 24, 23));
  EXPECT_EQ(s.status(), 24);
}

TEST(EndStoppedByAKey, ShowsAWholePageAndLeavesTheKey) {
  StartedLister s(lister_test::numberedLines(100));
  // Ten lines (25 to 34) are read before the key is seen.
  s.console.pushKeyAfterPolls(D, 10);
  ASSERT_TRUE(s.press(END));
  EXPECT_EQ(s.shown(), rowsOf(12, 34, 23));
  EXPECT_EQ(s.status(), 34);
  EXPECT_EQ(s.console.keysLeft(), 1u);
  EXPECT_EQ(s.console.bells(), 0);
  // The remembered scroll key is none: Space does nothing.
  ASSERT_TRUE(s.press(SPACE));
  EXPECT_TRUE(s.console.delays().empty());
  // The waiting key acts as usual.
  ASSERT_TRUE(s.press(s.console.readKey()));
  EXPECT_EQ(s.shown(), rowsOf(13, 35, 23));
}

TEST(EndStoppedByAKey, AKeyAtTheVeryEndStillGivesTheEndView) {
  StartedLister s(lister_test::numberedLines(30));
  s.console.pushKeyAfterPolls(D, 6);  // lines 25..30 read, then the key waits
  ASSERT_TRUE(s.press(END));
  EXPECT_EQ(s.shown(), rowsOf(8, 30, 23));
  EXPECT_EQ(s.status(), 29);
}

TEST(SmoothScrolling, DownToTheEndThenNothingThenUpToTheTop) {
  StartedLister s(lister_test::numberedLines(100));
  ASSERT_TRUE(s.press(D));
  ASSERT_TRUE(s.press(SPACE));
  // From top line 2 to top line 77 (look-ahead 100), no end view.
  EXPECT_EQ(s.shown(), rowsOf(77, 99, 23));
  EXPECT_EQ(s.status(), 99);
  EXPECT_EQ(s.console.delays(), std::vector<int>(75, 100));
  ASSERT_TRUE(s.press(SPACE));  // remembered key is Space now: nothing, no beep
  EXPECT_EQ(s.console.delays().size(), 75u);
  EXPECT_EQ(s.console.bells(), 0);
  ASSERT_TRUE(s.press(U));
  ASSERT_TRUE(s.press(SPACE));
  EXPECT_EQ(s.shown(), rowsOf(1, 23, 23));
  EXPECT_EQ(s.console.delays().size(), 75u + 75u);
  EXPECT_EQ(s.console.bells(), 0);
}

TEST(SmoothScrolling, StoppedByAKeyThatStaysWaiting) {
  StartedLister s(lister_test::numberedLines(100));
  ASSERT_TRUE(s.press(PD));
  s.console.pushKeyAfterPolls(HOME, 3);
  ASSERT_TRUE(s.press(SPACE));
  EXPECT_EQ(s.shown(), rowsOf(27, 49, 23));
  EXPECT_EQ(s.console.keysLeft(), 1u);
}

TEST(SmoothScrolling, HomeKeepsTheDirectionOfTheLastStep) {
  StartedLister s(lister_test::numberedLines(100));
  ASSERT_TRUE(s.press(PD));
  ASSERT_TRUE(s.press(PD));
  ASSERT_TRUE(s.press(U));
  ASSERT_TRUE(s.press(HOME));
  // Up was the last step: Space scrolls up, but Home left the page at the top.
  ASSERT_TRUE(s.press(SPACE));
  EXPECT_TRUE(s.console.delays().empty());
  ASSERT_TRUE(s.press(PD));
  ASSERT_TRUE(s.press(HOME));
  s.console.pushKeyAfterPolls(D, 2);
  ASSERT_TRUE(s.press(SPACE));  // PgDn was the last step: two lines down
  EXPECT_EQ(s.shown(), rowsOf(3, 25, 23));
}

TEST(SmoothScrolling, WithoutAScrollKeyNothingHappens) {
  StartedLister s(lister_test::numberedLines(100));
  ASSERT_TRUE(s.press(SPACE));
  EXPECT_TRUE(s.console.delays().empty());
  EXPECT_EQ(s.console.bells(), 0);
  EXPECT_EQ(s.shown(), rowsOf(1, 23, 23));
}

}  // namespace

namespace {

// Random key sequences over lists of every length around a page: after every
// key the page invariant holds (buffers 1 to R + 1 hold lines top to top + R,
// blank past the end, N = top + R + 1, the read position at line N), or the
// page is the short one at the top that the invariant exempts, by the page's
// own check and by the lines of the list; the list rows show the page or,
// after a refused Down or End at the end, the page moved up.
TEST(PageInvariant, HoldsAfterEveryKeyOfRandomSequences) {
  const std::vector<Key> keys = {U, D, PD, PU, HOME, END, SPACE};
  unsigned seed = 12345;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int count : {1, 2, 10, 22, 23, 24, 25, 26, 46, 47, 48, 49, 70, 100}) {
    StartedLister s(lister_test::numberedLines(count));
    const lister::Page& page = s.lister->page();
    const int R = page.R();
    // Offsets of the lines: "L<n>\r\n" after the first-line offset.
    std::vector<std::int64_t> offset{0, page.firstLineOffset()};
    for (int n = 1; n <= count; ++n) {
      offset.push_back(offset.back() + static_cast<std::int64_t>(std::to_string(n).size()) + 3);
    }
    auto rowFor = [&](std::int64_t n) {
      std::string r = n >= 1 && n <= count ? "L" + std::to_string(n) : "";
      r.resize(80, ' ');
      return r;
    };
    for (int step = 0; step < 400; ++step) {
      const Key k = keys[next(static_cast<unsigned>(keys.size()))];
      if (k == SPACE || k == END)
        s.console.pushKeyAfterPolls(lister_test::charKey('q'), 1 + static_cast<int>(next(30)));
      ASSERT_TRUE(s.press(k));
      while (s.console.keysLeft() > 0) (void)s.console.readKey();
      const std::string where = std::to_string(count) + " lines, step " + std::to_string(step);
      ASSERT_EQ(page.checkInvariant(), "") << where;
      const std::int64_t top = page.N() - R - 1;
      if (top >= 1) {
        for (int b = 1; b <= R + 1; ++b) ASSERT_EQ(page.buffer(b), rowFor(top + b - 1)) << where;
        const std::int64_t expected =
            page.N() <= count ? offset[static_cast<std::size_t>(page.N())] : page.list().size();
        ASSERT_EQ(page.list().position(), expected) << where;
      } else {
        ASSERT_TRUE(page.atEnd()) << where;
        ASSERT_EQ(page.N() - 1, count) << where;
        for (int b = 1; b <= R + 1; ++b)
          ASSERT_EQ(page.buffer(b), rowFor(b <= count ? b : 0)) << where;
      }
      // The list rows: the page, or the page moved up by one row.
      bool asPage = true;
      bool movedUp = true;
      for (int b = 1; b <= R; ++b) {
        const std::string shownRow = s.console.screen().rowText(b + 1);
        asPage = asPage && shownRow == page.buffer(b);
        movedUp = movedUp && shownRow == page.buffer(b + 1);
      }
      ASSERT_TRUE(asPage || movedUp) << where;
    }
  }
}

}  // namespace
