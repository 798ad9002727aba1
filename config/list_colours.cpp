// The list colours and their file VIVOVERA.COL; see list_colours.h.
#include "config/list_colours.h"

#include <string>

#include "config/text_line_reader.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "text/numbers.h"

namespace config {

namespace {

// A line of the colour file is kept to the 255 characters of a text.
constexpr std::size_t kMaxLine = 255;

}  // namespace

dos::DosError LoadColours(ListColours& colours, std::string_view fileName, std::string* refusal) {
  colours = ListColours{};
  TextLineReader reader;
  const auto refused = [&](dos::DosError err) {
    if (refusal != nullptr) *refusal = reader.refusal();
    return err;
  };
  bool found = false;
  if (const dos::DosError err = reader.openIfThere(fileName, found);
      !found || err != dos::DosError::ok)
    return refused(err);
  std::string line;
  bool atEnd = false;
  // A line past the end of the text reads as empty, which counts as 0.
  if (const dos::DosError err = reader.readLine(line, kMaxLine, atEnd); err != dos::DosError::ok)
    return refused(err);
  colours.foreground = text::textToInt16Wrapped(line);
  if (const dos::DosError err = reader.readLine(line, kMaxLine, atEnd); err != dos::DosError::ok)
    return refused(err);
  colours.background = text::textToInt16Wrapped(line);
  return reader.close();
}

void NextForeground(ListColours& colours) {
  colours.foreground = static_cast<std::int16_t>(colours.foreground + 1);
  if (colours.foreground > 15) colours.foreground = 0;
}

void NextBackground(ListColours& colours) {
  colours.background = static_cast<std::int16_t>(colours.background + 1);
  if (colours.background > 7) colours.background = 0;
}

dos::DosError SaveColours(const ListColours& colours, std::string_view fileName) {
  // An existing file whose name differs only in case is the one replaced, so a
  // later load does not find an old copy beside the new one.
  const std::string name = dos::resolveName(fileName);
  dos::DosFile file;
  if (const dos::DosError err = file.createNoLink(name); err != dos::DosError::ok) return err;
  const std::string text =
      std::to_string(colours.foreground) + "\r\n" + std::to_string(colours.background) + "\r\n";
  if (const dos::DosError err = file.write(text.data(), text.size()); err != dos::DosError::ok)
    return err;
  return file.close();
}

}  // namespace config
