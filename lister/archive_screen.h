// What the screen shows while a list is taken out of an archive: how far a
// reading of the archive has got, on the status line's row, once it takes
// more than half a second (from then on Esc and Ctrl-C stop it); and the pick
// list of its lists, under a title that names the archive and above a status
// line with its keys, in the lister's bar colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "list/archive_member.h"

namespace lister {

// The line that shows a reading of the archive: `what` it is doing ("Looking
// for the lists in LISTS.ZIP"), how much of the archive is read and how much
// is unpacked. Nothing is drawn and no key is looked at for the first
// kShownAfterMs by the console's clock, so that keys typed ahead stay for
// what follows a short reading; after that the line is drawn and the keys
// looked at every few tens of milliseconds: Esc or Ctrl-C stops the reading,
// any other key is dropped.
class ArchiveProgressLine final : public list::ArchiveWatch {
 public:
  static constexpr std::uint64_t kShownAfterMs = 500;

  ArchiveProgressLine(console::Console& console, std::string what);
  [[nodiscard]] bool goOn(const list::ArchiveProgress& progress) override;

  // The line as it stands for `progress` (80 columns).
  [[nodiscard]] std::string line(const list::ArchiveProgress& progress) const;

 private:
  console::Console& console_;
  std::string what_;
  std::uint64_t start_;
  std::optional<std::uint64_t> lastShown_;
};

// The status line's row: that of the lister (the console's last row index,
// at most 50, plus one).
[[nodiscard]] int statusRow(const console::Console& console);

// Asks which of the archive's lists (`candidates`) to take, the archive named
// by its last component in the title ("Lists in TWO.ZIP"): the one
// highlighted at Enter or the left button, none (nullopt) at Esc or the right
// button. A single list is taken without asking.
[[nodiscard]] std::optional<std::size_t> PickArchiveList(
    console::Console& console, const std::string& archivePath,
    const std::vector<list::ArchiveMember>& candidates);

}  // namespace lister
