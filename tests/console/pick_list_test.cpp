// The pick list through the test console: layout and colours, keys and marks,
// wrapping, letter jumps, page keys, the scroll arrows, the mouse, many items.
#include "console/pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/test_console.h"

namespace console {
namespace {

Key enter() { return Key{scan::enter, 13}; }
Key esc() { return Key{scan::esc, 27}; }
Key space() { return Key{scan::space, ' '}; }
Key up() { return Key{scan::up, 0}; }
Key down() { return Key{scan::down, 0}; }
Key home() { return Key{scan::home, 0}; }
Key endKey() { return Key{scan::end, 0}; }
Key pgUp() { return Key{scan::pgUp, 0}; }
Key pgDn() { return Key{scan::pgDn, 0}; }
Key letter(char c) { return Key{0, static_cast<std::uint8_t>(c)}; }
Key mouse(Mouse m, int col = 0, int row = 0) { return Key{0, 0, m, col, row}; }

std::string bytes(std::initializer_list<int> codes) {
  std::string out;
  for (int c : codes) out += static_cast<char>(c);
  return out;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// "Item 0000" ... as many as asked.
std::vector<std::string> numbered(int n) {
  std::vector<std::string> items;
  for (int i = 0; i < n; ++i) {
    std::string num = std::to_string(i);
    items.push_back("Item " + std::string(4 - std::min<std::size_t>(num.size(), 4), '0') + num);
  }
  return items;
}

// Runs the list on `keys`; when they are used up, `look` sees the console
// and the list is ended with `last`.
PickResult run(TestConsole& con, const std::vector<std::string>& items, int width, bool marking,
               std::initializer_list<Key> keys, const std::function<void()>& look = {},
               Key last = esc()) {
  con.pushKeys(keys);
  bool looked = false;
  con.onScriptEnd = [&](TestConsole& c) {
    if (looked) return;  // a second call means the list did not end: ScriptEnded
    looked = true;
    if (look) look();
    c.pushKey(last);
  };
  PickResult r = pickList(con, items, width, marking);
  con.onScriptEnd = nullptr;
  return r;
}

std::string cols(const TestConsole& con, int row, int from, int to) {
  return con.screen().rowText(row).substr(static_cast<std::size_t>(from - 1),
                                          static_cast<std::size_t>(to - from + 1));
}
std::string attrs(const TestConsole& con, int row, int from, int to) {
  return con.attrRow(row).substr(static_cast<std::size_t>(2 * (from - 1)),
                                 static_cast<std::size_t>(2 * (to - from + 1)));
}

// Width 12 with marking: box on columns 32..48 (mark 33, pointers 34 and 47,
// text 35..46), frame rows 7 and 11 for three items.
TEST(PickList, LayoutCharactersAndColoursWithMarks) {
  TestConsole con;
  con.screen().fill(Cell{'.', 0x07, false});
  const std::vector<std::string> items = {"FILE1.ZIP", "README.TXT", "A-MUCH-TOO-LONG.NAME"};
  run(con, items, 12, true, {down(), space()}, [&] {
    EXPECT_EQ(cols(con, 7, 31, 49),
              "." + bytes({218}) + std::string(15, char(196)) + bytes({191}) + ".");
    EXPECT_EQ(cols(con, 8, 32, 48), bytes({179}) + "  FILE1.ZIP    " + bytes({179}));
    EXPECT_EQ(cols(con, 9, 32, 48), bytes({179, 251, 16}) + "README.TXT  " + bytes({17, 179}));
    EXPECT_EQ(cols(con, 10, 32, 48), bytes({179}) + "  A-MUCH-TOO-L " + bytes({179}));
    EXPECT_EQ(cols(con, 11, 32, 48), bytes({192}) + std::string(15, char(196)) + bytes({217}));
    EXPECT_EQ(cols(con, 12, 32, 48), std::string(17, '.'));
    EXPECT_EQ(attrs(con, 7, 32, 48), repeat("1E", 17));
    EXPECT_EQ(attrs(con, 8, 32, 48), "1E" + repeat("17", 15) + "1E");
    // The highlighted item with its pointers in white on red; the mark keeps the item colour.
    EXPECT_EQ(attrs(con, 9, 32, 48), "1E17" + repeat("4F", 14) + "1E");
  });
}

TEST(PickList, CentredWidthsAndItemRows) {
  struct Case {
    int rows;
    int width;
    bool marking;
    int items;
    int left, right, bottom;  // frame columns and bottom frame row
  };
  const Case cases[] = {
      {25, 40, false, 100, 19, 62, 18},  // overview: 10 item rows
      {25, 12, true, 3, 32, 48, 11},     // fewer items than rows
      {50, 40, false, 100, 19, 62, 43},  // 35 item rows
      {60, 40, false, 100, 19, 62, 44},  // the rows counted at most 51
      {16, 12, false, 100, 33, 48, 9},   // at least one item row
      {25, 78, false, 20, 1, 80, 18},    // widest: text cut so the box fits
      {25, 78, true, 20, 1, 80, 18},    {25, 1, false, 20, 38, 42, 18},
  };
  for (const Case& c : cases) {
    TestConsole con(c.rows);
    con.screen().fill(Cell{'.', 0x07, false});
    run(con, numbered(c.items), c.width, c.marking, {}, [&] {
      EXPECT_EQ(con.screen().at(c.left, 7).ch, 218) << c.rows << '/' << c.width;
      EXPECT_EQ(con.screen().at(c.right, 7).ch, 191) << c.rows << '/' << c.width;
      EXPECT_EQ(con.screen().at(c.left, c.bottom).ch, 192) << c.rows << '/' << c.width;
      EXPECT_EQ(con.screen().at(c.right, c.bottom).ch, 217) << c.rows << '/' << c.width;
      if (c.left > 1) {
        EXPECT_EQ(con.screen().at(c.left - 1, 7).ch, '.');
      }
      if (c.right < 80) {
        EXPECT_EQ(con.screen().at(c.right + 1, 7).ch, '.');
      }
      EXPECT_EQ(con.screen().at(c.left, c.bottom + 1).ch, '.');
      EXPECT_EQ(con.screen().at(c.left, 6).ch, '.');
    });
  }
}

TEST(PickList, KeysAndMarks) {
  TestConsole con;
  const std::vector<std::string> items = {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP"};
  const PickResult r =
      run(con, items, 12, true, {space(), down(), down(), space(), down(), space(), space()}, {},
          enter());
  EXPECT_EQ(r.end, PickEnd::enter);
  EXPECT_EQ(r.marks, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(r.highlighted, 3u);
  EXPECT_FALSE(con.mouseReporting());

  TestConsole con2;
  const PickResult noMarks = run(con2, items, 12, false, {space(), down()});
  EXPECT_EQ(noMarks.end, PickEnd::esc);
  EXPECT_EQ(noMarks.marks, (std::vector<bool>(4, false)));
  EXPECT_EQ(noMarks.highlighted, 1u);
  // Without the mark column the box is one narrower: frame 33, pointer 34.
  EXPECT_EQ(con2.screen().at(33, 9).ch, 179);
  EXPECT_EQ(con2.screen().at(34, 9).ch, 16);
  EXPECT_EQ(con2.screen().at(35, 9).ch, 'B');
}

TEST(PickList, EndKeysAndKeyForms) {
  struct Case {
    Key key;
    PickEnd end;
    bool confirms;
  };
  const Case cases[] = {
      {.key = enter(), .end = PickEnd::enter, .confirms = true},
      {.key = Key{0, 13}, .end = PickEnd::enter, .confirms = true},
      {.key = Key{scan::enter, 0}, .end = PickEnd::enter, .confirms = true},
      {.key = esc(), .end = PickEnd::esc, .confirms = false},
      {.key = Key{0, 27}, .end = PickEnd::esc, .confirms = false},
      {.key = mouse(Mouse::leftButton, 1, 1), .end = PickEnd::leftButton, .confirms = true},
      {.key = mouse(Mouse::rightButton, 40, 9), .end = PickEnd::rightButton, .confirms = true},
  };
  for (const Case& c : cases) {
    TestConsole con;
    con.pushKeys({down(), c.key});
    const PickResult r = pickList(con, numbered(5), 10, false);
    EXPECT_EQ(r.end, c.end) << static_cast<int>(c.end);
    EXPECT_EQ(confirms(r.end), c.confirms) << static_cast<int>(c.end);
    EXPECT_EQ(r.highlighted, 1u) << static_cast<int>(c.end);  // a click off the items leaves it
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

// A list shown again starts on the item it is given, in view; a key its
// caller names ends it before the list takes it (S jumps to no item), and the
// list's own keys still work.
TEST(PickList, StartsOnAGivenItemAndEndsOnItsCallersKeys) {
  TestConsole con;
  PickStart start;
  start.highlighted = 14;
  start.endsOn = [](const Key& k) { return k.scan == scan::f1 || k.ch == 'S' || k.ch == 's'; };
  std::vector<std::string> items = numbered(20);
  items[17] = "Second item";
  con.pushKeys({down(), letter('s')});
  const PickResult r = pickList(con, items, 12, false, {}, {}, start);
  EXPECT_EQ(r.end, PickEnd::key);
  EXPECT_EQ(r.key.ch, 's');
  EXPECT_FALSE(confirms(r.end));
  EXPECT_EQ(r.highlighted, 15u) << "no jump to the item of S";
  // Ten item rows from row 8: item 15 on the last, the view ending there.
  EXPECT_EQ(con.screen().at(34, 17).ch, 16);
  EXPECT_EQ(con.screen().at(35, 17).ch, 'I');
  EXPECT_EQ(con.screen().at(43, 17).ch, '5');

  TestConsole past;
  start.highlighted = 99;
  past.pushKeys({Key{scan::f1, 0}});
  const PickResult last = pickList(past, items, 12, false, {}, {}, start);
  EXPECT_EQ(last.end, PickEnd::key);
  EXPECT_EQ(last.key.scan, scan::f1);
  EXPECT_EQ(last.highlighted, 19u) << "a start past the end is the last item";
}

TEST(PickList, WrapsOnlyWhenAllItemsFit) {
  TestConsole a;
  EXPECT_EQ(run(a, numbered(10), 10, false, {up()}).highlighted, 9u);
  TestConsole b;
  EXPECT_EQ(run(b, numbered(10), 10, false, {up(), down()}).highlighted, 0u);
  TestConsole c;
  EXPECT_EQ(run(c, numbered(11), 10, false, {up()}).highlighted, 0u);
  TestConsole d;
  EXPECT_EQ(run(d, numbered(11), 10, false, {endKey(), down()}).highlighted, 10u);
  TestConsole e;
  EXPECT_EQ(run(e, numbered(1), 10, false, {down(), up(), pgDn(), endKey()}).highlighted, 0u);
}

TEST(PickList, LetterJumpsToTheNextFirstCapital) {
  const std::vector<std::string> items = {"  1 Apples",   "  2 bananas", "  3 Utilities",
                                          "  7 Utensils", "  8 uuu",     "  9 Zebra"};
  struct Case {
    std::vector<Key> keys;
    std::size_t highlighted;
  };
  const std::vector<Case> cases = {
      {{letter('u')}, 2},
      {{letter('U'), letter('u')}, 3},
      {{letter('U'), letter('u'), letter('u')}, 2},  // wraps round
      {{letter('b')}, 0},                            // no capital B anywhere
      {{letter('a')}, 0},                            // only the highlighted one itself
      {{endKey(), letter('a')}, 0},                  // wraps to the first
      {{letter('7')}, 0},                            // digits are not letters
      {{letter('z')}, 5},
  };
  for (const Case& c : cases) {
    TestConsole con;
    for (const Key& k : c.keys) con.pushKey(k);
    con.pushKey(esc());
    EXPECT_EQ(pickList(con, items, 40, false).highlighted, c.highlighted);
  }
}

TEST(PickList, PageKeysHomeEndAndTheScrollArrows) {
  const auto items = numbered(100);
  struct Case {
    std::vector<Key> keys;
    std::size_t highlighted;
    int topItem;    // the item on the first item row
    int litRow;     // the screen row of the highlight
    bool up, down;  // the arrows in the right frame column
  };
  const std::vector<Case> cases = {
      {{}, 0, 0, 8, false, true},
      {{pgDn()}, 10, 10, 8, true, true},
      {{down(), down(), pgDn()}, 12, 10, 10, true, true},
      {{endKey()}, 99, 90, 17, true, false},
      {{endKey(), pgUp()}, 89, 80, 17, true, true},
      {{endKey(), home()}, 0, 0, 8, false, true},
      {{pgDn(), pgUp()}, 0, 0, 8, false, true},
      {{down(), pgUp()}, 0, 0, 8, false, true},
      {{endKey(), up(), pgDn()}, 99, 90, 17, true, false},
      {{pgDn(), pgDn(), pgDn(), pgDn(), pgDn(), pgDn(), pgDn(), pgDn(), pgDn(), pgDn()},
       99,
       90,
       17,
       true,
       false},
      {{down(), down(), down(), down(), down(), down(), down(), down(), down(), down()},
       10,
       1,
       17,
       true,
       true},
  };
  for (const Case& c : cases) {
    TestConsole con;
    for (const Key& k : c.keys) con.pushKey(k);
    con.onScriptEnd = [&](TestConsole& t) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "Item %04d", c.topItem);
      EXPECT_EQ(cols(t, 8, 21, 29), buf);
      EXPECT_EQ(t.screen().at(20, c.litRow).ch, 16);
      EXPECT_EQ(t.screen().at(61, c.litRow).ch, 17);
      EXPECT_EQ(t.screen().at(21, c.litRow).attr, 0x4F);
      EXPECT_EQ(t.screen().at(62, 8).ch, c.up ? 24 : 179);
      EXPECT_EQ(t.screen().at(62, 17).ch, c.down ? 25 : 179);
      EXPECT_EQ(t.screen().at(62, 8).attr, 0x1E);
      for (int row = 9; row <= 16; ++row) EXPECT_EQ(t.screen().at(62, row).ch, 179);
      t.pushKey(enter());
    };
    const PickResult r = pickList(con, items, 40, false);
    con.onScriptEnd = nullptr;
    EXPECT_EQ(r.highlighted, c.highlighted);
  }
}

TEST(PickList, NoArrowsWhenAllFitAndBothOnASingleRow) {
  TestConsole con;
  run(con, numbered(10), 40, false, {endKey()}, [&] {
    EXPECT_EQ(con.screen().at(62, 8).ch, 179);
    EXPECT_EQ(con.screen().at(62, 17).ch, 179);
  });
  TestConsole tiny(16);  // one item row
  run(tiny, numbered(3), 40, false, {down()}, [&] { EXPECT_EQ(tiny.screen().at(62, 8).ch, 18); });
  TestConsole tiny2(16);
  run(tiny2, numbered(3), 40, false, {}, [&] { EXPECT_EQ(tiny2.screen().at(62, 8).ch, 25); });
}

TEST(PickList, Mouse) {
  const auto items = numbered(30);
  // The wheel moves like the arrows.
  TestConsole wheel;
  EXPECT_EQ(run(wheel, items, 40, false,
                {mouse(Mouse::wheelDown), mouse(Mouse::wheelDown), mouse(Mouse::wheelUp)})
                .highlighted,
            1u);
  // A left click on an item row picks that item, also after scrolling.
  TestConsole click;
  click.pushKeys({pgDn(), mouse(Mouse::leftButton, 40, 10)});
  const PickResult r = pickList(click, items, 40, false);
  EXPECT_EQ(r.end, PickEnd::leftButton);
  EXPECT_EQ(r.highlighted, 12u);
  EXPECT_EQ(click.screen().at(20, 10).ch, 16);  // and shows it as it ends
  // Clicks on the frame or outside the box leave the highlight.
  for (const auto& [col, row] : std::vector<std::pair<int, int>>{
           {19, 10}, {62, 10}, {40, 7}, {40, 18}, {5, 10}, {0, 0}, {-7, 100000}}) {
    TestConsole off;
    off.pushKeys({down(), mouse(Mouse::leftButton, col, row)});
    const PickResult o = pickList(off, items, 40, false);
    EXPECT_EQ(o.end, PickEnd::leftButton);
    EXPECT_EQ(o.highlighted, 1u) << col << ',' << row;
  }
  // The right button ends with the highlight as it is.
  TestConsole right;
  right.pushKeys({down(), down(), mouse(Mouse::rightButton, 40, 8)});
  const PickResult rr = pickList(right, items, 40, false);
  EXPECT_EQ(rr.end, PickEnd::rightButton);
  EXPECT_EQ(rr.highlighted, 2u);
}

TEST(PickList, MouseReportingOnlyWhileItRuns) {
  TestConsole con;
  bool onWhileRunning = false;
  run(con, numbered(3), 10, false, {}, [&] { onWhileRunning = con.mouseReporting(); });
  EXPECT_TRUE(onWhileRunning);
  EXPECT_FALSE(con.mouseReporting());

  // Also when the run is cut short by an exception.
  TestConsole cut;
  EXPECT_THROW((void)pickList(cut, numbered(3), 10, false), TestConsole::ScriptEnded);
  EXPECT_FALSE(cut.mouseReporting());
}

TEST(PickList, ZeroItemsEndsAtOnce) {
  TestConsole con;
  const Screen before = con.screen();
  con.pushKey(enter());
  const PickResult r = pickList(con, {}, 12, true);
  EXPECT_EQ(r.end, PickEnd::esc);
  EXPECT_TRUE(r.marks.empty());
  EXPECT_EQ(con.keysLeft(), 1u);
  EXPECT_EQ(con.screen(), before);
  EXPECT_FALSE(con.mouseReporting());
}

TEST(PickList, OtherKeysAreIgnored) {
  TestConsole con;
  const PickResult r =
      run(con, numbered(5), 10, true,
          {Key{scan::f1, 0}, Key{scan::left, 0}, Key{0, 9}, Key{0, 0xE4}, letter('1'), down()});
  EXPECT_EQ(r.highlighted, 1u);
  EXPECT_EQ(r.marks, (std::vector<bool>(5, false)));
  EXPECT_EQ(con.bells(), 0);
}

TEST(PickList, KeypadArrowsWithDigitsMove) {
  TestConsole con;
  EXPECT_EQ(run(con, numbered(20), 10, false,
                {Key{scan::down, '2'}, Key{scan::down, '2'}, Key{scan::up, '8'}})
                .highlighted,
            1u);
}

TEST(PickList, FiveThousandItems) {
  const auto items = numbered(5000);
  TestConsole con;
  std::vector<Key> keys = {endKey(), up()};
  for (int i = 0; i < 600; ++i) keys.push_back(pgUp());
  keys.push_back(space());
  keys.push_back(pgDn());
  keys.push_back(space());
  for (const Key& k : keys) con.pushKey(k);
  con.pushKey(enter());
  const PickResult r = pickList(con, items, 12, true);
  EXPECT_EQ(r.end, PickEnd::enter);
  EXPECT_EQ(r.highlighted, 10u);
  ASSERT_EQ(r.marks.size(), 5000u);
  EXPECT_TRUE(r.marks[0]);
  EXPECT_TRUE(r.marks[10]);
  EXPECT_EQ(std::count(r.marks.begin(), r.marks.end(), true), 2);

  TestConsole end;
  run(end, items, 12, true, {endKey()}, [&] {
    EXPECT_EQ(cols(end, 17, 35, 43), "Item 4999");
    EXPECT_EQ(cols(end, 8, 35, 43), "Item 4990");
    EXPECT_EQ(end.screen().at(48, 8).ch, 24);
  });
}

namespace console {
namespace {

// Random keys on odd screens and widths: the highlight stays on an item and on
// the screen, and nothing is written out of bounds (run under the sanitizers).
TEST(PickList, RandomKeysOnOddGeometries) {
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const Key pool[] = {up(),
                      down(),
                      home(),
                      endKey(),
                      pgUp(),
                      pgDn(),
                      space(),
                      letter('i'),
                      letter('x'),
                      mouse(Mouse::wheelUp),
                      mouse(Mouse::wheelDown)};
  for (int round = 0; round < 200; ++round) {
    const int rows = 1 + static_cast<int>(next(60));
    const int width = static_cast<int>(next(110)) - 5;
    const int count = 1 + static_cast<int>(next(40));
    TestConsole con(rows);
    for (int k = 0; k < 30; ++k) con.pushKey(pool[next(std::size(pool))]);
    con.pushKey(next(2) ? enter()
                        : mouse(Mouse::leftButton, static_cast<int>(next(90)) - 5,
                                static_cast<int>(next(70)) - 5));
    const PickResult r = pickList(con, numbered(count), width, next(2) == 1);
    ASSERT_LT(r.highlighted, static_cast<std::size_t>(count));
    ASSERT_EQ(r.marks.size(), static_cast<std::size_t>(count));
    if (rows >= 9) {  // the first item row exists: the highlight is shown once
      int pointers = 0;
      for (int row = 8; row <= rows; ++row) {
        for (int col = 1; col <= 80; ++col) pointers += con.screen().at(col, row).ch == 16;
      }
      EXPECT_EQ(pointers, 1) << rows << '/' << width << '/' << count;
    }
  }
}

}  // namespace
}  // namespace console

// The item rows of the box (from row 8) as their texts between the pointers.
std::vector<std::string> shownItems(const TestConsole& con, int rows) {
  std::vector<std::string> out;
  for (int r = 8; r < 8 + rows; ++r) out.push_back(cols(con, r, 37, 45));
  return out;
}

// A new screen size lays the box out again: its rows follow the screen, the
// highlight and the marks stay, the highlight stays in view, and what lies
// under the box is drawn again first by the caller's routine.
TEST(PickList, ANewScreenSizeLaysTheListOutAgain) {
  TestConsole con(50);
  con.followWindowSize(80, 24);
  const auto items = numbered(100);
  int redrawn = 0;
  const auto redraw = [&] {
    ++redrawn;
    con.screen().fill(Cell{'.', 0x07, false});
  };
  // 35 item rows on 50; item 30 highlighted, 2 and 30 marked.
  for (int i = 0; i < 2; ++i) con.pushKey(down());
  con.pushKey(space());
  for (int i = 0; i < 28; ++i) con.pushKey(down());
  con.pushKey(space());
  con.pushResize(80, 25);  // 10 item rows
  bool looked = false;
  con.onScriptEnd = [&](TestConsole& c) {
    if (looked) return;
    looked = true;
    EXPECT_EQ(redrawn, 1);
    EXPECT_EQ(c.screen().rows(), 25);
    // The box ends on row 18 now; below it the caller's page shows again.
    EXPECT_EQ(cols(c, 18, 34, 34), bytes({192}));
    EXPECT_EQ(cols(c, 19, 34, 34), ".");
    // The highlight, on item 30, is on the box's last row: the view moved to it.
    const auto shown = shownItems(c, 10);
    EXPECT_EQ(shown.front(), "Item 0021");
    EXPECT_EQ(shown.back(), "Item 0030");
    EXPECT_EQ(cols(c, 17, 35, 35), bytes({251}));  // its mark
    EXPECT_EQ(cols(c, 17, 36, 36), bytes({16}));
    c.pushResize(80, 40);  // 25 item rows: the view keeps its start
    c.pushKey(home());
    c.pushKey(down());
    c.pushKey(down());
    c.pushKey(enter());
  };
  const PickResult r = pickList(con, items, 9, true, redraw);
  con.onScriptEnd = nullptr;
  EXPECT_EQ(redrawn, 2);
  EXPECT_EQ(con.screen().rows(), 40);
  EXPECT_EQ(r.end, PickEnd::enter);
  EXPECT_EQ(r.highlighted, 2u);
  EXPECT_TRUE(r.marks[2]);
  EXPECT_TRUE(r.marks[30]);
  EXPECT_EQ(std::count(r.marks.begin(), r.marks.end(), true), 2);
}

TEST(PickList, AResizeWithoutARedrawRoutineRedrawsTheBoxOnly) {
  const auto items = numbered(3);
  TestConsole grown(25);
  grown.followWindowSize(80, 24);
  grown.pushResize(80, 30);
  grown.pushKey(down());
  grown.pushKey(enter());
  const PickResult g = pickList(grown, items, 9, false);
  EXPECT_EQ(g.highlighted, 1u);
  EXPECT_EQ(grown.screen().rows(), 30);
  EXPECT_EQ(cols(grown, 9, 35, 44), bytes({16}) + "Item 0001");
}

}  // namespace
}  // namespace console
