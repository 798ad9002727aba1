// The program's main sequence: start-up, the choice between the text export
// and the lister, the introduction, the notices for an empty list and a
// missing .INF file, and the run-time error report at its edge.
#include "lister/program.h"

#include <functional>
#include <new>

#include "config/config_lookup.h"
#include "console/console_output.h"
#include "console/modal_wait.h"
#include "list/archive_member.h"
#include "list/shelf_lists.h"
#include "lister/export_list.h"
#include "lister/lister.h"
#include "lister/open_list_source.h"
#include "lister/shelf_screen.h"

namespace lister {

namespace {

void showIntroduction(console::Console& c, const list::OpenedList& opened) {
  // It explains a list executable; a plain-text list goes without it.
  if (opened.source.plainText()) return;
  const char* const fixed[] = {
      "",
      kVersionBanner,
      "",
      "The sysop of this BBS has chosen to create an EXE-file of his/hers",
      "all/newfileslisting with QUOB (Quobrix Generator).",
      "This EXE-file contains an internal lister so you can scroll through",
      "this list without firing up some kind of editor.",
      "",
      "If you don't want to use this lister you may export the contents of",
  };
  for (const char* line : fixed) console::writeLine(c, line);
  console::writeLine(c, "this file to a text-file by entering: " + opened.programNameExt +
                            opened.exportParameters());
  console::writeLine(
      c, "Then the file " + opened.exportShownName() + " will be created which you can");
  console::writeLine(c, "list/view or whatever using your favourite program for that purpose.");
  console::writeLine(c, "");
  console::writeLine(c, "<Press a key to continue>");
}

void showMissingInf(console::Console& c, const list::OpenedList& opened,
                    const list::OverviewStore& overview) {
  const std::string& inf = overview.infName();
  const std::string& name = opened.programName;
  // Where it was looked for, so that a list viewed from elsewhere shows where
  // its area file should lie.
  std::string places;
  for (const std::string& place : overview.places())
    places += (places.empty() ? "" : " nor in ") + config::describePlace(place);
  const std::string lines[] = {
      "",
      "The INFfile " + inf + " does not exist!",
      "(It is not in " + places + ".)",
      "You may have accidently erased it or the sysop of which you",
      "received this all/newfiles-listing has forgotten to pack",
      inf + " in it. This file contains information",
      "about the area-overview of the all/newfiles-listing.",
      "The best thing to do at the moment is to enter",
      name + opened.exportParameters() + " , so that a file",
      "named " + opened.exportShownName() + " will be created",
      "which you can view with your favourite viewer.",
      "In case the INF-file wasn't included, you should contact",
      "the sysop to point him on this problem.",
      "",
      "Press a key to exit...",
  };
  for (const std::string& line : lines) console::writeLine(c, line);
}

void showEmptyList(console::Console& c, const list::OpenedList& opened) {
  console::writeLine(c, "");
  console::writeLine(c, "The list in " + opened.programNameExt + " is empty.");
  console::writeLine(c, "");
  console::writeLine(c, "Press a key to exit...");
}

// Waits for a key while console lines stand on the screen; a new window size
// meanwhile shows them again from the top left of the cleared screen.
void waitShowing(console::Console& console, const std::function<void()>& lines) {
  [[maybe_unused]] const console::Key key = console::waitForKey(console, [&] {
    console::clearScreen(console);
    lines();
  });
}

// The names, one a line, after what goes to standard error.
void appendNames(std::string& report, const std::vector<std::string>& names) {
  for (const std::string& name : names) report += (report.empty() ? "" : "\n") + name;
}

// Ends the program with `notice` below the introduction, which stays, after a key.
int endWithNotice(console::Console& console, const list::OpenedList& opened,
                  const std::function<void()>& notice) {
  notice();
  waitShowing(console, [&] {
    showIntroduction(console, opened);
    notice();
  });
  console.cursor().visible = true;
  return 0;
}

// The introduction, the notices that end the program before the lister, and
// the lister; from the shelf (`visit`), the lister that writes nothing.
int runViewer(console::Console& console, list::OpenedList& opened, std::string& report,
              ShelfVisit* visit = nullptr) {
  // From here on the screen follows the window's size; every key wait lays
  // out again what it shows.
  console.followWindowSize(kMinCols, kMinRows);
  if (!opened.source.plainText()) {
    showIntroduction(console, opened);
    waitShowing(console, [&] { showIntroduction(console, opened); });
  }
  // Nothing after the header: no overview to load, no lister to enter.
  if (opened.empty())
    return endWithNotice(console, opened, [&] { showEmptyList(console, opened); });
  Lister lister(console, opened);
  lister.LoadOverview();
  // A plain-text list without an area file starts at its first page.
  if (!lister.overview().present() && !opened.source.plainText()) {
    lister.ErrorBeep();
    return endWithNotice(console, opened,
                         [&] { showMissingInf(console, opened, lister.overview()); });
  }
  if (visit != nullptr) {
    lister.takeTagList(visit->tagList);
    lister.RunShelfVisit(visit->hitLine, visit->searchText);
    visit->tagList = lister.tagList();
    return 0;
  }
  // Also on the way out of a run-time error: the names follow its report.
  std::vector<std::string> unsaved;
  struct NamesAfter {
    std::string& report;
    const std::vector<std::string>& names;
    ~NamesAfter() { appendNames(report, names); }
  } namesAfter{report, unsaved};
  const int exitCode = lister.RunLister(unsaved);
  console.present();
  return exitCode;
}

// A directory, or more than one path, opens the shelf instead of one list.
bool opensShelf(const CommandLine& line) {
  return !line.exportText && (line.paths.size() > 1 || (line.paths.size() == 1 &&
                                                         list::isShelfDirectory(line.paths[0])));
}

int runSequence(console::Console& console, const CommandLine& line, list::NamedList named,
                std::string& report) {
  console.cursor().visible = false;
  // A directory, or more than one path: the shelf.
  if (opensShelf(line)) return RunShelf(console, line, report);
  list::OpenedList opened = OpenList(console, std::move(named), line.member);
  if (line.toStandardOutput()) {
    opened.exportToStandardOutput = true;
    opened.exportNamed = true;
  } else if (line.output) {
    opened.exportPath = *line.output;
    opened.exportNamed = true;
  }
  console::clearScreen(console);
  if (line.exportText) {
    ExportList(console, opened, list::kExportPiece, line.utf8);
    console.present();
    return 0;
  }
  return runViewer(console, opened, report);
}

// Runs `step`, turning what ends the program early into its exit code and
// report.
template <typename Step>
int reporting(console::Console* console, const std::string& path, std::string& report,
              const Step& step) {
  report.clear();
  try {
    return step();
  } catch (const RunTimeError& e) {
    report = e.report() + "\n" + e.plainWords() + (report.empty() ? "" : "\n" + report);
    return e.code;
  } catch (const list::ListSourceError& e) {
    // Nothing of the list was shown; a pick list of an archive's lists goes.
    if (console != nullptr) console::clearScreen(*console);
    report = e.line;
    return e.code;
  } catch (const std::bad_alloc&) {
    const RunTimeError e{dos::code(dos::DosError::outOfMemory), dos::CheckSite::heap, path, {}};
    report = e.report() + "\n" + e.plainWords();
    return e.code;
  }
}

}  // namespace

void ViewFromShelf(console::Console& console, list::OpenedList& opened, ShelfVisit& visit) {
  std::string report;
  (void)runViewer(console, opened, report, &visit);
}

int OpenNamedList(const CommandLine& line, list::NamedList& named, std::string& report) {
  // The shelf opens its lists itself, one by one.
  if (opensShelf(line)) return 0;
  return reporting(nullptr, line.listPath, report, [&] {
    // Before a byte of the stream is taken.
    if (line.exportText && !line.output &&
        list::namedKind(line.listPath) == list::NamedKind::stream) {
      throw noPlaceForExport(line.listPath);
    }
    const list::NamedOpen opened =
        list::openNamedList(line.listPath, named, list::memberSizeLimit());
    if (opened.refused) throw *opened.refused;
    ioCheck(opened.failure);
    return 0;
  });
}

int RunProgram(console::Console& console, const CommandLine& line, list::NamedList named,
               std::string& report) {
  return reporting(&console, line.listPath, report,
                   [&] { return runSequence(console, line, std::move(named), report); });
}

int RunProgram(console::Console& console, const CommandLine& line, std::string& report) {
  list::NamedList named;
  if (const int code = OpenNamedList(line, named, report); code != 0) return code;
  return RunProgram(console, line, std::move(named), report);
}

}  // namespace lister
