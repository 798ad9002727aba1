// Work spread over a few threads (see work_pool.h).
#include "list/work_pool.h"

#include <sched.h>

#include <algorithm>

namespace list {

unsigned processorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // This call fails when the kernel's mask is larger than cpu_set_t; the fallback below may itself
  // report 0, hence its max.
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

WorkPool::WorkPool(unsigned workers) : workers_(std::max(1u, workers)) {}

WorkPool::~WorkPool() {
  {
    // Set under the lock, so that a thread about to sleep cannot miss the change and leave join
    // waiting.
    const std::unique_lock lock(mutex_);
    closing_ = true;
  }
  started_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkPool::work() {
  std::unique_lock lock(mutex_);
  while (next_ < jobs_) {
    // Claimed under the lock, so no two workers get the same index.
    const std::size_t i = next_++;
    const std::function<void(std::size_t)>& job = *job_;
    lock.unlock();
    job(i);
    lock.lock();
  }
}

void WorkPool::serve(std::size_t seen) {
  std::unique_lock lock(mutex_);
  for (;;) {
    started_.wait(lock, [&] { return closing_ || batch_ != seen; });
    if (closing_) return;
    seen = batch_;
    lock.unlock();
    work();
    lock.lock();
    if (--busy_ == 0) finished_.notify_all();
  }
}

void WorkPool::run(std::size_t jobs, const std::function<void(std::size_t)>& job) {
  // No more threads than the batch has jobs for besides the caller's.
  const std::size_t wanted = std::min<std::size_t>(workers_, std::max<std::size_t>(jobs, 1)) - 1;
  // A thread started now waits for the batch handed out below, not the last.
  while (threads_.size() < wanted) threads_.emplace_back([this, seen = batch_] { serve(seen); });
  {
    const std::unique_lock lock(mutex_);
    job_ = &job;
    jobs_ = jobs;
    next_ = 0;
    ++batch_;
    // Every kept thread counts, even one that finds no job: with 3 threads and 1 job, all 3 must
    // check out before the next batch can be set up.
    busy_ = threads_.size();
  }
  started_.notify_all();
  work();
  std::unique_lock lock(mutex_);
  // Others may still be running a job through job_, which points to the caller's object.
  finished_.wait(lock, [&] { return busy_ == 0; });
  job_ = nullptr;
  jobs_ = 0;
}

void runJobs(std::size_t jobs, unsigned workers, const std::function<void(std::size_t)>& job) {
  // 8 workers and 3 jobs give a pool of 3: the caller and two threads.
  WorkPool pool(static_cast<unsigned>(
      std::min<std::size_t>(std::max(1u, workers), std::max<std::size_t>(jobs, 1))));
  pool.run(jobs, job);
}

}  // namespace list
