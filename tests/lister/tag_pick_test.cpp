// Picking names from the page and changing the tag list, through the
// console's test double: what the pick list offers, the listed names shown
// marked, which keys add or take out what, the beep for a page without names,
// the full list's bar, and the view in which marks are taken back.
#include "lister/tag_pick.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/test_console.h"
#include "list_fixture.h"

namespace lister {
namespace {

using lister_test::key;
using request::kTagListMax;
using request::TagList;

const console::Key kEnter = key(console::scan::enter, 13);
const console::Key kEsc = key(console::scan::esc, 27);
const console::Key kSpace = key(console::scan::space, ' ');
const console::Key kDown = key(console::scan::down);
const console::Key kUp = key(console::scan::up);

TagList tagListOf(std::initializer_list<const char*> names) {
  TagList list;
  for (const char* name : names) (void)list.add(name);
  return list;
}

std::string row(std::string text) {
  text.resize(80, ' ');
  return text;
}

// A page of 23 list rows (a 25-row screen) whose first rows are `top`.
std::vector<std::string> page(std::vector<std::string> top) {
  for (std::string& r : top) r = row(r);
  top.resize(23, std::string(80, ' '));
  return top;
}

const std::vector<std::string> kPage =
    page({"ONE.ZIP   first", "          more about one", "TWO.ARJ   second", "ONE.ZIP   again",
          "THREE.LZH third"});

console::Key leftClick() {
  console::Key k;
  k.mouse = console::Mouse::leftButton;
  return k;
}

struct PickCase {
  const char* what;
  std::vector<console::Key> keys;  // typed in the pick list, the last one ends it
  std::vector<std::string> added;
};

TEST(TagFromPage, AddsTheMarkedCandidatesOnlyWhenNotEndedByEsc) {
  const PickCase cases[] = {
      {"Enter without a mark adds nothing", {kEnter}, {}},
      {"Enter adds the marked ones, not the highlighted one",
       {kSpace, kDown, kDown, kDown, kSpace, kUp, kUp, kEnter},
       {"ONE.ZIP", "THREE.LZH"}},
      {"Esc after marking adds nothing", {kSpace, kDown, kSpace, kEsc}, {}},
      {"a mark taken back", {kSpace, kSpace, kDown, kSpace, kEnter}, {"TWO.ARJ"}},
      {"the same name on two lines, both marked, is added once",
       {kSpace, kDown, kDown, kSpace, kEnter},
       {"ONE.ZIP"}},
      {"a mouse button ends it like Enter", {kDown, kSpace, leftClick()}, {"TWO.ARJ"}},
  };
  for (const PickCase& c : cases) {
    console::TestConsole con;
    for (const console::Key& k : c.keys) con.pushKey(k);
    TagList list;
    TagFromPage(con, kPage, list);
    EXPECT_EQ(list.names(), c.added) << c.what;
    EXPECT_EQ(con.keysLeft(), 0u) << c.what;
    EXPECT_EQ(con.bells(), 0) << c.what;
  }
}

TEST(TagFromPage, ShowsTheListedNamesMarkedAndEnterMakesThePageAsMarked) {
  // The page offers ONE.ZIP, TWO.ARJ, ONE.ZIP, THREE.LZH.
  const struct {
    const char* what;
    std::vector<const char*> before;
    std::vector<console::Key> keys;
    std::vector<std::string> after;
  } cases[] = {
      {"Enter keeps the listed names", {"OLD.ZIP", "TWO.ARJ"}, {kEnter}, {"OLD.ZIP", "TWO.ARJ"}},
      {"an unmarked name is taken out, others stay in order",
       {"TWO.ARJ", "OLD.ZIP", "THREE.LZH"},
       {kDown, kSpace, kEnter},
       {"OLD.ZIP", "THREE.LZH"}},
      {"a new mark goes to the end",
       {"THREE.LZH", "OLD.ZIP"},
       {kDown, kSpace, kEnter},
       {"THREE.LZH", "OLD.ZIP", "TWO.ARJ"}},
      {"a name stays while one of its lines is marked", {"ONE.ZIP"}, {kSpace, kEnter}, {"ONE.ZIP"}},
      {"both its lines unmarked: taken out",
       {"ONE.ZIP", "OLD.ZIP"},
       {kSpace, kDown, kDown, kSpace, kEnter},
       {"OLD.ZIP"}},
      {"Esc changes nothing",
       {"ONE.ZIP", "TWO.ARJ"},
       {kSpace, kDown, kSpace, kEsc},
       {"ONE.ZIP", "TWO.ARJ"}},
  };
  for (const auto& c : cases) {
    console::TestConsole con;
    TagList list;
    for (const char* name : c.before) (void)list.add(name);
    for (const console::Key& k : c.keys) con.pushKey(k);
    TagFromPage(con, kPage, list);
    EXPECT_EQ(list.names(), c.after) << c.what;
    EXPECT_EQ(con.keysLeft(), 0u) << c.what;
  }
}

TEST(TagFromPage, OffersTheCandidatesInTheMarkingPickList) {
  console::TestConsole con;
  con.pushKeys({kDown, kDown, kSpace});
  std::string shown;
  con.onScriptEnd = [&](console::TestConsole& c) {
    if (!shown.empty()) return;
    shown = c.dump();
    c.pushKey(kEnter);
  };
  TagList list;
  TagFromPage(con, kPage, list);
  // Four items of width 12 with the mark column: a box of 17 columns from
  // column 32, the items from row 8; the third one marked and highlighted.
  const std::vector<std::string> expected = {std::string("\xb3 \x20ONE.ZIP     \x20\xb3"),
                                             std::string("\xb3 \x20TWO.ARJ     \x20\xb3"),
                                             std::string("\xb3\xfb\x10ONE.ZIP     \x11\xb3"),
                                             std::string("\xb3 \x20THREE.LZH   \x20\xb3")};
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < shown.size()) {
    const std::size_t end = shown.find('\n', at);
    lines.push_back(shown.substr(at, end - at));
    at = end == std::string::npos ? shown.size() : end + 1;
  }
  ASSERT_GE(lines.size(), 12u);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(lines[7 + i].substr(31, 17), expected[i]) << "item row " << i;
  EXPECT_EQ(list.names(), std::vector<std::string>{"ONE.ZIP"});
}

// The pick lists are as wide as their longest name, 12 wide when none is
// longer: a box of the width and 5 columns (frame, mark, two pointers), centred.
TEST(TagFromPage, ThePickListsAreAsWideAsTheirLongestName) {
  const std::string longest = std::string(67, 'k') + ".txt";
  const struct {
    const char* what;
    bool view;                       // V on the tag list, else T on a page
    std::vector<std::string> names;  // the page's first lines, or the tag list
    int width;
    int left;  // the box's left frame column
  } cases[] = {
      {"names of at most 12: as a DOS list", false, {"ONE.ZIP", "ABCDEFGH.ZIP"}, 12, 32},
      {"today's names", false, {"ONE.ZIP", "linux-6.1.tar.gz"}, 16, 30},
      {"the longest name there is", false, {longest, "TWO.ARJ"}, 71, 3},
      {"the view, 12 wide", true, {"ONE.ZIP", "TWO.ARJ"}, 12, 32},
      {"the view of a long name", true, {"ONE.ZIP", std::string(36, 'v') + ".tar"}, 40, 18},
  };
  for (const auto& c : cases) {
    console::TestConsole con;
    con.screen().fill(console::Cell{'.', 0x07, false});
    std::vector<std::string> rows;
    con.onScriptEnd = [&](console::TestConsole& t) {
      if (!rows.empty()) return;
      for (int r = 7; r <= 10; ++r) rows.push_back(t.screen().rowText(r));
      t.pushKey(kEsc);
    };
    if (c.view) {
      TagList list;
      for (const std::string& name : c.names) ASSERT_EQ(list.add(name), TagList::Added::added);
      ViewTagList(con, list);
    } else {
      std::vector<std::string> lines;
      for (const std::string& name : c.names) lines.push_back(name + " description");
      TagList list;
      TagFromPage(con, page(lines), list);
    }
    ASSERT_EQ(rows.size(), 4u) << c.what;
    const auto at = [&](int row, int col) {
      return static_cast<unsigned char>(rows[row][col - 1]);
    };
    const int right = c.left + c.width + 4;
    EXPECT_EQ(at(0, c.left), 218) << c.what;
    EXPECT_EQ(at(0, right), 191) << c.what;
    EXPECT_EQ(at(3, right), 217) << c.what;
    if (c.left > 1) {
      EXPECT_EQ(at(0, c.left - 1), '.') << c.what;
    }
    EXPECT_EQ(at(0, right + 1), '.') << c.what;
    // Each name whole, after the mark and the pointer, padded to the width.
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      std::string shown = c.names[i];
      shown.resize(static_cast<std::size_t>(c.width), ' ');
      EXPECT_EQ(rows[1 + i].substr(static_cast<std::size_t>(c.left + 2), shown.size()), shown)
          << c.what;
    }
  }
}

TEST(TagFromPage, ALongNameIsAddedWhole) {
  console::TestConsole con;
  con.pushKeys({kSpace, kDown, kSpace, kEnter});
  TagList list;
  TagFromPage(con, page({"A.BCDEFGHIJKLMNOP description", "linux-6.1.tar.gz 134M kernel"}), list);
  EXPECT_EQ(list.names(), (std::vector<std::string>{"A.BCDEFGHIJKLMNOP", "linux-6.1.tar.gz"}));
}

TEST(TagFromPage, APageWithoutNamesBeepsAndShowsNoList) {
  const std::vector<std::vector<std::string>> pages = {
      page({" ONE.ZIP indented", "   TWO.ZIP"}),
      page({"README the notes", "Area 1: Games", "--------------"}),
      page({}),
  };
  for (const auto& p : pages) {
    console::TestConsole con;
    const console::Screen before = con.screen();
    TagList list = tagListOf({"KEPT.ZIP"});
    TagFromPage(con, p, list);  // a key read would end the empty script and throw
    EXPECT_EQ(con.bells(), 1);
    EXPECT_EQ(con.screen(), before);
    EXPECT_EQ(list.names(), std::vector<std::string>{"KEPT.ZIP"});
  }
}

TEST(TagFromPage, NamesAlreadyListedAreNotAddedAgain) {
  console::TestConsole con;
  // TWO.ARJ, listed, is shown marked already; ONE.ZIP is marked on both its lines.
  con.pushKeys({kSpace, kDown, kDown, kSpace, kDown, kSpace, kEnter});
  TagList list = tagListOf({"TWO.ARJ"});
  TagFromPage(con, kPage, list);
  EXPECT_EQ(list.names(), (std::vector<std::string>{"TWO.ARJ", "ONE.ZIP", "THREE.LZH"}));
}

TEST(TagFromPage, TheHundredAndFirstNameIsRefusedWithTheFullBar) {
  TagList list;
  for (int i = 0; list.size() < kTagListMax - 1; ++i) (void)list.add("N" + std::to_string(i));
  console::TestConsole con;
  // All four marked: ONE.ZIP fills the list, TWO.ARJ would be the 101st.
  con.pushKeys({kSpace, kDown, kSpace, kDown, kSpace, kDown, kSpace, kEnter});
  std::string bar;
  std::string barAttrs;
  int bellsAtBar = -1;
  con.onScriptEnd = [&](console::TestConsole& c) {
    if (bellsAtBar >= 0) return;
    bar = c.screen().rowText(24);
    barAttrs = c.attrRow(24);
    bellsAtBar = c.bells();
    c.pushKey(lister_test::charKey('x'));  // the key that ends the bar, used up
  };
  TagFromPage(con, kPage, list);
  EXPECT_EQ(list.size(), kTagListMax);
  EXPECT_EQ(list.names().back(), "ONE.ZIP");
  EXPECT_FALSE(list.contains("TWO.ARJ"));
  EXPECT_FALSE(list.contains("THREE.LZH"));
  EXPECT_EQ(bellsAtBar, 1);
  std::string expectedBar = kListFullBar;
  expectedBar.resize(80, ' ');
  EXPECT_EQ(bar, expectedBar);
  std::string whiteOnRed;
  for (int col = 1; col <= 80; ++col) whiteOnRed += "4F";
  EXPECT_EQ(barAttrs, whiteOnRed);
  EXPECT_EQ(con.keysLeft(), 0u);

  // A full list still opens the pick list: marking only names already listed
  // adds nothing and shows no bar.
  console::TestConsole again;
  again.pushKeys({kSpace, kEnter});
  TagFromPage(again, kPage, list);
  EXPECT_EQ(again.bells(), 0);
  EXPECT_EQ(list.size(), kTagListMax);
}

TEST(TagFromPage, ANewWindowSizeRedrawsThePageAndTheBarGoesOnItsNewLastListRow) {
  TagList list;
  for (int i = 0; list.size() < kTagListMax - 1; ++i) (void)list.add("N" + std::to_string(i));
  console::TestConsole con;
  con.followWindowSize(80, 24);
  con.pushKeys({kSpace});
  con.pushResize(80, 40);  // while the pick list is open
  con.pushKeys({kDown, kSpace, kEnter});
  con.pushResize(80, 50);  // while the bar stands
  con.pushKey(lister_test::charKey('x'));
  int redraws = 0;
  const auto redrawPage = [&] {
    ++redraws;
    con.screen().fill(console::Cell{'.', 0x07, false});
    return con.screen().rows() - 1;  // the last list row
  };
  TagFromPage(con, kPage, list, redrawPage);
  EXPECT_EQ(redraws, 2);
  EXPECT_EQ(list.names().back(), "ONE.ZIP");  // the mark made before the resize
  EXPECT_FALSE(list.contains("TWO.ARJ"));
  std::string expectedBar = kListFullBar;
  expectedBar.resize(80, ' ');
  EXPECT_EQ(con.screen().rowText(49), expectedBar);
  EXPECT_EQ(con.screen().rowText(48), std::string(80, '.'));
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST(TagFromPage, AWindowResizedOnlyWhileThePickListIsOpenPutsTheBarOnItsNewLastListRow) {
  // The bar follows the last list row the redraw gives, not the page's row
  // count from before: in a smaller window that row is off the screen.
  struct Case {
    int rowsBefore;
    int rowsAfter;
  };
  for (const Case c : {Case{25, 40}, Case{40, 25}}) {
    TagList list;
    for (int i = 0; list.size() < kTagListMax - 1; ++i) (void)list.add("N" + std::to_string(i));
    console::TestConsole con(c.rowsBefore);
    con.followWindowSize(80, 24);
    con.pushKeys({kSpace});
    con.pushResize(80, c.rowsAfter);
    con.pushKeys({kDown, kSpace, kEnter});
    std::string bar;
    con.onScriptEnd = [&](console::TestConsole& t) {
      if (!bar.empty()) return;
      bar = t.screen().rowText(c.rowsAfter - 1);
      t.pushKey(lister_test::charKey('x'));
    };
    std::vector<std::string> rows = kPage;
    rows.resize(static_cast<std::size_t>(c.rowsBefore - 2), std::string(80, ' '));
    const auto redrawPage = [&con] { return con.screen().rows() - 1; };
    TagFromPage(con, rows, list, redrawPage);
    std::string expectedBar = kListFullBar;
    expectedBar.resize(80, ' ');
    EXPECT_EQ(bar, expectedBar) << c.rowsBefore << " to " << c.rowsAfter << " rows";
    EXPECT_EQ(con.bells(), 1);
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

TEST(ViewTagList, ShowsEveryNameMarkedAndEnterKeepsTheMarkedOnes) {
  const struct {
    const char* what;
    std::vector<console::Key> keys;
    std::vector<std::string> left;
  } cases[] = {
      {"Enter keeps them all", {kEnter}, {"ONE.ZIP", "TWO.ARJ", "THREE.LZH"}},
      {"Space takes the first out", {kSpace, kEnter}, {"TWO.ARJ", "THREE.LZH"}},
      {"the order of the others stays", {kDown, kSpace, kEnter}, {"ONE.ZIP", "THREE.LZH"}},
      {"marked again, kept", {kDown, kSpace, kSpace, kEnter}, {"ONE.ZIP", "TWO.ARJ", "THREE.LZH"}},
      {"every mark taken: the list is empty", {kSpace, kDown, kSpace, kDown, kSpace, kEnter}, {}},
      {"Esc leaves it as it was",
       {kSpace, kDown, kSpace, kEsc},
       {"ONE.ZIP", "TWO.ARJ", "THREE.LZH"}},
      {"the left button is Enter", {kSpace, leftClick()}, {"TWO.ARJ", "THREE.LZH"}},
  };
  for (const auto& c : cases) {
    console::TestConsole con;
    TagList list = tagListOf({"ONE.ZIP", "TWO.ARJ", "THREE.LZH"});
    for (const console::Key& k : c.keys) con.pushKey(k);
    ViewTagList(con, list);
    EXPECT_EQ(list.names(), c.left) << c.what;
    EXPECT_EQ(con.keysLeft(), 0u) << c.what;
  }
  // The marks as shown: the check character before every name.
  console::TestConsole con;
  TagList list = tagListOf({"ONE.ZIP", "TWO.ARJ"});
  con.pushKeys({kDown, kSpace});
  std::string firstItem;
  std::string secondItem;
  con.onScriptEnd = [&](console::TestConsole& c) {
    if (!firstItem.empty()) return;
    firstItem = c.screen().rowText(8).substr(31, 17);
    secondItem = c.screen().rowText(9).substr(31, 17);
    c.pushKey(kEsc);
  };
  ViewTagList(con, list);
  EXPECT_EQ(firstItem, "\xb3\xfb ONE.ZIP      \xb3");
  EXPECT_EQ(secondItem, "\xb3 \x10TWO.ARJ     \x11\xb3");
}

TEST(ViewTagList, AnEmptyListShowsNothing) {
  console::TestConsole con;
  const console::Screen before = con.screen();
  TagList empty;
  ViewTagList(con, empty);  // a key read would end the empty script and throw
  EXPECT_EQ(con.screen(), before);
  EXPECT_EQ(con.bells(), 0);
}

}  // namespace
}  // namespace lister
