// The list executable and its area file, written through the list's formats
// (list/list_format.h): the DOS image with its stub, the list header, and one
// 49-byte record per area.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tools/mklist/options.h"

namespace mklist {

// The area records hold 32-bit signed offsets: a list stays below 2 GB.
inline constexpr std::int64_t kMaxOffset = std::numeric_limits<std::int32_t>::max();

struct Area {
  std::int16_t number = 0;
  std::string name;
  long long firstLine = 0;  // 1-based line of the listing text
  std::int64_t offset = 0;  // from the start of the executable
};

// The DOS image: the MZ header and a stub program that says the list needs
// the viewer, padded as --image-pages or --image-bytes ask. The header
// declares the image size, which is where the list header starts. An image
// too small for the stub is a usage error.
[[nodiscard]] std::string buildImage(const Options& o);

// The list header: the six texts and the kind.
[[nodiscard]] std::string buildListHeader(const Options& o);

// The area file's path: --inf, or the first 8 characters of the executable's
// name without extension, then .INF, beside it. One that would overwrite the
// executable is a usage error.
[[nodiscard]] std::string infPath(const Options& o);

// The area file's bytes: one record per area.
[[nodiscard]] std::string infRecords(const std::vector<Area>& areas);

}  // namespace mklist
