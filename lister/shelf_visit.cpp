// The lister as the shelf runs it on a list it opens: started as alone, the
// shelf's hit shown on the first list row, and nothing written at its exit
// (see Lister::RunShelfVisit).
#include <algorithm>

#include "lister/lister.h"

namespace lister {

void Lister::RunShelfVisit(std::int64_t hitLine, const std::string& searchText) {
  StartLister();
  if (hitLine > 0) {
    // The hit's number counts from the list's first line, whatever area the
    // overview offered at the start jumped to.
    searchText_ = searchText;
    const list::RowPattern pattern(searchText_, console_.listCodePage());
    page_.home();
    page_.seekLine(1);
    list::PassedLines passed;
    for (std::int64_t left = hitLine; left > 0 && !page_.atEnd();) {
      const auto lines = static_cast<std::size_t>(
          std::min<std::int64_t>(left, static_cast<std::int64_t>(list::PassedLines::kMax)));
      ioCheck(page_.passLines(lines, nullptr, passed), dos::CheckSite::searchRun, opened_.path,
              list::kListFileShrunk);
      if (passed.count == 0) break;
      left -= static_cast<std::int64_t>(passed.count);
    }
    showHit(pattern);
  }
  while (HandleKey(console_.readKey())) {
  }
  releaseMemory();
}

}  // namespace lister
