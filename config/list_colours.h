// The colours of the list rows, stepped by two keys and kept between runs in the
// two-line text file VIVOVERA.COL (the one config_lookup finds, else the current
// directory's).
#pragma once

#include <cstdint>
#include <string_view>

#include "dos/dos_error.h"

namespace config {

// The colour file's name; it carries no directory.
inline constexpr std::string_view kColourFileName = "VIVOVERA.COL";

// Foreground and background number of the list rows, as read (no range check).
struct ListColours {
  std::int16_t foreground = 7;
  std::int16_t background = 0;
  friend bool operator==(const ListColours&, const ListColours&) = default;
};

// The attribute byte of a list row: (background × 16) OR foreground, low 8 bits.
[[nodiscard]] constexpr std::uint8_t listAttr(const ListColours& c) {
  return static_cast<std::uint8_t>(((c.background * 16) | c.foreground) & 0xFF);
}

// Sets 7 on 0, then, when the colour file exists, line 1 as the foreground and
// line 2 as the background (a missing line counts as 0). Lines end with CR LF or
// a lone LF; a Ctrl-Z ends the text. Returns ok, or the DOS code of a colour
// file that is there but cannot be opened, or of a failed open or read after
// that (the caller turns it into the run-time error report); `colours` then
// still holds what was read so far. A file that is no regular file, is larger
// than 1 MiB or has a line longer than 4,200 bytes or one holding a NUL byte is
// 5, with the reason in `refusal` (when given).
[[nodiscard]] dos::DosError LoadColours(ListColours& colours,
                                        std::string_view fileName = kColourFileName,
                                        std::string* refusal = nullptr);

// Foreground + 1, from 15 (or above) back to 0. The caller redraws the page.
void NextForeground(ListColours& colours);
// Background + 1, from 7 (or above) back to 0. The caller redraws the page.
void NextBackground(ListColours& colours);

// Creates the colour file (replacing an existing one, whatever the case of its
// name) and writes "fg\r\nbg\r\n". Returns ok or the DOS code of the failed
// create (2, 3, 5; 5 also for a symbolic link in its place, which is not
// written through) or write (101).
[[nodiscard]] dos::DosError SaveColours(const ListColours& colours,
                                        std::string_view fileName = kColourFileName);

}  // namespace config
