// The toolkit's pick list: items of one width in a framed box from row 7,
// a highlight to move, optional marks, ended by Enter, Esc or a mouse button.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"

namespace console {

// What ended the list: one of its own keys, or a key its caller asked to
// end it (`key`).
enum class PickEnd { enter, esc, leftButton, rightButton, key };

// Whether the end takes what the list shows: every end but Esc, which leaves
// everything as it was, and a caller's key. (The area overview jumps on Enter
// only.)
[[nodiscard]] constexpr bool confirms(PickEnd end) {
  return end != PickEnd::esc && end != PickEnd::key;
}

struct PickResult {
  PickEnd end = PickEnd::esc;
  std::vector<bool> marks;      // one per item
  std::size_t highlighted = 0;  // index of the highlighted item (0-based)
  Key key{};                    // the caller's key that ended it (PickEnd::key)
};

// Where a list that is shown again starts, and the keys of its caller's:
// the item highlighted at the start, and the keys that end the list (before
// it takes them as its own: a letter that ends it jumps to no item).
struct PickStart {
  std::size_t highlighted = 0;
  std::function<bool(const Key&)> endsOn{};
};

// Shows `items` (each padded or cut to `width`, at most 78; they come from the
// list, area and file names, and are shown as its text) and runs the list
// until it ends. Starts on the first item (or `start`'s) with no marks (or,
// with marking allowed, the marks of `marked`, one per item); does not restore the
// screen under its box. Mouse reporting is on only while it runs. When the
// screen takes a new size meanwhile (a resize event), `redrawBelow` (when
// given) draws again what lies under the box, and the list is laid out afresh
// for the new screen with its highlight and marks kept, the highlight in view.
[[nodiscard]] PickResult pickList(Console& console, const std::vector<std::string>& items,
                                  int width, bool allowMarking,
                                  const std::function<void()>& redrawBelow = {},
                                  const std::vector<bool>& marked = {},
                                  const PickStart& start = {});

}  // namespace console
