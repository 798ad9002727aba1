// The text export's line rule (see export_text.h).
#include "list/export_text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "list/byte_marks.h"

namespace list {

namespace {

constexpr std::size_t kExportLineMax = 255;
constexpr std::size_t kOutputBuffer = std::size_t{256} * 1024;
// A run of lines at least this long is written from where it stands instead
// of through the output buffer: the copy into the buffer would cost more
// than the write it saves.
constexpr std::size_t kDirectRun = std::size_t{64} * 1024;
// The longest unfinished line moved to the next piece; a longer one is cut to
// its 255 characters where it stands.
constexpr std::size_t kCarryMax = 4096;
constexpr std::uint8_t kCtrlZ = 26;
// Lines are copied in pieces of this many bytes, the last piece over the
// line's end (into room the buffers keep for it).
constexpr std::size_t kCopyStep = 32;
// The room a line copied so takes at most: its text, a step more, CR LF.
constexpr std::size_t kLineRoom = kExportLineMax + kCopyStep + 2;

// Collects the output and writes it in large pieces: lines put together one
// by one go through a buffer of 256 KiB, long runs of lines that are already
// as the output has them are written straight from the input (after what the
// buffer holds), so that every write is large and most bytes are copied only
// by the system.
class ExportWriter {
 public:
  // With `utf8`, what is added is written as UTF-8 by that code page.
  ExportWriter(dos::DosFile& file, const text::CodePage* utf8)
      : file_(file),
        utf8_(utf8),
        buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kOutputBuffer + kLineRoom)) {}
  // Adds bytes to the line being copied; those past its 255th are dropped.
  void add(const std::uint8_t* bytes, std::size_t count) {
    const std::size_t n = std::min(count, kExportLineMax - lineLength_);
    put(bytes, n);
    lineLength_ += n;
  }
  // Ends the line with CR LF.
  void endLine() {
    static constexpr std::uint8_t kCrLf[] = {'\r', '\n'};
    put(kCrLf, 2);
    lineLength_ = 0;
  }
  // Adds whole lines that are already as the output has them (ended by CR
  // LF, none longer than 255), while no line is being put together; the
  // bytes are not kept after the call.
  void addLines(const std::uint8_t* bytes, std::size_t count) {
    if (utf8_ != nullptr || count < kDirectRun) {
      put(bytes, count);
      return;
    }
    flush();
    write(bytes, count);
  }
  // Adds a whole line of at most 255 bytes ended by CR LF, while no line is
  // being put together: a plain-text list's line that ended with a lone LF.
  // The line's bytes must be readable a copy step past its end.
  void addLine(const std::uint8_t* bytes, std::size_t count) {
    if (utf8_ != nullptr) {
      put(bytes, count);
      endLine();
      return;
    }
    std::uint8_t* to = buffer_.get() + length_;
    for (std::size_t k = 0; k < count; k += kCopyStep) std::memcpy(to + k, bytes + k, kCopyStep);
    to[count] = '\r';
    to[count + 1] = '\n';
    length_ += count + 2;
    // The buffer keeps room for one more line beyond its size.
    if (length_ >= kOutputBuffer) flush();
  }
  // Writes what is collected.
  void flush() {
    if (length_ > 0) write(buffer_.get(), length_);
    length_ = 0;
  }
  // The first write that failed; ok while none did.
  [[nodiscard]] const dos::SiteFailure& failure() const { return failure_; }

 private:
  void put(const std::uint8_t* bytes, std::size_t count) {
    if (utf8_ != nullptr) {
      const std::string text =
          utf8_->toUtf8(std::string_view(reinterpret_cast<const char*>(bytes), count));
      putBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
      return;
    }
    putBytes(bytes, count);
  }
  void putBytes(const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
      const std::size_t n = std::min(count, kOutputBuffer - length_);
      std::memcpy(buffer_.get() + length_, bytes, n);
      length_ += n;
      bytes += n;
      count -= n;
      if (length_ == kOutputBuffer) flush();
    }
  }
  // After a failed write nothing more is written.
  void write(const void* bytes, std::size_t count) {
    if (!failure_.ok()) return;
    failure_ = dos::failureAt(file_.write(bytes, count), dos::CheckSite::exportWrite, file_.name());
  }

  dos::DosFile& file_;
  const text::CodePage* utf8_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t length_ = 0;
  std::size_t lineLength_ = 0;
  dos::SiteFailure failure_;
};

// The low n bits set (n < 64).
inline std::uint64_t lowBits(std::size_t n) { return (std::uint64_t{1} << n) - 1; }

// The places where the export's line rule stops in a piece of the list: its
// CRs and Ctrl-Zs, and in a plain-text list its lone LFs (those with no CR
// right before them); one bit per byte, found for the whole piece at once,
// then taken in order.
class Stops {
 public:
  explicit Stops(std::size_t capacity)
      : words_(markWordsFor(capacity) + 1),
        marks_(std::make_unique_for_overwrite<std::uint64_t[]>(words_)),
        lfs_(std::make_unique_for_overwrite<std::uint64_t[]>(words_)) {}

  // Finds the stops of the `count` bytes at `bytes`.
  void mark(const std::uint8_t* bytes, std::size_t count, ListKind kind) {
    count_ = count;
    used_ = markWordsFor(count);
    markBytesAny(bytes, count, '\r', kCtrlZ, marks_.get());
    if (kind != ListKind::plainText) return;
    markBytesAny(bytes, count, '\n', '\n', lfs_.get());
    // An LF right after a CR belongs to the CR's line end. The piece's first
    // byte has none before it here (an LF after a CR that ended the piece
    // before is taken by the caller).
    // (A Ctrl-Z taken for a CR here does no harm: the text ends at it.)
    std::uint64_t crBefore = 0;
    for (std::size_t w = 0; w < used_; ++w) {
      const std::uint64_t crs = marks_[w];
      marks_[w] = crs | (lfs_[w] & ~((crs << 1) | crBefore));
      crBefore = crs >> 63;
    }
  }

  // The first stop at or after `from`; the piece's size when there is none.
  [[nodiscard]] std::size_t from(std::size_t from) {
    w_ = from / kMarkWordBytes;
    bits_ = w_ < used_ ? marks_[w_] & ~lowBits(from % kMarkWordBytes) : 0;
    return current();
  }
  // The stop after the one `from` or `next` gave last.
  [[nodiscard]] std::size_t next() {
    bits_ &= bits_ - 1;
    return current();
  }

 private:
  std::size_t current() {
    while (bits_ == 0) {
      if (++w_ >= used_) return count_;
      bits_ = marks_[w_];
    }
    return w_ * kMarkWordBytes + static_cast<unsigned>(std::countr_zero(bits_));
  }

  std::size_t words_;
  std::unique_ptr<std::uint64_t[]> marks_;
  std::unique_ptr<std::uint64_t[]> lfs_;
  std::size_t count_ = 0;
  std::size_t used_ = 0;
  std::size_t w_ = 0;
  std::uint64_t bits_ = 0;
};

}  // namespace

dos::SiteFailure exportText(ListFile& input, const std::string& inputPath, dos::DosFile& output,
                            const text::CodePage* utf8, std::size_t pieceSize,
                            const ExportProgress& progress) {
  ExportWriter writer(output, utf8);
  std::int64_t counter = 1;
  bool lineBegun = false;  // bytes of the current line were read
  bool afterCr = false;    // the last byte was a line-ending CR
  // The progress is told every few hundred lines and for the last one (a
  // user cannot tell the difference), so that a long list is not slowed down
  // by its display; and no more once a write failed.
  constexpr std::int64_t kCountEvery = 256;
  auto showCounter = [&](std::int64_t line) {
    if (writer.failure().ok()) progress(line);
  };
  auto emit = [&] {
    if (counter % kCountEvery == 1) showCounter(counter);
    ++counter;
    writer.endLine();
    lineBegun = false;
  };
  // Whether a line numbered 1 more than a multiple of 256 lies in first..last.
  auto countDue = [](std::int64_t first, std::int64_t last) {
    return (last + kCountEvery - 1) / kCountEvery > (first - 1 + kCountEvery - 1) / kCountEvery;
  };

  // The input is read in large pieces, each beginning with the unfinished
  // line that ended the piece before (when it is short), so that a piece
  // holds whole lines. The stops of a piece are found at once; a run of lines
  // ended by CR LF and no longer than 255 is already as the output has it and
  // is handed to the writer in one piece.
  const ListKind kind = input.kind();
  // A copy step of room past the bytes read, which a line's copy may read.
  const auto in = std::make_unique_for_overwrite<std::uint8_t[]>(pieceSize + kCarryMax + kCopyStep);
  Stops stops(pieceSize + kCarryMax);
  std::size_t carried = 0;
  bool ended = false;
  while (!ended && writer.failure().ok()) {
    std::size_t got = 0;
    if (const dos::DosError e = input.readSome(in.get() + carried, pieceSize, got);
        e != dos::DosError::ok) {
      return dos::failureAt(e, dos::CheckSite::exportRead, inputPath, kListFileShrunk);
    }
    const std::size_t count = carried + got;
    if (count == 0) break;
    const bool last = input.atEnd();
    const std::uint8_t* const bytes = in.get();
    stops.mark(bytes, count, kind);

    carried = 0;
    std::size_t i = 0;
    if (afterCr) {
      afterCr = false;
      if (bytes[0] == '\n') i = 1;
    }
    std::size_t stop = stops.from(i);
    for (;;) {
      if (!lineBegun) {
        // Lines of at most 255 characters ended by CR LF are already as the
        // output has them: a run of them is handed to the writer in one
        // piece. A plain-text list's line ended by a lone LF gets CR LF.
        const std::int64_t first = counter;
        for (;;) {
          const std::size_t runStart = i;
          while (stop - i <= kExportLineMax && stop + 1 < count && bytes[stop] == '\r' &&
                 bytes[stop + 1] == '\n') {
            i = stop + 2;
            ++counter;
            stop = stops.next();
          }
          if (i > runStart) writer.addLines(bytes + runStart, i - runStart);
          // Only a plain-text list's lone LFs stop here.
          const std::int64_t before = counter;
          while (stop - i <= kExportLineMax && stop + 1 < count && bytes[stop] == '\n') {
            writer.addLine(bytes + i, stop - i);
            i = stop + 1;
            ++counter;
            stop = stops.next();
          }
          if (counter == before) break;
        }
        if (counter > first && countDue(first, counter - 1)) showCounter(counter - 1);
      }
      if (stop == count && !last && !lineBegun && count - i <= kCarryMax) {
        // The piece ends inside a line: it goes to the front of the next one.
        carried = count - i;
        std::memmove(in.get(), bytes + i, carried);
        break;
      }
      if (stop > i) {
        writer.add(bytes + i, stop - i);
        lineBegun = true;
      }
      if (stop == count) break;  // a very long line goes on in the next piece
      if (bytes[stop] == kCtrlZ) {
        if (lineBegun) emit();
        ended = true;
        break;
      }
      emit();
      i = stop + 1;
      if (bytes[stop] == '\r') {
        // An LF right after the CR belongs to the line end, also when it
        // begins the next piece.
        if (i == count) {
          afterCr = true;
          break;
        }
        if (bytes[i] == '\n') ++i;
      }
      stop = stops.from(i);
    }
  }
  if (lineBegun) emit();
  if (counter > 1) showCounter(counter - 1);
  writer.flush();
  return writer.failure();
}

}  // namespace list
