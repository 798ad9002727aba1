// The work pool: batch after batch on the same threads, each job of a batch
// done exactly once and all of them before run returns, however the number
// of jobs compares with the number of workers.
#include "list/work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(WorkPool, EveryJobOfEveryBatchOnceAndDoneWhenRunReturns) {
  for (const unsigned workers : {1u, 2u, 5u}) {
    list::WorkPool pool(workers);
    EXPECT_EQ(pool.workers(), workers);
    for (const std::size_t jobs : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{5},
                                   std::size_t{64}, std::size_t{2}}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, " + std::to_string(jobs) + " jobs");
      std::vector<std::atomic<int>> done(jobs);
      pool.run(jobs, [&](std::size_t i) {
        // Slow jobs, so that workers woken late still find some, or none.
        if (i % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        ++done[i];
      });
      for (std::size_t i = 0; i < jobs; ++i) EXPECT_EQ(done[i].load(), 1) << "job " << i;
    }
  }
}

TEST(WorkPool, TheJobsOfABatchShareTheWorkers) {
  list::WorkPool pool(4);
  std::mutex m;
  std::set<std::thread::id> seen;
  std::atomic<int> waiting{0};
  // Four jobs that each wait until all four have begun: only four workers at
  // once can do them.
  pool.run(4, [&](std::size_t) {
    {
      const std::lock_guard lock(m);
      seen.insert(std::this_thread::get_id());
    }
    ++waiting;
    while (waiting.load() < 4) std::this_thread::yield();
  });
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.count(std::this_thread::get_id()), 1u) << "the calling thread is one of them";
}

}  // namespace
