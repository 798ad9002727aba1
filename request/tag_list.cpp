// The tag list; see tag_list.h.
#include "request/tag_list.h"

#include <algorithm>

namespace request {

// Keeps the names unique and in order by linear search; add tests length, then presence, then
// room, so a name already in a full list yields alreadyListed, not full.
TagList::Added TagList::add(std::string_view name) {
  if (name.size() > kTagNameMax) return Added::tooLong;
  if (contains(name)) return Added::alreadyListed;
  if (full()) return Added::full;
  names_.emplace_back(name);
  return Added::added;
}

bool TagList::contains(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void TagList::remove(std::string_view name) {
  names_.erase(std::remove(names_.begin(), names_.end(), name), names_.end());
}

// Names beyond the end of keep are dropped: A, B, C with {true, false} leaves A.
void TagList::keepOnly(const std::vector<bool>& keep) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (i < keep.size() && keep[i]) kept.push_back(std::move(names_[i]));
  names_ = std::move(kept);
}

}  // namespace request
