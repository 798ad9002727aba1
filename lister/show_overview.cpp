// The area overview: the areas of the .INF file offered in the pick list, and
// the jump that makes the chosen area's first line line 1 on the first list row.
#include "console/pick_list.h"
#include "list/overview_store.h"
#include "lister/lister.h"

namespace lister {

namespace {

constexpr int kOverviewWidth = 40;

}  // namespace

// Only the areas whose offset lies in the list's text are offered, so that a
// jump always reads the area's first line.
void Lister::ShowOverview() {
  const list::OfferedAreas offered = list::offeredAreas(
      overview_.entries(), overview_.texts(), page_.firstLineOffset(), page_.list().size());
  if (offered.texts.empty()) {
    PageDraw();
    return;
  }
  const console::PickResult picked =
      console::pickList(console_, offered.texts, kOverviewWidth, false, [this] { LayOut(); });
  if (picked.end == console::PickEnd::enter && picked.highlighted < offered.records.size()) {
    page_.jumpTo(overview_.entries()[offered.records[picked.highlighted]].listOffset);
  }
  PageDraw();
}

}  // namespace lister
