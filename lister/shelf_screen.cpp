// The shelf's screen: its lists found and sorted, their rows in the toolkit's
// pick list under a title and over a status line of their own, the keys, the
// help, the exit question, and a list opened as it opens alone.
#include "lister/shelf_screen.h"

#include <algorithm>
#include <optional>

#include "config/config_lookup.h"
#include "console/console_output.h"
#include "console/fast_write.h"
#include "console/frame.h"
#include "console/modal_wait.h"
#include "console/pick_list.h"
#include "dos/dos_path.h"
#include "list/list_source.h"
#include "list/opened_list.h"
#include "list/work_pool.h"
#include "lister/archive_screen.h"
#include "lister/lister.h"
#include "lister/open_list_source.h"
#include "lister/program.h"
#include "lister/run_time_error.h"
#include "lister/shelf.h"
#include "request/route_report.h"
#include "text/ascii_case.h"
#include "text/escaped_text.h"
#include "text/pad_trim.h"

namespace lister {

namespace {

constexpr std::size_t kNameWidth = 34;
constexpr std::size_t kFileWidth = 14;
constexpr std::size_t kLineWidth = 26;
constexpr int kRowWidth = static_cast<int>(kNameWidth + 1 + kFileWidth + 1 + kLineWidth);
constexpr int kHeadRow = 6;
constexpr const char* kStatusText = "  Enter Open list    S Search all lists    F1 Help    Esc End";

std::string fit(const std::string& text, std::size_t width) {
  return text::padRight(text.substr(0, std::min(text.size(), width)), width);
}

// The flavour letter of a BBS line, by its flow file's extension (FLO is N).
std::string flavourOf(const config::ListerConfig& c) {
  const std::string ext = c.flowFileName.size() >= 3
                              ? text::upperCase(c.flowFileName.substr(c.flowFileName.size() - 3))
                              : "";
  if (ext == "FLO") return "N";
  return ext.empty() ? "" : ext.substr(0, 1);
}

// What VIVOVERA.CFG says of the list's BBS.
std::string bbsLineText(const ShelfEntry& e) {
  if (!e.list.readable()) return "";
  if (e.config.bbsLineNumber == 0) return "no VIVOVERA.CFG line";
  if (!e.config.bbsLineError.empty())
    return "VIVOVERA.CFG line " + std::to_string(e.config.bbsLineNumber) + " refused";
  return request::addressText(e.config.bbsAddress) + " " + flavourOf(e.config);
}

std::string reasonOf(const list::ShelfList& l) {
  return l.reason.empty() ? plainReason(dos::code(l.error), l.path) : l.reason;
}

// The entries of the lists found, each with its configuration (its BBS line
// looked for as the lister looks for it), sorted by the BBS's name without
// regard to case.
std::vector<ShelfEntry> entriesOf(const std::vector<std::string>& paths) {
  std::string configFile;
  ioCheck(config::configFilePath(config::kConfigFileName, configFile), dos::CheckSite::configLoad,
          configFile);
  std::vector<ShelfEntry> entries;
  for (list::ShelfList& l : list::findShelfLists(paths, list::processorCount())) {
    ShelfEntry e;
    e.name = l.kind == list::ListKind::listExecutable ? l.header.bbsName : l.title;
    if (!l.readable() || e.name.empty()) e.name = dos::lastComponent(l.path);
    if (l.readable()) {
      list::ListSource source;
      if (l.member) source.memberName = l.member->name;
      ioCheck(LoadConfigFor(source, l.path, e.config, configFile), dos::CheckSite::configLoad,
              configFile);
    }
    e.list = std::move(l);
    entries.push_back(std::move(e));
  }
  std::stable_sort(entries.begin(), entries.end(), [](const ShelfEntry& a, const ShelfEntry& b) {
    return text::upperCase(a.name) < text::upperCase(b.name);
  });
  return entries;
}

// A notice of console lines on a cleared screen until a key.
void noticeUntilKey(console::Console& console, const std::vector<std::string>& lines) {
  const auto show = [&] {
    console::clearScreen(console);
    for (const std::string& line : lines) console::writeLine(console, line);
    console::writeLine(console, "");
    console::writeLine(console, "Press a key to go back to the shelf...");
  };
  show();
  [[maybe_unused]] const console::Key key = console::waitForKey(console, show);
}

}  // namespace

Shelf::Shelf(console::Console& console, std::vector<ShelfEntry> entries)
    : console_(console), entries_(std::move(entries)) {}

int Shelf::P() const { return std::clamp(console_.lastRow(), 2, 50); }

std::vector<std::string> Shelf::rows() const {
  std::vector<std::string> rows;
  for (const ShelfEntry& e : entries_) {
    const std::string file = dos::lastComponent(e.list.path);
    if (!e.list.readable()) {
      rows.push_back(fit(e.name, kNameWidth) + " " +
                     fit("cannot be read: " + reasonOf(e.list), kFileWidth + 1 + kLineWidth));
    } else {
      rows.push_back(fit(e.name, kNameWidth) + " " + fit(file, kFileWidth) + " " +
                     fit(bbsLineText(e), kLineWidth));
    }
  }
  return rows;
}

void Shelf::DrawFrame(const std::string& title, const std::string& heads,
                      const std::string& status) {
  console::clearScreen(console_);
  console_.cursor().visible = false;
  console::Screen& screen = console_.screen();
  console::writeAt(screen, 1, 1, kBarForeground, kBarBackground, std::string(list::kRowWidth, ' '));
  console::writeCentred(screen, 1, kBarForeground, kBarBackground, title);
  console::writeAt(screen, 3, kHeadRow, 7, 0, heads);
  console::writeAt(screen, 1, P() + 1, kBarForeground, kBarBackground,
                   fit(status, list::kRowWidth));
}

void Shelf::DrawShelf(const std::string& message) {
  DrawFrame("The shelf: " + request::countOf(entries_.size(), "list", "lists"),
            fit("BBS", kNameWidth) + " " + fit("File", kFileWidth) + " " +
                fit("Address and flavour", kLineWidth),
            message.empty() ? kStatusText : " " + message);
}

void Shelf::Run() {
  std::string message;
  for (;;) {
    DrawShelf(message);
    console::PickStart start;
    start.highlighted = highlight_;
    start.endsOn = [](const console::Key& k) {
      return k.scan == console::scan::f1 || text::upperByte(k.ch) == 'S';
    };
    const std::vector<std::string> items = rows();
    const console::PickResult picked = console::pickList(
        console_, items, kRowWidth, false, [&] { DrawShelf(message); }, {}, start);
    highlight_ = picked.highlighted;
    message.clear();
    switch (picked.end) {
      case console::PickEnd::key:
        if (picked.key.scan == console::scan::f1) {
          ShowShelfHelp();
        } else {
          message = SearchShelf();
        }
        break;
      case console::PickEnd::esc:
      case console::PickEnd::rightButton:
        if (ShelfExitQuestion()) return;
        break;
      case console::PickEnd::enter:
      case console::PickEnd::leftButton:
        OpenFromShelf(highlight_, 0, {});
        break;
    }
  }
}

void Shelf::ShowShelfHelp() {
  static const char* const kLines[] = {
      "\x18\x19    Move one list", "PgUp  One box up",    "PgDn  One box down",
      "Home  The first list",      "End   The last list", "Enter Open the list",
      "S     Search all lists",    "F1    Help",          "Esc   End (the requests are",
      "      written then)",
  };
  const std::uint8_t attr = console::makeAttr(kAlertForeground, kAlertBackground);
  const auto draw = [&] {
    DrawShelf({});
    const int m = P() / 2;
    const int top = m - 7;
    console::drawFrame(console_.screen(), 23, top, 57, top + 13, 1, attr, true);
    console::writeAt(console_.screen(), 35, top, kAlertForeground, kAlertBackground,
                     " Shelf help ");
    int row = top + 2;
    for (const char* line : kLines)
      console::writeAt(console_.screen(), 26, row++, kAlertForeground, kAlertBackground, line);
  };
  draw();
  [[maybe_unused]] const console::Key key = console::waitForKey(console_, draw);
}

bool Shelf::ShelfExitQuestion() {
  const console::Key answer = AskExitQuestion(
      console_, [this] { return P(); }, [this] { DrawShelf({}); });
  return text::upperByte(answer.ch) == 'Y';
}

void Shelf::AlertUntilKey(const std::string& text) {
  const auto bar = [&] {
    console::writeAt(console_.screen(), 1, P(), kAlertForeground, kAlertBackground,
                     fit(" " + text + " Press a key...", list::kRowWidth));
  };
  bar();
  console_.bell();
  [[maybe_unused]] const console::Key key = console::waitForKey(console_, [&] {
    DrawShelf({});
    bar();
  });
}

void Shelf::OpenFromShelf(std::size_t i, std::int64_t hitLine, const std::string& searchText) {
  ShelfEntry& e = entries_[i];
  if (!e.list.readable()) {
    AlertUntilKey(dos::lastComponent(e.list.path) + " cannot be opened.");
    return;
  }
  console_.cursor().visible = false;
  try {
    // A temporary copy's failure is the run-time error, any other refusal its line.
    const auto refuse = [](const list::ListSourceError& refused) {
      ioCheck(refused.failure);
      throw refused;
    };
    const std::string archiveName = dos::lastComponent(e.list.path);
    ArchiveProgressLine looking(console_, "Looking for the lists in " + archiveName);
    list::FoundList found = list::findList(e.list.path, {}, &looking);
    if (found.refused) refuse(*found.refused);
    list::ListSource source = std::move(found.source);
    if (e.list.member) {
      if (found.candidates.size() <= e.list.candidate)
        throw list::refusal(e.list.path, "the archive changed since the shelf read it");
      ArchiveProgressLine copying(
          console_, "Taking " + dos::lastComponent(e.list.member->name) + " out of " + archiveName);
      if (std::optional<list::ListSourceError> refused =
              list::openMember(found, e.list.candidate, source, &copying)) {
        refuse(*refused);
      }
    }
    list::OpenedList opened;
    ioCheck(list::openList(std::move(source), e.list.path, opened));
    console::clearScreen(console_);
    // A run-time error in the list keeps the names of its visits before.
    ShelfVisit visit{e.tags, hitLine, searchText};
    ViewFromShelf(console_, opened, visit);
    e.tags = std::move(visit.tagList);
  } catch (const RunTimeError& failure) {
    noticeUntilKey(console_, {failure.report(), failure.plainWords()});
  } catch (const list::ListSourceError& refused) {
    noticeUntilKey(console_, {refused.line});
  }
  console_.cursor().visible = false;
}

int RunShelf(console::Console& console, const CommandLine& line, std::string& report) {
  std::vector<ShelfEntry> entries = entriesOf(line.paths);
  if (entries.empty()) {
    const std::string where =
        line.paths.size() == 1 ? text::escapeControls(line.paths[0]) + ": " : "";
    report = "quobrix: " + where +
             "no list found (no list executable, *.TXT, *.LST, FILES.BBS or archive with a list)";
    return 1;
  }
  // From here on the screen follows the window's size.
  console.followWindowSize(kMinCols, kMinRows);
  Shelf shelf(console, std::move(entries));
  shelf.Run();
  return shelf.WriteShelfRequests(report);
}

}  // namespace lister
