// The area overview: the areas of the .INF file offered in the pick list, and
// the jump that makes the chosen area's first line line 1 on the first list row.
#include "console/pick_list.h"
#include "lister/lister.h"

namespace lister {

namespace {

constexpr int kOverviewWidth = 40;
constexpr int kEnterKey = 13;

}  // namespace

// The offset is used as it stands (Page::jumpTo): one at or beyond the end of
// the file reads no line, and a negative one, which points before the file, is
// taken as the end of the file, so that every later page operation sees a list
// that has ended instead of a position it cannot read from.
void Lister::ShowOverview() {
  const std::vector<std::string>& texts = overview_.texts();
  if (texts.empty()) {
    PageDraw();
    return;
  }
  const console::PickResult picked =
      console::pickList(console_, texts, kOverviewWidth, false, [this] { LayOut(); });
  if (picked.endKey == kEnterKey && picked.highlighted < overview_.entries().size()) {
    page_.jumpTo(overview_.entries()[picked.highlighted].listOffset);
  }
  PageDraw();
}

}  // namespace lister
