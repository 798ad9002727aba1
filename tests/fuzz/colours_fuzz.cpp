// Fuzz target: VIVOVERA.COL as a caller edits it by hand. LoadColours reads the
// file made from the input; what it read is saved and must load back the same.
//
// Input: the file.
#include <cstdint>

#include "config/list_colours.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)fuzz::scratchDirectory();
  fuzz::writeScratchFile("VIVOVERA.COL",
                         std::string_view(reinterpret_cast<const char*>(data), size));

  config::ListColours read;
  fuzz::check(config::LoadColours(read) == dos::DosError::ok, "a readable file loads");
  fuzz::check(config::SaveColours(read) == dos::DosError::ok, "the colours are saved");
  config::ListColours again;
  fuzz::check(config::LoadColours(again) == dos::DosError::ok, "the saved file loads");
  fuzz::check(again == read, "saved colours load back unchanged");
  return 0;
}
