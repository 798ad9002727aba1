// The text form of a FidoNet address (see fido_address.h).
#include "msgbase/fido_address.h"

namespace msgbase {

std::string addressText(const FidoAddress& a) {
  std::string s =
      std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
  if (a.point != 0) s += "." + std::to_string(a.point);
  return s;
}

}  // namespace msgbase
