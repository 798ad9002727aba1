// The key wait of a modal screen (see modal_wait.h).
#include "console/modal_wait.h"

namespace console {

Key waitForKey(Console& console, const std::function<void()>& layOut) {
  for (;;) {
    const Key key = console.readKey();
    if (!isResize(key)) return key;
    if (layOut) layOut();
  }
}

}  // namespace console
