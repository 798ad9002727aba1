// The shelf's exit: after Y, each list's names go out through its own route as
// a single list's would (the outbound for its BBS, netmail, or its own .TAG
// file beside it), in the shelf's order, each with its exit line; the exit
// code is that of the first route that failed, and a route's run-time error
// does not keep the lists after it from theirs.
#include "console/console_output.h"
#include "lister/run_time_error.h"
#include "lister/shelf.h"
#include "request/write_requests.h"

namespace lister {

int Shelf::WriteShelfRequests(std::string& report) {
  console::clearScreen(console_);
  int exitCode = 0;
  const auto failedWith = [&exitCode](int code) {
    if (exitCode == 0) exitCode = code;
  };
  const auto reportLine = [&report](const std::string& line) {
    report += (report.empty() ? "" : "\n") + line;
  };
  for (const ShelfEntry& e : entries_) {
    if (e.tags.empty()) continue;
    const request::RequestOutcome outcome =
        request::WriteRequests(console_, e.tags, e.config, e.list.path);
    switch (outcome.kind) {
      case request::RequestOutcome::Kind::done:
        if (!outcome.summary.empty()) console::writeLine(console_, outcome.summary);
        break;
      case request::RequestOutcome::Kind::runTimeError: {
        const dos::SiteFailure& f = outcome.failure;
        const RunTimeError error{dos::code(f.error), f.site, f.path, f.reason};
        reportLine(error.report());
        reportLine(error.plainWords());
        failedWith(error.code);
        break;
      }
      case request::RequestOutcome::Kind::stop:
        // Its line is on the screen already.
        failedWith(outcome.code);
        break;
    }
    for (const std::string& name : outcome.unsaved) reportLine(name);
  }
  console_.cursor().visible = true;
  console_.present();
  return exitCode;
}

}  // namespace lister
