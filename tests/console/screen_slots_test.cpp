// Screen slots: ten numbered copies of screen and cursor.
#include "console/screen_slots.h"

#include <gtest/gtest.h>

#include "console/fast_write.h"
#include "console/test_console.h"

namespace console {
namespace {

TEST(ScreenSlots, RestorePutsBackScreenAndCursor) {
  TestConsole con;
  writeAt(con.screen(), 1, 1, 15, 4, "before");
  con.cursor() = Cursor{22, 2, false};
  // A copy by value, so later writes to the live screen cannot change what the restored one is
  // compared with.
  const Screen before = con.screen();

  ScreenSlots slots;
  ASSERT_TRUE(slots.save(2, con));
  EXPECT_TRUE(slots.holds(2));
  // Overwrites all six letters of "before" in other colours and moves the cursor, so the checks
  // below pass only if restore brings both back.
  writeAt(con.screen(), 1, 1, 7, 0, "after!");
  con.cursor() = Cursor{5, 5, true};

  ASSERT_TRUE(slots.restore(2, con));
  EXPECT_EQ(con.screen(), before);
  EXPECT_EQ(con.cursor(), (Cursor{22, 2, false}));
  // Restoring keeps the copy until it is discarded.
  EXPECT_TRUE(slots.holds(2));
  slots.discard(2);
  EXPECT_FALSE(slots.holds(2));
  EXPECT_FALSE(slots.restore(2, con));
}

TEST(ScreenSlots, SlotsAreIndependent) {
  TestConsole con;
  ScreenSlots slots;
  for (int n = 1; n <= 10; ++n) {
    // The remainder keeps the mark to one character: slots 1 to 9 get their own digit and slot 10
    // gets '0', so all ten differ.
    writeAt(con.screen(), 1, 1, 7, 0, std::string(1, static_cast<char>('0' + n % 10)));
    ASSERT_TRUE(slots.save(n, con)) << n;
  }
  // Restoring starts only after all ten saves; if slots shared storage, slot 1 would show '0' from
  // the last save.
  for (int n = 1; n <= 10; ++n) {
    ASSERT_TRUE(slots.restore(n, con));
    EXPECT_EQ(con.screen().at(1, 1).ch, '0' + n % 10) << n;
  }
}

TEST(ScreenSlots, OutOfRangeAndEmptySlotsFailQuietly) {
  TestConsole con;
  writeAt(con.screen(), 1, 1, 7, 0, "keep");
  const Screen before = con.screen();
  ScreenSlots slots;
  // 0 and 11 lie just outside the valid range of 1 to 10.
  for (int n : {0, 11, -1, 1000}) {
    EXPECT_FALSE(slots.save(n, con)) << n;
    EXPECT_FALSE(slots.holds(n)) << n;
    EXPECT_FALSE(slots.restore(n, con)) << n;
    slots.discard(n);
  }
  EXPECT_FALSE(slots.restore(3, con));  // never saved
  EXPECT_EQ(con.screen(), before);
}

TEST(ScreenSlots, CopyOfAnotherSizePutsBackTheSharedPart) {
  TestConsole big(30);
  writeAt(big.screen(), 1, 30, 7, 0, "bottom");
  writeAt(big.screen(), 1, 1, 7, 0, "top");
  ScreenSlots slots;
  ASSERT_TRUE(slots.save(1, big));
  TestConsole small(25);
  ASSERT_TRUE(slots.restore(1, small));
  // Restoring keeps the target's 25 rows, so "bottom" on row 30 has no place there.
  EXPECT_EQ(small.screen().rows(), 25);
  EXPECT_EQ(small.screen().rowText(1).substr(0, 3), "top");
}

}  // namespace
}  // namespace console
