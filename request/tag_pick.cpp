// Picking names into the tag list and looking at it; see tag_pick.h.
#include "request/tag_pick.h"

#include "console/fast_write.h"
#include "console/pick_list.h"
#include "console/text_helpers.h"
#include "request/page_candidates.h"

namespace request {

namespace {

constexpr int kNameWidth = static_cast<int>(kTagNameMax);
constexpr int kEndEsc = 27;
constexpr int kBarForeground = 15;
constexpr int kBarBackground = 4;
constexpr std::size_t kRowWidth = 80;

// The list is full: the beep, and the bar on the last list row until a key.
void showListFull(console::Console& console, int lastListRow) {
  console.bell();
  console::writeAt(console.screen(), 1, lastListRow, kBarForeground, kBarBackground,
                   console::padRight(kListFullBar, kRowWidth));
  (void)console.readKey();
}

}  // namespace

void TagFromPage(console::Console& console, const std::vector<std::string>& pageRows,
                 TagList& tagList) {
  const std::vector<std::string> candidates = pageCandidates(pageRows);
  if (candidates.empty()) {
    console.bell();
    return;
  }
  const console::PickResult picked = console::pickList(console, candidates, kNameWidth, true);
  if (picked.endKey == kEndEsc) return;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!picked.marks[i]) continue;
    if (tagList.add(candidates[i]) == TagList::Added::full) {
      showListFull(console, static_cast<int>(pageRows.size()) + 1);
      return;
    }
  }
}

void ViewTagList(console::Console& console, const TagList& tagList) {
  if (tagList.empty()) return;
  (void)console::pickList(console, tagList.names(), kNameWidth, false);
}

}  // namespace request
