// Picking names into the tag list and looking at it, both through the
// toolkit's pick list: T or R offers the file names of the page's lines with
// marking allowed, V shows the list itself. The pick list's box is drawn over
// the list rows and not removed here: the caller redraws its page afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "request/tag_list.h"

namespace request {

// The bar shown on the last list row when a marked name would be the 101st.
inline constexpr const char* kListFullBar =
    " The list is full: it holds 100 names, no more can be added. Press a key...";

// Offers the candidates of `pageRows` (the lines shown on the list rows, top
// first, on screen rows 2 onwards) in the pick list with marking allowed.
// Without any candidate: the error beep and no pick list. Ended by Esc, the
// list adds nothing; ended otherwise (Enter, a mouse button), every marked
// candidate not yet listed is appended in order. A marked name that would be
// the 101st is not added: the error beep, and a white-on-red bar on the last
// list row saying the list is full, until a key (which is used up).
//
// When the screen takes a new size while a list or the bar is shown,
// `redrawPage` (when given) draws the page under them again for the new size
// and gives the number of its last list row; the pick list keeps its items,
// highlight and marks, and the bar goes on the new last list row.
using PageRedraw = std::function<int()>;
void TagFromPage(console::Console& console, const std::vector<std::string>& pageRows,
                 TagList& tagList, const PageRedraw& redrawPage = {});

// Shows the tag list in the pick list with marking forbidden until Enter, Esc
// or a mouse button; changes nothing. An empty list shows nothing.
void ViewTagList(console::Console& console, const TagList& tagList,
                 const PageRedraw& redrawPage = {});

}  // namespace request
