// Reads the small text files of the configuration (VIVOVERA.CFG, VIVOVERA.COL)
// line by line: lines end with CR LF, a lone CR or a lone LF, and a Ctrl-Z
// (byte 26) ends the text. Only a regular file is read, and no more of it than
// a real one holds: a device or a FIFO may never end, and a file of gigabytes
// would keep the viewer reading before its first page. Such a file is refused
// with code 5 and the reason in plain words, as is a line that holds a NUL
// byte (cut there, it would name another path).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_error.h"
#include "dos/dos_file.h"

namespace config {

// The most a configuration file holds: tens of thousands of BBS lines.
inline constexpr std::int64_t kMaxConfigBytes = std::int64_t{1} << 20;
// The longest line: a path as long as the system allows (4096), with its label.
inline constexpr std::size_t kMaxConfigLine = 4200;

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

  // Why the file was refused (code 5 from open or readLine), in plain words
  // ("is not a regular file"); empty when it was not.
  [[nodiscard]] const std::string& refusal() const { return refusal_; }

 private:
  // Makes sure a byte is buffered; false at the physical end of the file.
  [[nodiscard]] dos::DosError fill(bool& haveByte);
  [[nodiscard]] dos::DosError refuse(std::string why);

  static constexpr unsigned char kCtrlZ = 26;

  dos::DosFile file_;
  std::array<unsigned char, 4096> buffer_{};
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::int64_t consumed_ = 0;  // bytes read from the file so far
  int lineNumber_ = 0;
  bool ended_ = false;  // physical end or Ctrl-Z seen
  std::string refusal_;
};

}  // namespace config
