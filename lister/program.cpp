// The program's main sequence: start-up, the choice between the text export
// and the lister, the introduction, the notices for an empty list and a
// missing .INF file, and the run-time error report at its edge.
#include "lister/program.h"

#include <functional>
#include <new>

#include "config/config_lookup.h"
#include "console/console_output.h"
#include "console/modal_wait.h"
#include "lister/export_list.h"
#include "lister/lister.h"
#include "text/ascii_case.h"

namespace lister {

namespace {

void showIntroduction(Lister& lister) {
  // It explains a list executable; a plain-text list goes without it.
  if (lister.source().plainText()) return;
  console::Console& c = lister.console();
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
  console::writeLine(c, "this file to a text-file by entering: " + lister.programNameExt() + " /x");
  console::writeLine(c,
                     "Then the file " + exportShownName(lister) + " will be created which you can");
  console::writeLine(c, "list/view or whatever using your favourite program for that purpose.");
  console::writeLine(c, "");
  console::writeLine(c, "<Press a key to continue>");
}

void showMissingInf(Lister& lister) {
  console::Console& c = lister.console();
  const std::string& inf = lister.overview().infName();
  const std::string& name = lister.programName();
  // Where it was looked for, so that a list viewed from elsewhere shows where
  // its area file should lie.
  std::string places;
  for (const std::string& place : lister.overview().places())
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
      name + " /x , so that a file",
      "named " + exportShownName(lister) + " will be created",
      "which you can view with your favourite viewer.",
      "In case the INF-file wasn't included, you should contact",
      "the sysop to point him on this problem.",
      "",
      "Press a key to exit...",
  };
  for (const std::string& line : lines) console::writeLine(c, line);
}

void showEmptyList(Lister& lister) {
  console::Console& c = lister.console();
  console::writeLine(c, "");
  console::writeLine(c, "The list in " + lister.programNameExt() + " is empty.");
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

int runSequence(console::Console& console, const std::string& exePath,
                const std::vector<std::string>& args, std::string& report) {
  Lister lister(console, exePath);
  console.cursor().visible = false;
  lister.setSource(OpenListSource(console, exePath));
  lister.openEmbeddedList();
  console::clearScreen(console);

  if (isExportRequest(args)) {
    CheckExportTarget(lister.source(), exePath, listExportName(lister));
    ExportList(lister, list::kExportPiece, isUtf8Export(args));
    console.present();
    return 0;
  }

  // From here on the screen follows the window's size; every key wait lays
  // out again what it shows.
  console.followWindowSize(kMinCols, kMinRows);
  if (!lister.source().plainText()) {
    showIntroduction(lister);
    waitShowing(console, [&] { showIntroduction(lister); });
  }
  if (lister.page().atEnd()) {
    // Nothing after the header: no overview to load, no lister to enter. The
    // notice comes below the introduction, which stays.
    showEmptyList(lister);
    waitShowing(console, [&] {
      showIntroduction(lister);
      showEmptyList(lister);
    });
    console.cursor().visible = true;
    return 0;
  }
  lister.LoadOverview();
  // A plain-text list without an area file starts at its first page.
  if (!lister.overview().present() && !lister.source().plainText()) {
    lister.ErrorBeep();
    showMissingInf(lister);
    waitShowing(console, [&] {
      showIntroduction(lister);
      showMissingInf(lister);
    });
    console.cursor().visible = true;
    return 0;
  }
  // Also on the way out of a run-time error: the names follow its report.
  struct NamesAfter {
    std::string& report;
    const Lister& lister;
    ~NamesAfter() { appendNames(report, lister.unsavedNames()); }
  } namesAfter{report, lister};
  const int exitCode = lister.RunLister();
  console.present();
  return exitCode;
}

}  // namespace

bool isExportRequest(const std::vector<std::string>& args) {
  return !args.empty() && text::upperCase(args.front()) == "/X";
}

int RunProgram(console::Console& console, const std::string& exePath,
               const std::vector<std::string>& args, std::string& report) {
  report.clear();
  try {
    return runSequence(console, exePath, args, report);
  } catch (const RunTimeError& e) {
    report = e.report() + "\n" + e.plainWords() + (report.empty() ? "" : "\n" + report);
    return e.code;
  } catch (const list::ListSourceError& e) {
    // Nothing of the list was shown; a pick list of an archive's lists goes.
    console::clearScreen(console);
    report = e.line;
    return e.code;
  } catch (const std::bad_alloc&) {
    const RunTimeError e{dos::code(dos::DosError::outOfMemory), dos::CheckSite::heap, exePath, {}};
    report = e.report() + "\n" + e.plainWords();
    return e.code;
  }
}

}  // namespace lister
