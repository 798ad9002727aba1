// The text export's line rule: the list's text copied into a plain text file
// line by line. A line ends at CR (an LF right after it belongs to the line
// end), and in a plain-text list also at a lone LF; a Ctrl-Z ends the text,
// the first 255 characters of a line are kept, and each line is written with
// CR LF. Runs of lines already as the output has them are copied whole, a
// long one written straight from the input, and the output goes out in large
// writes. What it shows while it copies is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "dos/dos_file.h"
#include "dos/site_failure.h"
#include "list/list_file.h"
#include "text/code_page.h"

namespace list {

// The bytes of the list read at a time: large, so that a run of lines that
// is its own output goes out in one large write.
inline constexpr std::size_t kExportPiece = std::size_t{1024} * 1024;

// Told the number of the line being copied: the first, every 256th after it
// (the lines numbered one more than a multiple of 256, or the last of a run
// passing one), and the last line copied.
using ExportProgress = std::function<void(std::int64_t line)>;

// Copies the text of `input` from its read position to its end (or its
// Ctrl-Z) into `output` by the line rule of its kind, `pieceSize` bytes read
// at a time (tests take small
// pieces to put piece edges everywhere). With `utf8` the text is written in
// UTF-8 by that code page (bytes 0 to 127 as they are), the lines cut as in
// the byte-for-byte copy. A failed read is a failure naming `inputPath`, a
// failed write one naming the output; nothing is reported or written after it.
[[nodiscard]] dos::SiteFailure exportText(ListFile& input, const std::string& inputPath,
                                          dos::DosFile& output, const text::CodePage* utf8,
                                          std::size_t pieceSize, const ExportProgress& progress);

}  // namespace list
