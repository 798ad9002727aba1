// The console's test double where tests of the program rely on it behaving as
// the terminal console does: scripted window resizes and what they hand out,
// the minimum size with its dropped keys and Ctrl-C, and the screen's resize.
#include "console/test_console.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(Screen, ResizeKeepsTheCellsBothSizesShare) {
  Screen s(4, 3);
  s.put(1, 1, Cell{'a', 0x1E, false});
  s.put(4, 3, Cell{'z', 0x1E, false});
  s.put(2, 2, Cell{'m', 0x07, true});
  s.resize(3, 5);
  EXPECT_EQ(s.cols(), 3);
  EXPECT_EQ(s.rows(), 5);
  EXPECT_EQ(s.at(1, 1), (Cell{'a', 0x1E, false}));
  EXPECT_EQ(s.at(2, 2), (Cell{'m', 0x07, true}));
  EXPECT_EQ(s.at(3, 5), Cell{});
  s.resize(4, 3);
  EXPECT_EQ(s.at(4, 3), Cell{});  // cut off before: not kept
  s.resize(0, 0);
  EXPECT_EQ(s.rows(), 0);
}

TEST(TestConsole, ScriptedResizesWhileFollowingTheWindow) {
  TestConsole con(25);
  con.followWindowSize(80, 24);
  con.pushResize(100, 60);  // wider than 80: the screen keeps 80 columns
  con.pushChar('a');
  con.pushResize(120, 60);  // the same screen: only a repaint
  con.pushResize(60, 20);   // too small: held back, the keys after it dropped
  con.pushChar('b');
  con.pushKey(Key{72, 0});
  con.pushResize(80, 24);
  con.pushChar('c');
  EXPECT_TRUE(isResize(con.readKey()));
  EXPECT_EQ(con.screen().cols(), 80);
  EXPECT_EQ(con.screen().rows(), 60);
  EXPECT_EQ(con.lastRow(), 59);
  EXPECT_EQ(con.readKey().ch, 'a');
  EXPECT_TRUE(isResize(con.readKey()));
  EXPECT_EQ(con.screen().rows(), 24);
  EXPECT_EQ(con.readKey().ch, 'c');
  EXPECT_EQ(con.droppedKeys(), 2);
  EXPECT_EQ(con.repaints(), 1);
}

TEST(TestConsole, TakeResizeTakesTheResizesAtTheFrontOfTheScript) {
  TestConsole con(25);
  con.followWindowSize(80, 24);
  con.pushResize(60, 20);  // too small: the key after it is dropped
  con.pushChar('x');
  con.pushResize(80, 40);
  con.pushChar('a');
  con.pushResize(80, 30);  // behind a key: not taken yet
  EXPECT_TRUE(con.takeResize());
  EXPECT_EQ(con.screen().rows(), 40);
  EXPECT_EQ(con.droppedKeys(), 1);
  EXPECT_FALSE(con.takeResize());
  EXPECT_EQ(con.readKey().ch, 'a');
  EXPECT_TRUE(con.takeResize());
  EXPECT_EQ(con.screen().rows(), 30);
}

TEST(TestConsole, CtrlCWhileTooSmallInterruptsAndResizesAreNoKeys) {
  TestConsole con(25);
  con.followWindowSize(80, 24);
  con.pushResize(80, 23);
  con.pushChar('x');
  con.pushKey(Key{46, 3});
  EXPECT_THROW((void)con.readKey(), TestConsole::Interrupted);

  TestConsole waiting(25);
  waiting.followWindowSize(80, 24);
  waiting.pushResize(80, 30);
  EXPECT_FALSE(waiting.keyPressed());  // a resize does not stop a long run
  // A key typed after it does, as on the terminal, which takes the new size
  // only at the next key wait: that wait hands out the event first.
  waiting.pushChar('k');
  EXPECT_TRUE(waiting.keyPressed());
  EXPECT_TRUE(isResize(waiting.readKey()));
  EXPECT_TRUE(waiting.keyPressed());
  EXPECT_EQ(waiting.readKey().ch, 'k');
}

TEST(TestConsole, WithoutFollowingAResizeOnlyRepaints) {
  TestConsole con(25);
  con.pushResize(80, 50);
  con.pushChar('k');
  EXPECT_EQ(con.readKey().ch, 'k');
  EXPECT_EQ(con.screen().rows(), 25);
  EXPECT_EQ(con.repaints(), 1);
}

}  // namespace
}  // namespace console
