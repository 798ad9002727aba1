// The search over the shelf's lists without a screen, as the lister's S
// searches: a line is a hit when its row holds the search text (row_pattern.h).
// A list on disk is searched through the list file's long runs; a list in an
// archive as it is decompressed, nothing of it kept. The lists are searched on
// a few threads, and what they give comes out in the shelf's order.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_error.h"
#include "list/archive_member.h"
#include "list/list_file.h"
#include "list/row_pattern.h"
#include "list/shelf_lists.h"
#include "list/stream_search.h"
#include "list/work_pool.h"

namespace list {

// Why a list could not be read: a DOS code (said by the code and the path)
// or a reason in plain words (which wins); neither when it could.
struct ShelfProblem {
  dos::DosError error = dos::DosError::ok;
  std::string reason;

  [[nodiscard]] bool ok() const { return error == dos::DosError::ok && reason.empty(); }
};

// The text of a list kept in the archive `archive` as it is decompressed: a
// list executable's DOS header and list header first (into `header`), then
// the text from its first line on handed to `text` piece by piece (a plain-text
// list's all of it), until `text` says false. Empty when it was read, else why
// not.
[[nodiscard]] std::string readArchivedList(const std::string& archive, const ArchiveMember& member,
                                           ListKind kind, ListHeader& header,
                                           const MemberSink& text);

// Searches the list `list` for `pattern`, each hit to `sink` in line order
// (until it says false).
[[nodiscard]] ShelfProblem searchList(const ShelfList& list, const RowPattern& pattern,
                                      const HitSink& sink);

// searchList for list after list on one thread: the read buffers of one list
// are kept for the next, so that a search over many lists does not allocate
// and fault in megabytes for each (which, on many threads at once, makes them
// wait for each other in the kernel).
class ShelfSearcher {
 public:
  [[nodiscard]] ShelfProblem search(const ShelfList& list, const RowPattern& pattern,
                                    const HitSink& sink);

 private:
  ListFile file_;
  StreamSearch stream_;
  std::string hitBytes_;
};

// What the shelf's search hands on, in the shelf's order: each list's hits
// made text by `format` on a worker's thread (appended to its text), the text
// to `write`, and each list that could not be read (also those the shelf
// found so) to `failed` in its place. `write` and `failed` are called one at
// a time.
struct ShelfSearchOutput {
  std::function<void(const ShelfList& list, const LineHit& hit, std::string& text)> format;
  std::function<void(std::string_view text)> write;
  std::function<void(const ShelfList& list, const ShelfProblem& problem)> failed;
};

// What the search found: the hit lines and the lists that could not be read.
struct ShelfSearchCount {
  std::size_t hits = 0;
  std::size_t failed = 0;
};

// Searches every list on up to `workers` threads. What a list gives waits
// only until the lists before it are done, and only up to a bounded amount:
// its worker then waits its turn, so that the memory used does not grow with
// the number of lists or hits.
[[nodiscard]] ShelfSearchCount searchShelf(const std::vector<ShelfList>& lists,
                                           const RowPattern& pattern, unsigned workers,
                                           const ShelfSearchOutput& output);
// The same on the threads of `pool`.
[[nodiscard]] ShelfSearchCount searchShelf(const std::vector<ShelfList>& lists,
                                           const RowPattern& pattern, WorkPool& pool,
                                           const ShelfSearchOutput& output);

}  // namespace list
