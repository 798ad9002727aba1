// The text export (see export_list.h).
#include "lister/export_list.h"

#include <filesystem>
#include <system_error>

#include "console/fast_write.h"
#include "console/text_helpers.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"

namespace lister {

namespace {

constexpr std::size_t kExportLineMax = 255;
constexpr std::size_t kOutputBuffer = std::size_t{64} * 1024;
constexpr std::uint8_t kCtrlZ = 26;

// Collects the output and writes it in large pieces.
class ExportWriter {
 public:
  explicit ExportWriter(dos::DosFile& file) : file_(file) { buffer_.reserve(kOutputBuffer + 300); }
  void line(const std::string& text) {
    buffer_ += text;
    buffer_ += "\r\n";
    if (buffer_.size() >= kOutputBuffer) flush();
  }
  void flush() {
    if (buffer_.empty()) return;
    ioCheck(file_.write(buffer_.data(), buffer_.size()), "0003:0052");
    buffer_.clear();
  }

 private:
  dos::DosFile& file_;
  std::string buffer_;
};

// True when both names lead to one file (a path ending in "TXT" already).
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  const bool same = std::filesystem::equivalent(dos::toPosix(dos::resolveName(a)),
                                                dos::toPosix(dos::resolveName(b)), ec);
  return !ec && same;
}

}  // namespace

std::string exportFileName(const std::string& exePath) {
  const std::size_t keep = exePath.size() >= 3 ? exePath.size() - 3 : 0;
  return exePath.substr(0, keep) + "TXT";
}

std::string exportShownName(const std::string& exePath) {
  return dos::lastComponent(exportFileName(exePath));
}

void ExportList(Lister& lister) {
  console::Console& console = lister.console;
  console::Screen& screen = console.screen();
  const std::string txtName = exportShownName(lister.exePath);

  ListFile input;
  ioCheck(input.open(lister.exePath), "0003:0010");
  input.seek(lister.firstLineOffset);
  const std::string outputName = exportFileName(lister.exePath);

  console::writeAt(
      screen, 1, 1, 7, 0,
      "Exporting the list contained in " + lister.programNameExt + " to " + txtName + ".");
  // Creating the export file would empty the executable it is read from.
  if (sameFile(lister.exePath, outputName)) ioCheck(dos::DosError::accessDenied, "0003:0018");
  dos::DosFile output;
  ioCheck(output.create(outputName), "0003:0020");
  ExportWriter writer(output);

  std::int64_t counter = 1;
  std::string line;
  bool lineBegun = false;  // bytes of the current line were read
  bool afterCr = false;    // the last byte was a line-ending CR
  bool skipping = false;   // past the 255 kept characters of the line
  // The counter on row 3 shows the number of the line being copied. It is
  // written every few hundred lines and for the last one (a user cannot tell
  // the difference), so that a long list is not slowed down by its display.
  constexpr std::int64_t kCountEvery = 256;
  auto showCounter = [&] {
    console::writeAt(screen, 1, 3, 7, 0, "Exporting line " + console::numberField(counter, 5));
    console.presentThrottled();
  };
  auto emit = [&] {
    if (counter % kCountEvery == 1) showCounter();
    ++counter;
    writer.line(line);
    line.clear();
    lineBegun = false;
    skipping = false;
  };

  bool ended = false;
  while (!ended) {
    const std::uint8_t* bytes = nullptr;
    std::size_t count = 0;
    ioCheck(input.nextChunk(bytes, count), "0003:0031");
    if (count == 0) break;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t b = bytes[i];
      if (afterCr) {
        afterCr = false;
        if (b == '\n') continue;
      }
      if (b == kCtrlZ) {
        if (lineBegun) emit();
        ended = true;
        break;
      }
      if (b == '\r') {
        emit();
        afterCr = true;
        continue;
      }
      lineBegun = true;
      if (!skipping) {
        line += static_cast<char>(b);
        if (line.size() == kExportLineMax) skipping = true;
      }
    }
  }
  if (lineBegun) emit();
  if (counter > 1) {
    --counter;
    showCounter();
  }
  writer.flush();
  ioCheck(output.close(), "0003:0060");

  console::writeAt(
      screen, 1, 5, 7, 0,
      "The list contained in " + lister.programNameExt + " has been exported to " + txtName + ".");
  console.cursor().col = 1;
  console.cursor().row = 6;
  console.cursor().visible = true;
}

}  // namespace lister
