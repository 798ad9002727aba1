// A FidoNet node address and its text form zone:net/node[.point].
#pragma once

#include <cstdint>
#include <string>

namespace msgbase {

struct FidoAddress {
  std::uint16_t zone = 0;
  std::uint16_t net = 0;
  std::uint16_t node = 0;
  std::uint16_t point = 0;  // 0 for a node itself
  friend bool operator==(const FidoAddress&, const FidoAddress&) = default;
};

// zone:net/node, with ".point" only when the point is not 0; a zero zone, net or
// node is shown (0:0/0 for an all-zero address).
[[nodiscard]] std::string addressText(const FidoAddress& a);

}  // namespace msgbase
