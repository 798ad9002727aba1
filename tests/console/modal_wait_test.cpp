// The modal key wait: resize events are laid out, never handed on as keys.
#include "console/modal_wait.h"

#include <gtest/gtest.h>

#include "console/test_console.h"

namespace console {
namespace {

TEST(ModalWait, ResizesAreLaidOutAndTheNextKeyReturned) {
  TestConsole con(25);
  con.followWindowSize(80, 24);
  con.pushResize(80, 40);
  con.pushResize(80, 30);
  con.pushChar('y');
  std::vector<int> laidOut;
  const Key key = waitForKey(con, [&] { laidOut.push_back(con.screen().rows()); });
  EXPECT_EQ(key.ch, 'y');
  EXPECT_EQ(laidOut, (std::vector<int>{40, 30}));

  con.pushResize(80, 25);
  con.pushChar('n');
  EXPECT_EQ(waitForKey(con, {}).ch, 'n');  // no routine: only the key comes out
  EXPECT_EQ(con.screen().rows(), 25);
}

}  // namespace
}  // namespace console
