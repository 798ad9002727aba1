// Fuzz target: VIVOVERA.COL as a caller edits it by hand. LoadColours reads the
// file made from the input; what it read is saved and must load back the same.
// A file whose two lines (as the reader splits them) hold a NUL byte or one is
// longer than 4,200 bytes is refused instead, with its reason.
//
// Input: the file.
#include <cstdint>
#include <string>
#include <string_view>

#include "config/list_colours.h"
#include "config/text_line_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Whether one of the two lines read holds a NUL byte or is too long.
bool mustRefuse(std::string_view file) {
  std::size_t at = 0;
  for (int number = 1; number <= 2; ++number) {
    std::size_t length = 0;
    while (at < file.size() && file[at] != '\x1a') {
      const char c = file[at++];
      if (c == '\n') break;
      if (c == '\r') {
        if (at < file.size() && file[at] == '\n') ++at;
        break;
      }
      if (c == '\0' || ++length > config::kMaxConfigLine) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)fuzz::scratchDirectory();
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  fuzz::writeScratchFile("VIVOVERA.COL", file);

  config::ListColours read;
  std::string refusal;
  const dos::DosError e = config::LoadColours(read, config::kColourFileName, &refusal);
  if (mustRefuse(file)) {
    fuzz::check(e == dos::DosError::accessDenied && !refusal.empty(), "a bad line is refused");
    return 0;
  }
  fuzz::check(e == dos::DosError::ok, "a readable file loads");
  fuzz::check(config::SaveColours(read) == dos::DosError::ok, "the colours are saved");
  config::ListColours again;
  fuzz::check(config::LoadColours(again) == dos::DosError::ok, "the saved file loads");
  fuzz::check(again == read, "saved colours load back unchanged");
  return 0;
}
