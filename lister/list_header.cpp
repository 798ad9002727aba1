// The list start from the DOS header (see list_header.h); the header itself is
// read by Lister::OpenEmbeddedList (embedded_list.cpp).
#include "lister/list_header.h"

namespace lister {

std::int64_t listStartFromDosHeader(const std::array<std::uint8_t, kDosHeaderSize>& h) {
  const std::int64_t lastPage = h[2] | (h[3] << 8);
  const std::int64_t pages = h[4] | (h[5] << 8);
  const std::int64_t start = lastPage == 0 ? pages * 512 : (pages - 1) * 512 + lastPage;
  return start < 0 ? 0 : start;
}

}  // namespace lister
