// Picking names into the tag list and looking at it; see tag_pick.h.
#include "lister/tag_pick.h"

#include <algorithm>
#include <string_view>

#include "console/fast_write.h"
#include "console/modal_wait.h"
#include "console/pick_list.h"
#include "lister/lister.h"
#include "request/page_candidates.h"
#include "text/pad_trim.h"

namespace lister {

namespace {

// Names of a DOS list have at most 12 characters, and their box keeps that
// width; a longer name widens it to its own length.
constexpr std::size_t kNarrowestWidth = 12;

constexpr std::size_t kBarRowsMax = 3;

// The bar's text in rows of at most a row's width, broken after a blank where
// one is; at most three rows, the rest cut.
std::vector<std::string> barRows(std::string_view text) {
  std::vector<std::string> rows;
  while (!text.empty() && rows.size() < kBarRowsMax) {
    std::size_t take = std::min(text.size(), list::kRowWidth);
    if (take < text.size()) {
      const std::size_t blank = text.substr(0, take + 1).rfind(' ');
      if (blank != std::string_view::npos && blank > 0) take = blank + 1;
    }
    rows.emplace_back(text.substr(0, take));
    text.remove_prefix(take);
  }
  if (rows.empty()) rows.emplace_back();
  return rows;
}

// The bar's rows, each a whole row wide, ending on the last list row.
void writeBar(console::Console& console, int lastListRow, std::string_view text) {
  const std::vector<std::string> rows = barRows(text);
  const int first = std::max(2, lastListRow - static_cast<int>(rows.size()) + 1);
  for (int row = first; row <= lastListRow; ++row) {
    console::writeAt(console.screen(), 1, row, kAlertForeground, kAlertBackground,
                     text::padRight(rows[static_cast<std::size_t>(row - first)], list::kRowWidth));
  }
}

int widthFor(const std::vector<std::string>& names) {
  std::size_t width = kNarrowestWidth;
  for (const std::string& name : names) width = std::max(width, name.size());
  return static_cast<int>(width);
}

std::function<void()> below(const PageRedraw& redrawPage) {
  if (!redrawPage) return {};
  return [&redrawPage] { (void)redrawPage(); };
}

}  // namespace

void ShowAlertBar(console::Console& console, int lastListRow, std::string_view text,
                  const PageRedraw& redrawPage) {
  console.bell();
  writeBar(console, lastListRow, text);
  (void)console::waitForKey(console, [&] {
    if (redrawPage) lastListRow = redrawPage();
    writeBar(console, lastListRow, text);
  });
}

std::string bbsLineBar(std::string_view why) {
  constexpr std::string_view kPressAKey = ". Press a key...";
  const std::size_t room = kBarRowsMax * list::kRowWidth - 1 - kPressAKey.size();
  std::string shown(why.substr(0, room));
  if (shown.size() < why.size()) shown.replace(shown.size() - 3, 3, "...");
  return " " + shown + std::string(kPressAKey);
}

void TagFromPage(console::Console& console, const std::vector<std::string>& pageRows,
                 request::TagList& tagList, const PageRedraw& redrawPage) {
  const std::vector<std::string> candidates = request::pageCandidates(pageRows);
  if (candidates.empty()) {
    console.bell();
    return;
  }
  // The page's last list row as the screen has it now: a new window size while
  // the list is open moves it, and the full list's bar belongs there.
  int lastListRow = static_cast<int>(pageRows.size()) + 1;
  PageRedraw redrawTracked;
  if (redrawPage) {
    redrawTracked = [&] { return lastListRow = redrawPage(); };
  }
  // The page's names already listed are shown marked.
  std::vector<bool> listed(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) listed[i] = tagList.contains(candidates[i]);
  const console::PickResult picked = console::pickList(console, candidates, widthFor(candidates),
                                                       true, below(redrawTracked), listed);
  if (!console::confirms(picked.end)) return;
  // Of this page's names the list keeps those with a marked line; the names
  // newly marked follow the others at its end.
  const auto markedAnywhere = [&](const std::string& name) {
    for (std::size_t i = 0; i < candidates.size(); ++i)
      if (picked.marks[i] && candidates[i] == name) return true;
    return false;
  };
  for (const std::string& name : candidates)
    if (!markedAnywhere(name)) tagList.remove(name);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!picked.marks[i]) continue;
    if (tagList.add(candidates[i]) == request::TagList::Added::full) {
      ShowAlertBar(console, lastListRow, kListFullBar, redrawPage);
      return;
    }
  }
}

void ViewTagList(console::Console& console, request::TagList& tagList,
                 const PageRedraw& redrawPage) {
  if (tagList.empty()) return;
  // Every name marked: Space unmarks, Enter keeps the marked ones, Esc leaves
  // the list as it was.
  const console::PickResult picked =
      console::pickList(console, tagList.names(), widthFor(tagList.names()), true,
                        below(redrawPage), std::vector<bool>(tagList.size(), true));
  if (console::confirms(picked.end)) tagList.keepOnly(picked.marks);
}

}  // namespace lister
