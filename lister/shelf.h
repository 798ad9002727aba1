// The shelf's state and operations, shared by its screen (shelf_screen.cpp),
// its search (shelf_hits.cpp) and its exit (shelf_exit.cpp): the lists in the
// shelf's order, each with its configuration and its tag list for the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/lister_config.h"
#include "console/console.h"
#include "list/shelf_lists.h"
#include "request/tag_list.h"

namespace lister {

struct ShelfEntry {
  list::ShelfList list;
  config::ListerConfig config;
  request::TagList tags;
  // The BBS's name as the row shows it (a plain-text list's title, the file's
  // name for one without a name or that cannot be read).
  std::string name;
};

class Shelf {
 public:
  Shelf(console::Console& console, std::vector<ShelfEntry> entries);

  // The key loop until the exit question is answered with Y.
  void Run();
  // Every list's names through its own route; the exit code of the first
  // that failed, else 0. Lines for standard error go to `report`.
  [[nodiscard]] int WriteShelfRequests(std::string& report);

 private:
  // The last list row (the status line is the row below it).
  [[nodiscard]] int P() const;
  [[nodiscard]] std::vector<std::string> rows() const;
  // The title, the column heads and the status line (`message` in it when
  // given) over a cleared screen; the pick list is drawn over it.
  void DrawShelf(const std::string& message);
  // A cleared screen with a title bar, the heads of a pick list's columns
  // and a status line: the shelf's screen and its hits' screen.
  void DrawFrame(const std::string& title, const std::string& heads, const std::string& status);
  void ShowShelfHelp();
  [[nodiscard]] bool ShelfExitQuestion();
  // A bar on the last list row until a key (the error beep first).
  void AlertUntilKey(const std::string& text);
  // Opens entry `i` as it opens alone; `hitLine` (not 0) and `searchText`
  // show a hit. Failures that would end the program alone are shown, and the
  // shelf comes back.
  void OpenFromShelf(std::size_t i, std::int64_t hitLine, const std::string& searchText);
  // S: the search of every list and the pick list of its hits; returns the
  // line that says what was tagged (empty when nothing was).
  [[nodiscard]] std::string SearchShelf();

  console::Console& console_;
  std::vector<ShelfEntry> entries_;
  std::size_t highlight_ = 0;
};

}  // namespace lister
