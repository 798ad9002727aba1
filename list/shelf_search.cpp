// The search over the shelf's lists (see shelf_search.h).
#include "list/shelf_search.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "list/list_file.h"
#include "list/list_header.h"
#include "list/work_pool.h"

namespace list {

namespace {

// A worker hands its text on in pieces of this size...
constexpr std::size_t kPiece = std::size_t{64} * 1024;
// ...and the text of lists not yet due waits up to this much a worker.
constexpr std::size_t kWaitingPerWorker = std::size_t{1} << 20;

// The texts of the lists in the shelf's order: the list that is due writes
// at once; one that is not parks its text while the room allows, and its
// worker waits its turn when it does not. The lists are taken longest first
// (those in archives, which are decompressed as they are searched), except
// that the list due is taken before any other: the worker that finishes the
// list due is free to take the next, so that a worker waiting its turn always
// waits for a list some other worker has in hand.
class OrderedOutput {
 public:
  OrderedOutput(const std::vector<ShelfList>& lists, const ShelfSearchOutput& output,
                unsigned workers)
      : lists_(lists),
        output_(output),
        room_(kWaitingPerWorker * std::max(1u, workers)),
        parked_(lists.size()),
        problems_(lists.size()),
        done_(lists.size(), false),
        taken_(lists.size(), false) {
    for (std::size_t i = 0; i < lists.size(); ++i)
      if (lists[i].member) order_.push_back(i);
    for (std::size_t i = 0; i < lists.size(); ++i)
      if (!lists[i].member) order_.push_back(i);
  }

  // The next list to search; false when every list is taken.
  bool take(std::size_t& i) {
    const std::unique_lock lock(mutex_);
    if (due_ < taken_.size() && !taken_[due_]) {
      i = due_;
    } else {
      while (next_ < order_.size() && taken_[order_[next_]]) ++next_;
      if (next_ == order_.size()) return false;
      i = order_[next_];
    }
    taken_[i] = true;
    return true;
  }

  // Hands on the text of list `i` (and empties it).
  void deliver(std::size_t i, std::string& text) {
    std::unique_lock lock(mutex_);
    if (i != due_ && waiting_ + text.size() <= room_) {
      waiting_ += text.size();
      parked_[i] += text;
      text.clear();
      return;
    }
    turn_.wait(lock, [&] { return due_ == i; });
    writeParked(i);
    output_.write(text);
    text.clear();
  }

  // List `i` is done, with `problem` when it could not be read.
  void finish(std::size_t i, std::string& text, ShelfProblem problem) {
    deliver(i, text);
    std::unique_lock lock(mutex_);
    problems_[i] = std::move(problem);
    done_[i] = true;
    while (due_ < done_.size() && done_[due_]) {
      writeParked(due_);
      if (!problems_[due_].ok()) output_.failed(lists_[due_], problems_[due_]);
      ++due_;
    }
    turn_.notify_all();
  }

 private:
  void writeParked(std::size_t i) {
    if (parked_[i].empty()) return;
    output_.write(parked_[i]);
    waiting_ -= parked_[i].size();
    std::string().swap(parked_[i]);
  }

  const std::vector<ShelfList>& lists_;
  const ShelfSearchOutput& output_;
  const std::size_t room_;
  std::mutex mutex_;
  std::condition_variable turn_;
  std::size_t due_ = 0;
  std::size_t waiting_ = 0;
  std::vector<std::string> parked_;
  std::vector<ShelfProblem> problems_;
  std::vector<bool> done_;
  std::vector<bool> taken_;
  std::vector<std::size_t> order_;
  std::size_t next_ = 0;
};

// A list executable's headers in its data as it comes: the DOS header, the
// image up to the list start passed over, the list header collected until it
// is whole; the bytes after it are the text.
class ExecutableFront {
 public:
  // Takes bytes; sets `textFrom` to where in them the text begins once the
  // header is whole (then or earlier), else leaves it at `count`.
  void take(const std::uint8_t* p, std::size_t count, std::size_t& textFrom) {
    textFrom = count;
    for (std::size_t i = 0; i < count && !whole_;) {
      if (pos_ < kDosHeaderSize) {
        const std::size_t n = std::min(count - i, kDosHeaderSize - pos_);
        std::memcpy(dosHeader_.data() + pos_, p + i, n);
        i += n;
        pos_ += n;
        if (pos_ == kDosHeaderSize) {
          start_ = listStartFromDosHeader(dosHeader_);
          // A list start inside the DOS header: the header's bytes begin there.
          if (start_ < static_cast<std::int64_t>(kDosHeaderSize)) {
            bytes_.assign(dosHeader_.begin() + start_, dosHeader_.end());
            start_ = static_cast<std::int64_t>(kDosHeaderSize);
          }
        }
      } else if (static_cast<std::int64_t>(pos_) < start_) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(
            start_ - static_cast<std::int64_t>(pos_), static_cast<std::int64_t>(count - i)));
        i += n;
        pos_ += n;
      } else {
        const std::size_t n = std::min(count - i, kListHeaderMax - bytes_.size());
        bytes_.append(reinterpret_cast<const char*>(p + i), n);
        const DecodedListHeader d =
            decodeListHeader(reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size());
        if (d.cut == DecodedListHeader::Cut::none) {
          whole_ = true;
          header_ = d.header;
          // The bytes past the header's end that came with this piece.
          textFrom = i + n - (bytes_.size() - d.size);
        }
        i += n;
        pos_ += n;
      }
    }
  }
  [[nodiscard]] bool whole() const { return whole_; }
  [[nodiscard]] const ListHeader& header() const { return header_; }

 private:
  DosHeader dosHeader_{};
  std::size_t pos_ = 0;
  std::int64_t start_ = 0;
  std::string bytes_;
  bool whole_ = false;
  ListHeader header_;
};

ShelfProblem searchOnDisk(const ShelfList& l, const RowPattern& pattern, const HitSink& sink,
                          ListFile& file, std::string& hitBytes) {
  if (const dos::DosError e = file.open(l.path); e != dos::DosError::ok) return {e, {}};
  file.setKind(l.kind);
  ListHeader header;
  if (const dos::SiteFailure f = readListStart(file, l.kind, l.path, header); !f.ok()) {
    return {f.error, f.reason};
  }
  std::int64_t lines = 0;
  std::int64_t lineStart = file.position();
  PassedLines passed;
  while (!file.atEnd()) {
    if (const dos::DosError e = file.passLines(PassedLines::kMax, &pattern, passed);
        e != dos::DosError::ok) {
      return {e, e == dos::DosError::readPastEnd ? kListFileShrunk : ""};
    }
    if (passed.count == 0) break;
    lines += static_cast<std::int64_t>(passed.count);
    const std::int64_t end = passed.next[passed.count - 1];
    if (passed.found) {
      const std::int64_t start = passed.count >= 2 ? passed.next[passed.count - 2] : lineStart;
      hitBytes.resize(static_cast<std::size_t>(end - start));
      std::size_t got = 0;
      file.seek(start);
      if (const dos::DosError e = file.readSome(hitBytes.data(), hitBytes.size(), got);
          e != dos::DosError::ok) {
        return {e, e == dos::DosError::readPastEnd ? kListFileShrunk : ""};
      }
      file.seek(end);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(hitBytes.data());
      if (!sink(LineHit{lines, lineText(bytes, got, l.kind)})) return {};
    }
    lineStart = end;
  }
  return {};
}

}  // namespace

std::string readArchivedList(const std::string& archive, const ArchiveMember& member, ListKind kind,
                             ListHeader& header, const MemberSink& text) {
  if (kind == ListKind::plainText) return readMember(archive, member, text);
  ExecutableFront front;
  bool going = true;
  const std::string failed = readMember(archive, member, [&](const std::uint8_t* p, std::size_t n) {
    if (front.whole()) return going = text(p, n);
    std::size_t from = n;
    front.take(p, n, from);
    if (front.whole() && from < n) going = text(p + from, n - from);
    return going;
  });
  if (!failed.empty()) return failed;
  if (!front.whole()) return printableName(member.name) + ": the list ends inside its header";
  header = front.header();
  return {};
}

ShelfProblem searchList(const ShelfList& l, const RowPattern& pattern, const HitSink& sink) {
  ShelfSearcher searcher;
  return searcher.search(l, pattern, sink);
}

ShelfProblem ShelfSearcher::search(const ShelfList& l, const RowPattern& pattern,
                                   const HitSink& sink) {
  if (!l.readable()) return {l.error, l.reason};
  if (!l.member) return searchOnDisk(l, pattern, sink, file_, hitBytes_);
  stream_.restart(pattern, l.kind, sink);
  ListHeader header;
  std::string failed =
      readArchivedList(l.path, *l.member, l.kind, header,
                       [&](const std::uint8_t* p, std::size_t n) { return stream_.feed(p, n); });
  if (!failed.empty()) return {dos::DosError::ok, std::move(failed)};
  (void)stream_.finish();
  return {};
}

ShelfSearchCount searchShelf(const std::vector<ShelfList>& lists, const RowPattern& pattern,
                             unsigned workers, const ShelfSearchOutput& output) {
  WorkPool pool(static_cast<unsigned>(
      std::min<std::size_t>(std::max(1u, workers), std::max<std::size_t>(lists.size(), 1))));
  return searchShelf(lists, pattern, pool, output);
}

ShelfSearchCount searchShelf(const std::vector<ShelfList>& lists, const RowPattern& pattern,
                             WorkPool& pool, const ShelfSearchOutput& output) {
  const unsigned workers = pool.workers();
  OrderedOutput ordered(lists, output, workers);
  std::atomic<std::size_t> hits{0};
  std::atomic<std::size_t> failed{0};
  const std::size_t threads = std::min<std::size_t>(workers, lists.size());
  pool.run(threads, [&](std::size_t) {
    ShelfSearcher searcher;
    for (std::size_t i = 0; ordered.take(i);) {
      std::string text;
      std::size_t found = 0;
      ShelfProblem problem = searcher.search(lists[i], pattern, [&](const LineHit& hit) {
        ++found;
        output.format(lists[i], hit, text);
        if (text.size() >= kPiece) ordered.deliver(i, text);
        return true;
      });
      hits += found;
      if (!problem.ok()) ++failed;
      ordered.finish(i, text, std::move(problem));
    }
  });
  return {hits.load(), failed.load()};
}

}  // namespace list
