// S on the shelf: the lister's search prompt, every list searched (on a few
// workers, as --find searches), and the hits in a pick list, one row per hit
// (the BBS's name and the line, in the shelf's order and each list's line
// order). Enter opens the highlighted hit's list at its line; Enter with marked
// hits takes each one's file name (as T takes it from a page) into its own
// list's tag list, and one line says how many names for how many BBSes.
#include <algorithm>
#include <atomic>
#include <set>

#include "console/fast_write.h"
#include "console/line_input.h"
#include "console/modal_wait.h"
#include "console/pick_list.h"
#include "list/list_file.h"
#include "list/shelf_search.h"
#include "list/work_pool.h"
#include "lister/lister.h"
#include "lister/shelf.h"
#include "request/page_candidates.h"
#include "request/route_report.h"
#include "text/pad_trim.h"

namespace lister {

namespace {

constexpr int kPromptForeground = 15;
constexpr int kPromptBackground = 2;  // white on green, as S asks
constexpr std::size_t kEntryMax = 126;
// The most hits the pick list offers; a search that finds more says so.
constexpr std::size_t kHitsMax = 10000;
constexpr std::size_t kHitNameWidth = 20;
constexpr int kHitWidth = 75;  // with the mark column, the box fills 80 columns
constexpr const char* kHitsStatusText =
    "  Enter Open its list    Space Mark    Enter on marks Tag them    Esc Shelf";

struct ShelfHit {
  std::size_t entry;
  std::int64_t line;
  std::string row;  // the line's row: 80 characters
};

}  // namespace

std::string Shelf::SearchShelf() {
  const auto prompt = [this] {
    console::writeAt(console_.screen(), 1, 2, kPromptForeground, kPromptBackground,
                     text::padRight(" Enter searchstring:", list::kRowWidth));
    console_.cursor() = console::Cursor{22, 2, true};
  };
  const std::optional<std::uint8_t> textAttr = console_.textAttr();
  const std::uint8_t entryAttr = console::makeAttr(kPromptForeground, kPromptBackground);
  prompt();
  console_.setTextAttr(entryAttr);
  const std::string searchText = console::readLine(
      console_, kEntryMax,
      [&] {
        console_.setTextAttr(textAttr);
        DrawShelf({});
        console_.setTextAttr(entryAttr);
        prompt();
      },
      true);
  console_.setTextAttr(textAttr);
  console_.cursor().visible = false;
  if (searchText.empty()) return {};

  console::writeAt(
      console_.screen(), 1, 2, kPromptForeground, kPromptBackground,
      text::padRight(
          " Searching " + request::countOf(entries_.size(), "list", "lists") + " for " + searchText,
          list::kRowWidth));
  console_.present();
  const list::RowPattern pattern(searchText, console_.listCodePage());
  std::vector<std::vector<ShelfHit>> found(entries_.size());
  std::atomic<std::size_t> total{0};
  list::runJobs(entries_.size(), list::processorCount(), [&](std::size_t i) {
    if (!entries_[i].list.readable()) return;
    (void)list::searchList(entries_[i].list, pattern, [&](const list::LineHit& hit) {
      std::string row(hit.text.substr(0, std::min(hit.text.size(), list::kRowWidth)));
      row.resize(list::kRowWidth, ' ');
      found[i].push_back({i, hit.line, std::move(row)});
      return ++total <= kHitsMax;
    });
  });
  std::vector<ShelfHit> hits;
  for (std::vector<ShelfHit>& h : found) {
    for (ShelfHit& hit : h) {
      if (hits.size() < kHitsMax) hits.push_back(std::move(hit));
    }
  }
  if (hits.empty()) {
    AlertUntilKey("Searchstring not found!");
    return {};
  }

  std::vector<std::string> items;
  for (const ShelfHit& h : hits) {
    const std::string& name = entries_[h.entry].name;
    items.push_back(
        text::padRight(name.substr(0, std::min(name.size(), kHitNameWidth)), kHitNameWidth) + " " +
        h.row);
  }
  // A screen of their own, so that nothing of the shelf's box stays beside a shorter one.
  const std::string title = (total > kHitsMax ? "The first " + std::to_string(kHitsMax) + " hits"
                                              : request::countOf(hits.size(), "hit", "hits")) +
                            " for " + searchText;
  const auto draw = [&] {
    DrawFrame(title, " " + text::padRight("BBS", kHitNameWidth) + " Line", kHitsStatusText);
  };
  draw();
  const console::PickResult picked = console::pickList(console_, items, kHitWidth, true, draw);
  if (!console::confirms(picked.end)) return {};
  const bool anyMarked =
      std::find(picked.marks.begin(), picked.marks.end(), true) != picked.marks.end();
  if (!anyMarked) {
    const ShelfHit& h = hits[picked.highlighted];
    highlight_ = h.entry;
    OpenFromShelf(h.entry, h.line, searchText);
    return {};
  }
  std::size_t names = 0;
  std::set<std::size_t> bbses;
  for (std::size_t k = 0; k < hits.size(); ++k) {
    if (!picked.marks[k]) continue;
    const std::string name = request::candidateOf(hits[k].row);
    if (name.empty()) continue;
    if (entries_[hits[k].entry].tags.add(name) == request::TagList::Added::added) {
      ++names;
      bbses.insert(hits[k].entry);
    }
  }
  return request::countOf(names, "name", "names") + " taken for " +
         request::countOf(bbses.size(), "BBS", "BBSes") +
         (total > kHitsMax ? " (the first " + std::to_string(kHitsMax) + " hits offered)" : "");
}

}  // namespace lister
