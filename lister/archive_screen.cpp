// What the screen shows while a list is taken out of an archive (see
// archive_screen.h).
#include "lister/archive_screen.h"

#include <algorithm>
#include <string_view>

#include "console/console_output.h"
#include "console/fast_write.h"
#include "console/pick_list.h"
#include "dos/dos_path.h"
#include "lister/lister.h"
#include "text/pad_trim.h"

namespace lister {

namespace {

constexpr int kLastListRowMost = 50;
constexpr std::uint8_t kCtrlC = 3;
constexpr std::string_view kStopKeys = "Esc: stop  ";
constexpr std::uint64_t kBytesPerMb = 1000 * 1000;

constexpr std::size_t kPickWidthMin = 12;
constexpr std::size_t kPickWidthMax = 60;
constexpr std::string_view kPickKeys =
    "  \x18\x19 PgUp PgDn Home End : move      Enter : take this list      Esc : none";

}  // namespace

int statusRow(const console::Console& console) {
  return std::min(console.lastRow(), kLastListRowMost) + 1;
}

ArchiveProgressLine::ArchiveProgressLine(console::Console& console, std::string what)
    : console_(console), what_(std::move(what)), start_(console.nowMs()) {}

std::string ArchiveProgressLine::line(const list::ArchiveProgress& progress) const {
  const std::uint64_t percent =
      progress.read >= progress.size ? 100 : progress.read * 100 / progress.size;
  const std::string figures = ": " + std::to_string(percent) + "% read, " +
                              std::to_string(progress.unpacked / kBytesPerMb) + " MB unpacked";
  const std::size_t width = list::kRowWidth - kStopKeys.size();
  // A long name gives way to the figures.
  const std::size_t room = width - std::min(width, 2 + figures.size() + 2);
  return text::padRight("  " + what_.substr(0, room) + figures, width) + std::string(kStopKeys);
}

bool ArchiveProgressLine::goOn(const list::ArchiveProgress& progress) {
  const std::uint64_t now = console_.nowMs();
  if (now - start_ < kShownAfterMs) return true;
  if (lastShown_ && now - *lastShown_ < console::Console::kThrottleMs) return true;
  lastShown_ = now;
  // The names are the archive's and its member's: list text, as in the
  // title bar.
  console::writeListText(console_.screen(), 1, statusRow(console_), kBarForeground, kBarBackground,
                         line(progress));
  console_.present();
  while (console_.keyPressed()) {
    const console::Key key = console_.readKey();
    if (console::isEsc(key) || (key.ch == kCtrlC && key.mouse == console::Mouse::none))
      return false;
  }
  return true;
}

std::optional<std::size_t> PickArchiveList(console::Console& console,
                                           const std::string& archivePath,
                                           const std::vector<list::ArchiveMember>& candidates) {
  if (candidates.size() == 1) return 0;
  // The box shows no more of a name than its widest item; the rest is not
  // kept a second time.
  std::size_t width = kPickWidthMin;
  std::vector<std::string> items;
  items.reserve(candidates.size());
  for (const list::ArchiveMember& m : candidates) {
    items.push_back(m.name.substr(0, kPickWidthMax));
    width = std::max(width, items.back().size());
  }
  const std::string title = "Lists in " + dos::lastComponent(archivePath);
  const auto drawBelow = [&] {
    console::Screen& screen = console.screen();
    console::clearScreen(console);
    console::writeAt(screen, 1, 1, kBarForeground, kBarBackground,
                     std::string(list::kRowWidth, ' '));
    console::writeListCentred(screen, 1, kBarForeground, kBarBackground, title);
    console::writeAt(screen, 1, statusRow(console), kBarForeground, kBarBackground,
                     text::padRight(kPickKeys, list::kRowWidth));
  };
  drawBelow();
  const console::PickResult picked =
      console::pickList(console, items, static_cast<int>(width), false, drawBelow);
  // Enter or the left button choose; Esc and the right button choose nothing.
  if (picked.end != console::PickEnd::enter && picked.end != console::PickEnd::leftButton)
    return std::nullopt;
  return picked.highlighted;
}

}  // namespace lister
