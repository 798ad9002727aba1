// The area overview: the areas of the .INF file offered in the pick list, and
// the jump that makes the chosen area's first line line 1 on the first list row.
#include "console/pick_list.h"
#include "lister/lister.h"

namespace lister {

namespace {

constexpr int kOverviewWidth = 40;
constexpr int kEnterKey = 13;

}  // namespace

// The offset is used as it stands; one at or beyond the end of the file reads
// no line (the first list row keeps what it showed, the other rows are blank).
// A negative offset, which points before the file, is taken the same way: as
// the end of the file, so that every later page operation sees a list that has
// ended instead of a position it cannot read from.
void Lister::ShowOverview() {
  if (overviewTexts.empty()) {
    PageDraw();
    return;
  }
  const console::PickResult picked =
      console::pickList(console, overviewTexts, kOverviewWidth, false, [this] { LayOut(); });
  if (picked.endKey == kEnterKey && picked.highlighted < overview.size()) {
    const std::int64_t offset = overview[picked.highlighted].listOffset;
    list.seek(offset < 0 ? list.size() : offset);
    for (int b = 2; b <= R + 1; ++b) buffer(b).assign(kRowWidth, ' ');
    N = 1;
    offsets.set(1, list.position());
    // No end-of-list rule here: an area that ends within the page leaves N at
    // one more than the number of lines read.
    for (int b = 1; b <= R + 1 && !atEnd(); ++b) readNextLine(b);
  }
  PageDraw();
}

}  // namespace lister
