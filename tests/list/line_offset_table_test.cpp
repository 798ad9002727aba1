// The line-offset table against a plain map: single entries and runs, in and
// across chunks, entries never set, offsets of every size and below 0 (which
// widen a chunk without losing what it holds), and the cost per entry.
#include "list/line_offset_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "tests/list/random_list.h"

namespace {

TEST(LineOffsetTable, AgreesWithAPlainMap) {
  list_test::Rng rng(3);
  for (int round = 0; round < 40; ++round) {
    list::LineOffsetTable table;
    std::map<std::int64_t, std::int64_t> plain;
    // Most rounds store what reading in order gives (line k near 60 k), with
    // a stray offset now and then; some store offsets of any size.
    const bool lineLike = round % 4 != 3;
    auto offset = [&](std::int64_t k) {
      if (lineLike && !rng.chance(3)) {
        return 60 * k + static_cast<std::int64_t>(rng.below(60));
      }
      if (rng.chance(5))
        return std::int64_t{5'000'000'000} + static_cast<std::int64_t>(rng.below(1000));
      if (rng.chance(2)) return -static_cast<std::int64_t>(rng.below(100)) - 1;
      return static_cast<std::int64_t>(rng.next());
    };
    for (int step = 0; step < 300; ++step) {
      // Now and then just before a chunk's end, so that runs cross it.
      const std::int64_t k =
          rng.chance(20) ? std::int64_t{65536} * static_cast<std::int64_t>(1 + rng.below(4)) -
                               static_cast<std::int64_t>(rng.below(300))
                         : static_cast<std::int64_t>(rng.below(300'000)) - 5;
      if (rng.chance(50)) {
        const std::int64_t v = offset(k);
        table.set(k, v);
        if (k >= 1) plain[k] = v;
      } else {
        std::vector<std::int64_t> run(rng.below(600));
        for (std::size_t i = 0; i < run.size(); ++i) {
          run[i] = offset(k + static_cast<std::int64_t>(i));
        }
        table.setRun(k, run.data(), run.size());
        for (std::size_t i = 0; i < run.size(); ++i) {
          if (k + static_cast<std::int64_t>(i) >= 1)
            plain[k + static_cast<std::int64_t>(i)] = run[i];
        }
      }
    }
    for (int probe = 0; probe < 2000; ++probe) {
      const std::int64_t k = static_cast<std::int64_t>(rng.below(310'000)) - 5;
      const auto it = plain.find(k);
      ASSERT_EQ(table.get(k), it == plain.end() ? 0 : it->second) << "round " << round << ", " << k;
    }
    for (const auto& [k, v] : plain) ASSERT_EQ(table.get(k), v) << "round " << round << ", " << k;
  }
}

TEST(LineOffsetTable, LinesInOrderCostLittleMoreThanTwoBytesEach) {
  list::LineOffsetTable table;
  // Lines of 0 to 82 bytes, passed in order, past 4 GiB.
  std::vector<std::int64_t> run(1000);
  std::int64_t offset = 4'000'000'000;
  std::vector<std::int64_t> all;
  for (std::int64_t k = 1; k <= 1'000'000; k += static_cast<std::int64_t>(run.size())) {
    for (auto& v : run) {
      offset += (k * 7 + static_cast<std::int64_t>(all.size())) % 83;
      v = offset;
      all.push_back(v);
    }
    table.setRun(k, run.data(), run.size());
  }
  const std::size_t compact = table.storageBytes();
  EXPECT_LE(compact, static_cast<std::size_t>(table.capacity()) * 9 / 4);
  EXPECT_GE(table.capacity(), 1'000'000);
  for (std::size_t i = 0; i < all.size(); i += 997) {
    ASSERT_EQ(table.get(static_cast<std::int64_t>(i) + 1), all[i]) << i;
  }

  // An offset that fits no base widens its chunk only; what the chunk held stays.
  table.set(500'000, 12);
  EXPECT_EQ(table.get(500'000), 12);
  EXPECT_EQ(table.get(500'001), all[500'000]);
  EXPECT_EQ(table.get(499'999), all[499'998]);
  EXPECT_GT(table.storageBytes(), compact);
  EXPECT_LT(table.storageBytes(), compact + compact / 2);

  table.clear();
  EXPECT_EQ(table.get(1), 0);
  EXPECT_EQ(table.storageBytes(), 0u);
}

}  // namespace
