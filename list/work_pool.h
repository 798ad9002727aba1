// Work spread over a few threads: the jobs 0 to n − 1 taken in their order by
// at most one worker a processor, each job done by exactly one of them.
#pragma once

#include <cstddef>
#include <functional>

namespace list {

// The processors this process may run on (at least 1).
[[nodiscard]] unsigned processorCount();

// Runs `job(i)` for every i from 0 to `jobs` − 1 on `workers` threads at most
// (fewer when there are fewer jobs; at least one), each thread taking the
// next job not yet taken, and returns when all are done. With one worker the
// jobs run on the calling thread. `job` must not throw.
void runJobs(std::size_t jobs, unsigned workers, const std::function<void(std::size_t)>& job);

}  // namespace list
