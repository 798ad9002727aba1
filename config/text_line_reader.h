// Reads the small text files of the configuration (VIVOVERA.CFG, VIVOVERA.COL)
// line by line: lines end with CR LF, a lone CR or a lone LF, and a Ctrl-Z
// (byte 26) ends the text. Lines of any length are read; what is kept of each is
// cut to a maximum, the rest of the line is skipped.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "dos/dos_error.h"
#include "dos/dos_file.h"

namespace config {

class TextLineReader {
 public:
  // Opens the file for reading (the name is resolved by the dos layer).
  [[nodiscard]] dos::DosError open(std::string_view name);
  // Opens the file when it is there. A missing one is ok with `found` false; one
  // that is there but cannot be opened gives its code (no missing file then).
  [[nodiscard]] dos::DosError openIfThere(std::string_view name, bool& found);

  // Reads the next line into `line` (without its end), keeping at most
  // `maxLength` characters of it. At the end of the text `line` is empty and
  // `atEnd` is set; a read failure is returned as its DOS code.
  [[nodiscard]] dos::DosError readLine(std::string& line, std::size_t maxLength, bool& atEnd);

  [[nodiscard]] dos::DosError close();

 private:
  // Makes sure a byte is buffered; false at the physical end of the file.
  [[nodiscard]] dos::DosError fill(bool& haveByte);

  static constexpr unsigned char kCtrlZ = 26;

  dos::DosFile file_;
  std::array<unsigned char, 4096> buffer_{};
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool ended_ = false;  // physical end or Ctrl-Z seen
};

}  // namespace config
