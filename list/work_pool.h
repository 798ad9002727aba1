// Work spread over a few threads: the jobs 0 to n − 1 taken in their order by
// at most one worker a processor, each job done by exactly one of them. A
// pool keeps its threads from one batch of jobs to the next, so that work in
// steps (the shelf's lists found, then searched) starts its threads once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace list {

// The processors this process may run on (at least 1).
[[nodiscard]] unsigned processorCount();

class WorkPool {
 public:
  // `workers` at most (at least one): the calling thread and up to
  // workers − 1 threads, each started when a batch first has a job for it
  // and kept until the pool goes.
  explicit WorkPool(unsigned workers);
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  [[nodiscard]] unsigned workers() const { return workers_; }

  // Runs `job(i)` for every i from 0 to `jobs` − 1, each worker (the calling
  // thread one of them) taking the next job not yet taken, and returns when
  // all are done. `job` must not throw.
  void run(std::size_t jobs, const std::function<void(std::size_t)>& job);

 private:
  // Takes jobs of the current batch until none is left.
  void work();
  // A thread's life: every batch after the one numbered `seen`.
  void serve(std::size_t seen);

  const unsigned workers_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable started_;
  std::condition_variable finished_;
  const std::function<void(std::size_t)>* job_ = nullptr;
  std::size_t jobs_ = 0;
  std::size_t next_ = 0;
  std::size_t batch_ = 0;  // counts the batches handed out
  std::size_t busy_ = 0;   // threads still in the current batch
  bool closing_ = false;
};

// Runs `job(i)` for every i from 0 to `jobs` − 1 on `workers` threads at most
// (fewer when there are fewer jobs; at least one) of a pool of its own. With
// one worker the jobs run on the calling thread. `job` must not throw.
void runJobs(std::size_t jobs, unsigned workers, const std::function<void(std::size_t)>& job);

}  // namespace list
