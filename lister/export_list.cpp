// The text export (see export_list.h).
#include "lister/export_list.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "console/fast_write.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "list/byte_marks.h"
#include "text/ascii_case.h"
#include "text/code_page.h"
#include "text/numbers.h"

namespace lister {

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
  void write(const void* bytes, std::size_t count) {
    ioCheck(file_.write(bytes, count), dos::CheckSite::exportWrite, file_.name());
  }

  dos::DosFile& file_;
  const text::CodePage* utf8_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t length_ = 0;
  std::size_t lineLength_ = 0;
};

}  // namespace

std::string exportFileName(const std::string& exePath) {
  const std::size_t keep = exePath.size() >= 3 ? exePath.size() - 3 : 0;
  return exePath.substr(0, keep) + "TXT";
}

bool isUtf8Export(const std::vector<std::string>& args) {
  return args.size() >= 2 && text::upperCase(args[1]) == "--UTF8";
}

std::string listExportName(const Lister& lister) {
  const std::string& beside = lister.source().exportPath;
  return beside.empty() ? exportFileName(lister.exePath()) : beside;
}

std::string exportShownName(const Lister& lister) {
  return dos::lastComponent(listExportName(lister));
}

void ExportList(Lister& lister, std::size_t pieceSize, bool utf8) {
  console::Console& console = lister.console();
  console::Screen& screen = console.screen();
  const std::string outputName = listExportName(lister);
  const std::string txtName = exportShownName(lister);

  list::ListFile input;
  ioCheck(input.open(lister.source().pathToRead(lister.exePath())), dos::CheckSite::exportListOpen,
          lister.exePath());
  input.seek(lister.page().firstLineOffset());

  console::writeAt(
      screen, 1, 1, 7, 0,
      "Exporting the list contained in " + lister.programNameExt() + " to " + txtName + ".");
  // Creating the export file would empty the executable it is read from.
  if (dos::sameFile(lister.exePath(), outputName)) {
    throw RunTimeError{dos::code(dos::DosError::accessDenied), dos::CheckSite::exportIntoList,
                       outputName, "is the list executable itself, which the export would empty"};
  }
  dos::DosFile output;
  createCheck(output.createNoLink(outputName), dos::CheckSite::exportCreate, outputName);
  ExportWriter writer(output, utf8 ? &console.listCodePage() : nullptr);

  std::int64_t counter = 1;
  bool lineBegun = false;  // bytes of the current line were read
  bool afterCr = false;    // the last byte was a line-ending CR
  // The counter on row 3 shows the number of the line being copied. It is
  // written every few hundred lines and for the last one (a user cannot tell
  // the difference), so that a long list is not slowed down by its display.
  constexpr std::int64_t kCountEvery = 256;
  auto showCounter = [&](std::int64_t line) {
    console::writeAt(screen, 1, 3, 7, 0, "Exporting line " + text::numberField(line, 5));
    console.presentThrottled();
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
  std::vector<std::uint64_t> marks((pieceSize + kCarryMax) / list::kMarkWordBytes + 1);
  std::vector<std::uint32_t> stops(marks.size() * list::kMarkWordBytes + 3);
  std::size_t carried = 0;
  bool ended = false;
  while (!ended) {
    std::size_t got = 0;
    ioCheck(input.readSome(in.get() + carried, pieceSize, got), dos::CheckSite::exportRead,
            lister.exePath(), kListFileShrunk);
    const std::size_t count = carried + got;
    if (count == 0) break;
    const bool last = input.atEnd();
    const std::uint8_t* const bytes = in.get();
    const std::size_t words = (count + list::kMarkWordBytes - 1) / list::kMarkWordBytes;
    list::markBytesAny(bytes, count, '\r', kCtrlZ, marks.data());
    const std::size_t found = list::bitPositions(marks.data(), words, stops.data());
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
  ioCheck(output.close(), dos::CheckSite::exportClose, outputName);

  console::writeAt(screen, 1, 5, 7, 0,
                   "The list contained in " + lister.programNameExt() + " has been exported to " +
                       txtName + ".");
  console.cursor().col = 1;
  console.cursor().row = 6;
  console.cursor().visible = true;
}

}  // namespace lister
