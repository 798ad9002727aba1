// The request output at the exit: the tag list handed on, once, by exactly one
// route: the outbound files when an outbound directory is configured (even
// with a netmail directory as well), else netmail requests when a netmail
// directory is, else the .TAG file.
#pragma once

#include <functional>
#include <string_view>

#include "config/lister_config.h"
#include "console/console.h"
#include "request/request_outcome.h"
#include "request/tag_list.h"

namespace request {

// Runs the route for a tag list that holds names; `exePath` is the program
// path (the list executable), which names the .TAG file. `layOut` (when given)
// draws the screen under the route's console lines again after the window took
// a new size while the route waits for a key, and puts the cursor where its
// lines begin.
[[nodiscard]] RequestOutcome WriteRequests(console::Console& console, const TagList& tagList,
                                           const config::ListerConfig& config,
                                           std::string_view exePath,
                                           const std::function<void()>& layOut = {});

}  // namespace request
