// Picking names into the tag list and changing it, both through the toolkit's
// pick list: T or R offers the file names of the page's lines, those already
// listed marked; V shows the list itself with every name marked. The pick
// list is as wide as its longest name, and 12 wide when none is longer. Its
// box is drawn over the list rows and not removed here: the caller redraws its
// page afterwards.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "request/tag_list.h"

namespace lister {

// The bar shown on the last list row when a marked name would be the 101st.
inline constexpr const char* kListFullBar =
    " The list is full: it holds 100 names, no more can be added. Press a key...";

// The beep and `text` in a white-on-red bar on the last list rows (as many as
// it takes, at most three; cut beyond), until a key, which is used up. A new
// window size meanwhile draws the page again (`redrawPage`, which gives the
// last list row) and the bar below on its new last row.
using PageRedraw = std::function<int()>;
void ShowAlertBar(console::Console& console, int lastListRow, std::string_view text,
                  const PageRedraw& redrawPage = {});

// The text of that bar for a reason a request cannot be addressed (the exit's
// line: VIVOVERA.CFG has no line for the list, or why its line was refused).
[[nodiscard]] std::string bbsLineBar(std::string_view why);

// Offers the candidates of `pageRows` (the lines shown on the list rows, top
// first, on screen rows 2 onwards) in the pick list with marking allowed, the
// names already listed shown marked. Without any candidate: the error beep and
// no pick list. Ended by Esc, the list stays as it was; ended otherwise (Enter,
// a mouse button), the list holds, of this page's names, exactly the marked
// ones (a name stays when any of its lines is marked): unmarked ones are taken
// out, the others keep their order, and newly marked ones are appended in
// order. A marked name that would be the 101st is not added: the error beep,
// and a white-on-red bar on the last list row saying the list is full, until a
// key (which is used up).
//
// When the screen takes a new size while a list or the bar is shown,
// `redrawPage` (when given) draws the page under them again for the new size
// and gives the number of its last list row; the pick list keeps its items,
// highlight and marks, and the bar goes on the new last list row.
void TagFromPage(console::Console& console, const std::vector<std::string>& pageRows,
                 request::TagList& tagList, const PageRedraw& redrawPage = {});

// Shows the tag list in the pick list with every name marked: Space unmarks
// and marks again; Esc leaves the list as it was, any other end (Enter, a
// mouse button) keeps the marked names in their order. An empty list shows
// nothing.
void ViewTagList(console::Console& console, request::TagList& tagList,
                 const PageRedraw& redrawPage = {});

}  // namespace lister
