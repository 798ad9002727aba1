// The key loop's scrolling on a 25-row screen (R = 23): lines, pages, the
// start, the end, the moves up from the end view at the top, End stopped by a
// key, smooth scrolling, and short lists.
#include <gtest/gtest.h>

#include "driven_lister.h"
#include "list_fixture.h"

namespace {

using console::Key;
using lister_test::key;
using lister_test::rowsOf;
using lister_test::StartedLister;
namespace scan = console::scan;

// The keys carry character code 0 here, while two cases further down send the same scan codes with
// '8' and '2' and expect the same moves. These constants must stay above to70, which is built from
// kDown at start-up: objects in one source file are initialised in the order they are defined.
const Key kUp = key(scan::up, 0);
const Key kDown = key(scan::down, 0);
const Key kPgDn = key(scan::pgDn, 0);
const Key kPgUp = key(scan::pgUp, 0);
const Key kHome = key(scan::home, 0);
const Key kEnd = key(scan::end, 0);
const Key kSpace = key(scan::space, ' ');

// The count must not be negative, because the cast to size_t would turn it into a huge length.
std::vector<Key> times(int n, const Key& k) {
  return std::vector<Key>(static_cast<std::size_t>(n), k);
}
// The left operand is a copy, so the shared to70 stays unchanged however many cases append to it.
// The keys of a are pressed before those of b.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One key sequence, pressed on a fresh list, and the screen it must end on. The cases use
// designated initialisers, which have to follow the order of the fields, so a new field must go in
// at the same place in both.
struct ScrollCase {
  const char* name;
  std::vector<Key> keys;
  int first, last;  // lines shown from list row 1 on, then blank rows
  long long status;
  // The total over the whole sequence, not just for the last key; quiet cases leave it out.
  int beeps = 0;
  // GoogleTest finds this friend through the argument's type and prints the case name instead of
  // the raw bytes of the struct.
  friend void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture holds no state: each case builds its own lister in the test body, so no case depends
// on another.
class HundredLines : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(HundredLines, ShowsTheRightPage) {
  const ScrollCase& c = GetParam();
  StartedLister s(lister_test::numberedLines(100));
  // A press that does not return true ends the case here, since the later checks would then
  // describe the wrong moment.
  for (const Key& k : c.keys) ASSERT_TRUE(s.press(k));
  EXPECT_EQ(s.shown(), rowsOf(c.first, c.last, 23)) << c.name;
  EXPECT_EQ(s.status(), c.status) << c.name;
  EXPECT_EQ(s.console.bells(), c.beeps) << c.name;
}

// Each Down moves the page by one line, so 69 of them take the top line from 1 to 70. A Page Down
// from here goes to 70 + 23 = 93, where only 8 lines are left for the 23 rows.
const std::vector<Key> to70 = times(69, kDown);  // lines 70 to 92 on the page

INSTANTIATE_TEST_SUITE_P(
    Cases, HundredLines,
    ::testing::Values(
        ScrollCase{.name = "start", .keys = {}, .first = 1, .last = 23, .status = 23},
        ScrollCase{.name = "down", .keys = {kDown}, .first = 2, .last = 24, .status = 24},
        ScrollCase{.name = "down up", .keys = {kDown, kUp}, .first = 1, .last = 23, .status = 23},
        ScrollCase{.name = "up at the top beeps",
                   .keys = {kDown, kUp, kUp},
                   .first = 1,
                   .last = 23,
                   .status = 23,
                   .beeps = 1},
        ScrollCase{.name = "pgdn", .keys = {kPgDn}, .first = 24, .last = 46, .status = 46},
        ScrollCase{
            .name = "pgdn pgup", .keys = {kPgDn, kPgUp}, .first = 1, .last = 23, .status = 23},
        ScrollCase{.name = "pgup at the top beeps",
                   .keys = {kPgUp},
                   .first = 1,
                   .last = 23,
                   .status = 23,
                   .beeps = 1},
        ScrollCase{.name = "down to look-ahead 100",
                   .keys = times(76, kDown),
                   .first = 77,
                   .last = 99,
                   .status = 99},
        ScrollCase{.name = "down at the end: end view",
                   .keys = times(77, kDown),
                   .first = 78,
                   .last = 100,
                   .status = 100,
                   .beeps = 1},
        ScrollCase{.name = "down at the end twice",
                   .keys = times(78, kDown),
                   .first = 78,
                   .last = 100,
                   .status = 100,
                   .beeps = 2},
        ScrollCase{.name = "up after the end view",
                   .keys = times(77, kDown) + std::vector<Key>{kUp},
                   .first = 76,
                   .last = 98,
                   .status = 98,
                   .beeps = 1},
        ScrollCase{.name = "pgdn near the end",
                   .keys = to70 + std::vector<Key>{kPgDn},
                   .first = 93,
                   .last = 100,
                   .status = 99},
        ScrollCase{.name = "pgdn at the end beeps",
                   .keys = to70 + std::vector<Key>{kPgDn, kPgDn},
                   .first = 93,
                   .last = 100,
                   .status = 99,
                   .beeps = 1},
        ScrollCase{.name = "end at the end changes nothing",
                   .keys = to70 + std::vector<Key>{kPgDn, kEnd},
                   .first = 93,
                   .last = 100,
                   .status = 99},
        ScrollCase{.name = "up from a page that ended early",
                   .keys = to70 + std::vector<Key>{kPgDn, kUp},
                   .first = 92,
                   .last = 100,
                   .status = 114},
        ScrollCase{.name = "pgup from a page that ended early",
                   .keys = to70 + std::vector<Key>{kPgDn, kPgUp},
                   .first = 70,
                   .last = 92,
                   .status = 92},
        ScrollCase{.name = "end", .keys = {kEnd}, .first = 78, .last = 100, .status = 99},
        ScrollCase{.name = "end end", .keys = {kEnd, kEnd}, .first = 78, .last = 100, .status = 99},
        ScrollCase{.name = "end down",
                   .keys = {kEnd, kDown},
                   .first = 78,
                   .last = 100,
                   .status = 100,
                   .beeps = 1},
        ScrollCase{.name = "end up", .keys = {kEnd, kUp}, .first = 76, .last = 98, .status = 98},
        ScrollCase{
            .name = "end pgup", .keys = {kEnd, kPgUp}, .first = 54, .last = 76, .status = 76},
        ScrollCase{.name = "end home", .keys = {kEnd, kHome}, .first = 1, .last = 23, .status = 23},
        ScrollCase{.name = "pgdn pgdn home",
                   .keys = {kPgDn, kPgDn, kHome},
                   .first = 1,
                   .last = 23,
                   .status = 23},
        ScrollCase{.name = "home at the top beeps",
                   .keys = {kHome},
                   .first = 1,
                   .last = 23,
                   .status = 23,
                   .beeps = 1},
        ScrollCase{.name = "keypad 8 is up",
                   .keys = {kDown, key(scan::up, '8')},
                   .first = 1,
                   .last = 23,
                   .status = 23},
        ScrollCase{.name = "keypad 2 is down",
                   .keys = {key(scan::down, '2')},
                   .first = 2,
                   .last = 24,
                   .status = 24},
        ScrollCase{.name = "end then scroll back to the top",
                   .keys = std::vector<Key>{kEnd} + times(76, kUp),
                   .first = 1,
                   .last = 23,
                   .status = 23},
        ScrollCase{.name = "a key without a meaning beeps",
                   .keys = {lister_test::charKey('x')},
                   .first = 1,
                   .last = 23,
                   .status = 23,
                   .beeps = 1}));

// The end view of a page at the top hides its top line; a move up there shows
// the page again in its own view, the top line on the first list row, without
// the beep: for a list of R + 1 lines, a shorter one, and after a jump to the
// last area (whose first line is line 1).
struct EndViewCase {
  const char* name;
  // With R = 23, a list of 24 lines just fills the page and its look-ahead, and one of 10 lines
  // leaves rows blank.
  int lines;     // of the numbered list
  // 0 means that no area is set up and the list starts at its first line.
  int area = 0;  // the line the only area starts at, jumped to at the start
  std::vector<Key> keys;
  // These are the numbers in the text of the lines, even when an area is open.
  int first, last;  // lines shown from list row 1 on, then blank rows
  long long status;
  int beeps = 0;
  friend void PrintTo(const EndViewCase& c, std::ostream* os) { *os << c.name; }
};

class EndViewAtTheTop : public ::testing::TestWithParam<EndViewCase> {};

// An area is set up only when the case asks for one; then the keys are pressed singly and the
// final screen, status and bell total are compared.
TEST_P(EndViewAtTheTop, AMoveUpShowsTheTopLineAgain) {
  const EndViewCase& c = GetParam();
  lister_test::ListSpec spec;
  spec.text = lister_test::numberedLines(c.lines);
  lister_test::DrivenLister::Setup setup;
  if (c.area > 0) {
    // This image serves only to find the byte offset of the area's line. It is built from the same
    // spec that the lister gets below, so the spec must not change in between.
    const std::string exe = lister_test::buildListExe(spec);
    const std::string line = "\nL" + std::to_string(c.area) + "\r";
    // Adding 1 steps over the newline, so the offset points at the 'L'. If the line were not
    // found, npos + 1 would wrap round to 0, so the area has to be a line that exists in the list.
    const auto offset = static_cast<std::int32_t>(exe.find(line) + 1);
    setup.inf = lister_test::infRecord(1, "Last area", offset);
    // This Enter picks the area at the start and must not beep, as the expected totals count only
    // the beeps of the case's own keys.
    setup.startKeys = {lister_test::kEnter};
  }
  lister_test::DrivenLister t(spec, 25, setup);
  for (const Key& k : c.keys) t.press({k});
  EXPECT_EQ(lister_test::shownLines(t.console, 23), rowsOf(c.first, c.last, 23)) << c.name;
  EXPECT_EQ(lister_test::statusOf(t.console, 25), c.status) << c.name;
  EXPECT_EQ(t.console.bells(), c.beeps) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndViewAtTheTop,
    ::testing::Values(EndViewCase{.name = "R + 1 lines: down, the end view",
                                  .lines = 24,
                                  .keys = {kDown},
                                  .first = 2,
                                  .last = 24,
                                  .status = 24,
                                  .beeps = 1},
                      EndViewCase{.name = "R + 1 lines: up from the end view",
                                  .lines = 24,
                                  .keys = {kDown, kUp},
                                  .first = 1,
                                  .last = 23,
                                  .status = 23,
                                  .beeps = 1},
                      EndViewCase{.name = "R + 1 lines: pgup from the end view",
                                  .lines = 24,
                                  .keys = {kDown, kPgUp},
                                  .first = 1,
                                  .last = 23,
                                  .status = 23,
                                  .beeps = 1},
                      EndViewCase{.name = "R + 1 lines: home from the end view",
                                  .lines = 24,
                                  .keys = {kDown, kHome},
                                  .first = 1,
                                  .last = 23,
                                  .status = 23,
                                  .beeps = 1},
                      EndViewCase{.name = "R + 1 lines: up again beeps",
                                  .lines = 24,
                                  .keys = {kDown, kUp, kUp},
                                  .first = 1,
                                  .last = 23,
                                  .status = 23,
                                  .beeps = 2},
                      EndViewCase{.name = "R + 1 lines: up from End's end view",
                                  .lines = 24,
                                  .keys = {kEnd, kUp},
                                  .first = 1,
                                  .last = 23,
                                  .status = 23},
                      EndViewCase{.name = "R + 1 lines: down again after it",
                                  .lines = 24,
                                  .keys = {kDown, kUp, kDown},
                                  .first = 2,
                                  .last = 24,
                                  .status = 24,
                                  .beeps = 2},
                      EndViewCase{.name = "10 lines: up from the end view",
                                  .lines = 10,
                                  .keys = {kDown, kUp},
                                  .first = 1,
                                  .last = 10,
                                  .status = 9,
                                  .beeps = 1},
                      EndViewCase{.name = "10 lines: pgup from the end view",
                                  .lines = 10,
                                  .keys = {kDown, kDown, kPgUp},
                                  .first = 1,
                                  .last = 10,
                                  .status = 9,
                                  .beeps = 2},
                      EndViewCase{.name = "10 lines: home from the end view",
                                  .lines = 10,
                                  .keys = {kDown, kHome},
                                  .first = 1,
                                  .last = 10,
                                  .status = 9,
                                  .beeps = 1},
                      EndViewCase{.name = "the last area: down, the end view",
                                  .lines = 100,
                                  .area = 90,
                                  .keys = {kDown},
                                  .first = 91,
                                  .last = 100,
                                  .status = 11,
                                  .beeps = 1},
                      EndViewCase{.name = "the last area: up from the end view",
                                  .lines = 100,
                                  .area = 90,
                                  .keys = {kDown, kUp},
                                  .first = 90,
                                  .last = 100,
                                  .status = 10,
                                  .beeps = 1},
                      EndViewCase{.name = "the last area: home from the end view",
                                  .lines = 100,
                                  .area = 90,
                                  .keys = {kDown, kHome},
                                  .first = 90,
                                  .last = 100,
                                  .status = 10,
                                  .beeps = 1},
                      EndViewCase{.name = "the last area of R + 1 lines: pgup from the end view",
                                  .lines = 100,
                                  .area = 77,
                                  .keys = {kDown, kPgUp},
                                  .first = 77,
                                  .last = 99,
                                  .status = 23,
                                  .beeps = 1}));

// Follows one short list through a whole series of keys, so each bell count includes the ones
// before it.
TEST(ShortList, TenLines) {
  StartedLister s(lister_test::numberedLines(10));
  EXPECT_EQ(s.shown(), rowsOf(1, 10, 23));
  EXPECT_EQ(s.status(), 9);
  // None of these keys can move a page that already shows the whole list: four refusals, four
  // beeps, and the same rows afterwards.
  for (const Key& k : {kUp, kPgUp, kHome, kPgDn}) ASSERT_TRUE(s.press(k));
  EXPECT_EQ(s.console.bells(), 4);
  EXPECT_EQ(s.shown(), rowsOf(1, 10, 23));
  ASSERT_TRUE(s.press(kDown));
  EXPECT_EQ(s.console.bells(), 5);
  EXPECT_EQ(s.shown(), rowsOf(2, 10, 23));
  // The status goes from 9 to 10 together with the end view.
  EXPECT_EQ(s.status(), 10);
  // End brings the short page under the invariant; it stays at the top.
  ASSERT_TRUE(s.press(kEnd));
  EXPECT_EQ(s.shown(), rowsOf(1, 10, 23));
  ASSERT_TRUE(s.press(kUp));
  EXPECT_EQ(s.console.bells(), 6);
}

// The boundary case: all 24 lines are loaded at the start, 23 on the rows and one as look-ahead,
// so the very first Down meets the end.
TEST(ShortList, ExactlyOnePageAndTheLookAhead) {
  StartedLister s(lister_test::numberedLines(24));
  EXPECT_EQ(s.shown(), rowsOf(1, 23, 23));
  EXPECT_EQ(s.status(), 23);
  ASSERT_TRUE(s.press(kDown));  // the look-ahead line 24 is the last: end view
  EXPECT_EQ(s.console.bells(), 1);
  EXPECT_EQ(s.shown(), rowsOf(2, 24, 23));
  EXPECT_EQ(s.status(), 24);
}

// End reads on towards the end of the list and looks for a key as it goes. When one is waiting it
// stops at a full page and leaves that key for the key loop.
TEST(EndStoppedByAKey, ShowsAWholePageAndLeavesTheKey) {
  StartedLister s(lister_test::numberedLines(100));
  // Ten lines (25 to 34) are read before the key is seen.
  s.console.pushKeyAfterPolls(kDown, 10);
  ASSERT_TRUE(s.press(kEnd));
  // The last line read, 34, is on the bottom row, so the top row has 34 - 22 = 12.
  EXPECT_EQ(s.shown(), rowsOf(12, 34, 23));
  EXPECT_EQ(s.status(), 34);
  // The key was only noticed, not taken; End must not swallow it.
  EXPECT_EQ(s.console.keysLeft(), 1u);
  EXPECT_EQ(s.console.bells(), 0);
  // The remembered scroll key is none: Space does nothing.
  ASSERT_TRUE(s.press(kSpace));
  // Each step of smooth scrolling records a delay, so an empty list proves that not a single step
  // was made.
  EXPECT_TRUE(s.console.delays().empty());
  // The waiting key acts as usual.
  ASSERT_TRUE(s.press(s.console.readKey()));
  // The Down still in the queue moves the page on by one line, which shows that the stopped End
  // left a page that can be scrolled normally.
  EXPECT_EQ(s.shown(), rowsOf(13, 35, 23));
}

// The key turns up just as the last line has been read. The end then wins over the stop, and the
// result is the same as for an End without a key.
TEST(EndStoppedByAKey, AKeyAtTheVeryEndStillGivesTheEndView) {
  StartedLister s(lister_test::numberedLines(30));
  s.console.pushKeyAfterPolls(kDown, 6);  // lines 25..30 read, then the key waits
  ASSERT_TRUE(s.press(kEnd));
  EXPECT_EQ(s.shown(), rowsOf(8, 30, 23));
  EXPECT_EQ(s.status(), 29);
}

// Space repeats the direction of the last scroll key until the list ends. The delays add up over
// the test, one for each line scrolled.
TEST(SmoothScrolling, DownToTheEndThenNothingThenUpToTheTop) {
  StartedLister s(lister_test::numberedLines(100));
  ASSERT_TRUE(s.press(kDown));
  ASSERT_TRUE(s.press(kSpace));
  // From top line 2 to top line 77 (look-ahead 100), no end view.
  EXPECT_EQ(s.shown(), rowsOf(77, 99, 23));
  EXPECT_EQ(s.status(), 99);
  // The top line goes from 2 to 77, which is 75 steps. With parentheses the vector means 75
  // entries of 100; braces would make it the two values 75 and 100.
  EXPECT_EQ(s.console.delays(), std::vector<int>(75, 100));
  ASSERT_TRUE(s.press(kSpace));  // remembered key is Space now: nothing, no beep
  EXPECT_EQ(s.console.delays().size(), 75u);
  EXPECT_EQ(s.console.bells(), 0);
  // This Up does two things: it moves the top line to 76 and gives Space a direction again.
  ASSERT_TRUE(s.press(kUp));
  ASSERT_TRUE(s.press(kSpace));
  EXPECT_EQ(s.shown(), rowsOf(1, 23, 23));
  EXPECT_EQ(s.console.delays().size(), 75u + 75u);
  EXPECT_EQ(s.console.bells(), 0);
}

TEST(SmoothScrolling, StoppedByAKeyThatStaysWaiting) {
  StartedLister s(lister_test::numberedLines(100));
  ASSERT_TRUE(s.press(kPgDn));
  s.console.pushKeyAfterPolls(kHome, 3);
  ASSERT_TRUE(s.press(kSpace));
  EXPECT_EQ(s.shown(), rowsOf(27, 49, 23));
  EXPECT_EQ(s.console.keysLeft(), 1u);
}

// Home moves the page but does not count as a scroll step, so Space goes on in the direction that
// was set before it.
TEST(SmoothScrolling, HomeKeepsTheDirectionOfTheLastStep) {
  StartedLister s(lister_test::numberedLines(100));
  ASSERT_TRUE(s.press(kPgDn));
  ASSERT_TRUE(s.press(kPgDn));
  ASSERT_TRUE(s.press(kUp));
  ASSERT_TRUE(s.press(kHome));
  // Up was the last step: Space scrolls up, but Home left the page at the top.
  ASSERT_TRUE(s.press(kSpace));
  EXPECT_TRUE(s.console.delays().empty());
  ASSERT_TRUE(s.press(kPgDn));
  ASSERT_TRUE(s.press(kHome));
  s.console.pushKeyAfterPolls(kDown, 2);
  ASSERT_TRUE(s.press(kSpace));  // PgDn was the last step: two lines down
  EXPECT_EQ(s.shown(), rowsOf(3, 25, 23));
}

// On a fresh list no direction has been set, so Space must be ignored silently, without the beep
// that a key without a meaning gets.
TEST(SmoothScrolling, WithoutAScrollKeyNothingHappens) {
  StartedLister s(lister_test::numberedLines(100));
  ASSERT_TRUE(s.press(kSpace));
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
  const std::vector<Key> keys = {kUp, kDown, kPgDn, kPgUp, kHome, kEnd, kSpace};
  // A fixed seed makes each run press the same keys, so a failure can be repeated from the list
  // length and step in its message. The seed carries on from one list to the next.
  unsigned seed = 12345;
  auto next = [&seed](unsigned n) {
    // Unsigned arithmetic wraps round by definition, which this generator relies on. The result is
    // taken from the upper bits, because the low bits of such a generator repeat after a short
    // period.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  // The lengths crowd around the points where behaviour changes: one page (23), a page with its
  // look-ahead (24) and two pages (46 to 48).
  for (int count : {1, 2, 10, 22, 23, 24, 25, 26, 46, 47, 48, 49, 70, 100}) {
    StartedLister s(lister_test::numberedLines(count));
    // A reference, so the checks below see the page as it is after each key.
    const lister::Page& page = s.lister->page();
    const int R = page.R();
    // Offsets of the lines: "L<n>\r\n" after the first-line offset.
    std::vector<std::int64_t> offset{0, page.firstLineOffset()};
    for (int n = 1; n <= count; ++n) {
      offset.push_back(offset.back() + static_cast<std::int64_t>(std::to_string(n).size()) + 3);
    }
    // A number outside the list gives a blank row, which is how lines past the end are expected to
    // look.
    auto rowFor = [&](std::int64_t n) {
      std::string r = n >= 1 && n <= count ? "L" + std::to_string(n) : "";
      r.resize(80, ' ');
      return r;
    };
    for (int step = 0; step < 400; ++step) {
      const Key k = keys[next(static_cast<unsigned>(keys.size()))];
      // Space and End run on until a key waits, so they get one after 1 to 30 polls and are often
      // stopped half-way. Whatever is left is drained after the press, or it would stop a later
      // Space or End too early.
      if (k == kSpace || k == kEnd)
        s.console.pushKeyAfterPolls(lister_test::charKey('q'), 1 + static_cast<int>(next(30)));
      ASSERT_TRUE(s.press(k));
      while (s.console.keysLeft() > 0) (void)s.console.readKey();
      const std::string where = std::to_string(count) + " lines, step " + std::to_string(step);
      ASSERT_EQ(page.checkInvariant(), "") << where;
      // The page rule solved for the top line: N = 25 gives 25 - 23 - 1 = 1. A list of 10 lines
      // that is still in its first state has N = 11 and gives -13, which selects the other branch.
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
      // Both flags are gathered over all rows, so a screen that mixes the two views fails both.
      bool movedUp = true;
      for (int b = 1; b <= R; ++b) {
        // The list starts on screen row 2, hence b + 1 for the row. In the moved-up view the
        // bottom row shows buffer R + 1, the look-ahead.
        const std::string shownRow = s.console.screen().rowText(b + 1);
        asPage = asPage && shownRow == page.buffer(b);
        movedUp = movedUp && shownRow == page.buffer(b + 1);
      }
      ASSERT_TRUE(asPage || movedUp) << where;
    }
  }
}

}  // namespace
