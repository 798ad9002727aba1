// The text export's line rule (see export_text.h).
#include "list/export_text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "list/byte_marks.h"

namespace list {

namespace {

constexpr std::size_t kExportLineMax = 255;
constexpr std::size_t kOutputBuffer = std::size_t{256} * 1024;
// The longest unfinished line moved to the next piece; a longer one is cut to
// its 255 characters where it stands.
constexpr std::size_t kCarryMax = 4096;
constexpr std::uint8_t kCtrlZ = 26;

// Collects the output and writes it in pieces of 256 KiB, each at a multiple
// of 256 KiB in the file: the file system then stores whole large blocks
// instead of patching partly written ones, which costs more than the copy
// into the buffer.
class ExportWriter {
 public:
  // With `utf8`, what is added is written as UTF-8 by that code page.
  ExportWriter(dos::DosFile& file, const text::CodePage* utf8)
      : file_(file),
        utf8_(utf8),
        buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kOutputBuffer)) {}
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
  // LF, none longer than 255), while no line is being put together.
  void addLines(const std::uint8_t* bytes, std::size_t count) { put(bytes, count); }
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
      if (length_ == 0 && count >= kOutputBuffer) {
        // Whole pieces straight from where they stand.
        const std::size_t whole = count - count % kOutputBuffer;
        write(bytes, whole);
        bytes += whole;
        count -= whole;
        continue;
      }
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
  // holds whole lines. The CRs and Ctrl-Zs of a piece are found at once; a run
  // of lines ended by CR LF and no longer than 255 is already as the output
  // has it and is handed to the writer in one piece.
  const auto in = std::make_unique_for_overwrite<std::uint8_t[]>(pieceSize + kCarryMax);
  std::vector<std::uint64_t> marks((pieceSize + kCarryMax) / kMarkWordBytes + 1);
  std::vector<std::uint32_t> stops(marks.size() * kMarkWordBytes + 3);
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
    const std::size_t words = (count + kMarkWordBytes - 1) / kMarkWordBytes;
    markBytesAny(bytes, count, '\r', kCtrlZ, marks.data());
    const std::size_t found = bitPositions(marks.data(), words, stops.data());
    stops[found] = static_cast<std::uint32_t>(count);  // the piece's end stops too

    carried = 0;
    std::size_t i = 0;
    for (std::size_t k = 0;; ++k) {
      if (afterCr && i < count) {
        afterCr = false;
        if (bytes[i] == '\n') ++i;
      }
      if (!lineBegun) {
        // A run of lines ended by CR LF and no longer than 255: already as
        // the output has them, handed to the writer in one piece.
        const std::size_t runStart = i;
        const std::int64_t first = counter;
        for (;;) {
          const std::size_t stop = stops[k];
          if (stop - i > kExportLineMax || stop + 1 >= count || bytes[stop] != '\r' ||
              bytes[stop + 1] != '\n') {
            break;
          }
          i = stop + 2;
          ++k;
          ++counter;
        }
        if (counter > first) {
          if (countDue(first, counter - 1)) showCounter(counter - 1);
          writer.addLines(bytes + runStart, i - runStart);
        }
      }
      const std::size_t stop = stops[k];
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
      afterCr = true;
      i = stop + 1;
    }
  }
  if (lineBegun) emit();
  if (counter > 1) showCounter(counter - 1);
  writer.flush();
  return writer.failure();
}

}  // namespace list
