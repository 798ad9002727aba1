// The outbound route; see outbound_request.h.
#include "request/outbound_request.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "request/busy_flag.h"
#include "request/route_report.h"
#include "request/shared_outbound.h"
#include "request/signal_guard.h"
#include "request/tag_file.h"
#include "text/ascii_case.h"

namespace request {

namespace {

constexpr std::int64_t kEndMarkWindow = 128;
constexpr char kEndMark = 26;
constexpr std::uint16_t kExitBusy = 5;

std::string withoutTrailingSeparator(std::string path) {
  if (!path.empty() && dos::isSeparator(path.back())) path.pop_back();
  return path;
}

// Makes the zone outbound (out.001) and the point directory (0119020f.pnt)
// that hold the request file when they do not exist yet, as mailers make them
// on demand. The outbound directory itself is the user's: when it is missing,
// nothing is made and the next step reports it.
dos::DosError makeOutboundDirectories(const config::ListerConfig& config, std::string& dir) {
  std::vector<std::string> made;  // innermost first
  dir = withoutTrailingSeparator(dos::directoryPart(config.requestFileName));
  std::string base = dir;
  if (config.bbsAddress.point != 0) {
    made.push_back(base);
    base = withoutTrailingSeparator(dos::directoryPart(base));
  }
  if (config.zoneOutbound) {
    const std::size_t dot = base.rfind('.');
    if (dot == std::string::npos || dot == 0) return dos::DosError::ok;
    made.push_back(base);
    base = base.substr(0, dot);
  }
  if (!dos::isDirectory(base)) return dos::DosError::ok;
  // Each is made like the one it is made after: the zone outbound like the
  // outbound directory, the point directory like its zone's.
  std::string like = base;
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    dir = *it;
    if (!dos::isDirectory(dir)) {
      if (const dos::DosError e = dos::makeDirectory(dir); e != dos::DosError::ok) return e;
      shareLikeItsDirectory(dir, like);
    }
    like = dir;
  }
  return dos::DosError::ok;
}

// Where the names go in an existing request file: its end, or the first end
// mark in its last 128 bytes. `lineEnd` is what must come first so that the
// names start a line of their own: CR LF after a last line without its end.
dos::DosError appendPosition(dos::DosFile& file, std::int64_t& at, std::string& lineEnd) {
  std::int64_t size = 0;
  if (const dos::DosError e = file.size(size); e != dos::DosError::ok) return e;
  at = size;
  // One byte more than the window: the one before a mark at its start.
  const std::int64_t from = std::max<std::int64_t>(0, size - kEndMarkWindow - 1);
  std::vector<char> tail(static_cast<std::size_t>(size - from));
  if (const dos::DosError e = file.seek(from); e != dos::DosError::ok) return e;
  if (const dos::DosError e = file.readExact(tail.data(), tail.size()); e != dos::DosError::ok)
    return e;
  const auto window = tail.end() - std::min<std::int64_t>(size, kEndMarkWindow);
  const auto mark = std::find(window, tail.end(), kEndMark);
  if (mark != tail.end()) at = from + (mark - tail.begin());
  lineEnd.clear();
  if (at > from) {
    const char last = tail[static_cast<std::size_t>(at - from - 1)];
    if (last == '\r')
      lineEnd = "\n";
    else if (last != '\n')
      lineEnd = "\r\n";
  }
  return dos::DosError::ok;
}

// Appends the names to the request file (made when missing); `opened` is the
// name it was found or made under. On a failed write the file is put back as
// it was: cut back to where the names began, or removed when it was made here.
// The cut and the write run with the fatal signals held: a signal comes when
// the names stand whole in the file.
RequestOutcome appendToRequestFile(const std::string& name, std::string lines,
                                   std::string& opened) {
  dos::DosFile file;
  bool existed = false;
  if (const dos::DosError e = dos::fileExists(name, existed); e != dos::DosError::ok)
    return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileOpen, name);
  std::int64_t at = 0;
  if (existed) {
    if (const dos::DosError e = file.open(name, dos::Access::readWrite); e != dos::DosError::ok)
      return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileOpen, name);
    std::string lineEnd;
    if (const dos::DosError e = appendPosition(file, at, lineEnd); e != dos::DosError::ok)
      return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileRead, name);
    lines.insert(0, lineEnd);
  } else if (const dos::DosError e = file.create(name); e != dos::DosError::ok) {
    return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileOpen, name);
  }
  opened = file.name();
  if (!existed) shareLikeItsDirectory(opened);
  const SignalGuard::Held held;
  // Whatever stood from the end mark on goes, then the names follow.
  dos::DosError e = file.seek(at);
  if (e == dos::DosError::ok) e = file.truncate();
  if (e == dos::DosError::ok) e = file.write(lines.data(), lines.size());
  if (e != dos::DosError::ok) {
    if (existed && file.seek(at) == dos::DosError::ok) (void)file.truncate();
    (void)file.close();
    if (!existed) (void)dos::erase(opened);
    return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileWrite, name);
  }
  SignalGuard::requestWritten();
  if (const dos::DosError c = file.close(); c != dos::DosError::ok)
    return RequestOutcome::runTimeError(c, dos::CheckSite::requestFileClose, name);
  return RequestOutcome::done();
}

// Makes an empty flow file unless one exists in any case. The create is
// exclusive, so a flow file that another program makes meanwhile is never
// emptied.
RequestOutcome makeFlowFile(const std::string& name) {
  bool exists = false;
  if (const dos::DosError e = dos::fileExists(name, exists); e != dos::DosError::ok)
    return RequestOutcome::runTimeError(e, dos::CheckSite::flowFileCreate, name);
  if (exists) return RequestOutcome::done();
  dos::DosFile file;
  const dos::DosError e = file.createNew(name);
  if (e != dos::DosError::ok) {
    std::int64_t size = 0;
    if (e == dos::DosError::accessDenied && dos::fileSize(name, size) == dos::DosError::ok)
      return RequestOutcome::done();
    return RequestOutcome::runTimeError(e, dos::CheckSite::flowFileCreate, name);
  }
  shareLikeItsDirectory(file.name());
  if (const dos::DosError c = file.close(); c != dos::DosError::ok)
    return RequestOutcome::runTimeError(c, dos::CheckSite::flowFileClose, name);
  return RequestOutcome::done();
}

// The steps from the directories to the flow file; see WriteOutboundRequest.
RequestOutcome writeRequest(console::Console& console, const TagList& tagList,
                            const config::ListerConfig& config, std::string_view exePath,
                            const std::function<void()>& layOut, bool& written) {
  if (config.zoneOutbound || config.bbsAddress.point != 0) {
    std::string dir;
    if (const dos::DosError e = makeOutboundDirectories(config, dir); e != dos::DosError::ok)
      return RequestOutcome::runTimeError(e, dos::CheckSite::zoneOutbound, dir);
  }

  BusyFlag flag(busyFlagName(config.requestFileName));
  dos::DosError flagError = dos::DosError::ok;
  switch (waitForBusyFlag(console, flag, flagError, layOut)) {
    case BusyWait::taken:
      break;
    case BusyWait::gaveUp:
      return keepInTagFile(console, tagList.names(), exePath,
                           "Gave up waiting for " + dos::lastComponent(flag.foundName()),
                           RequestOutcome::stop(kExitBusy));
    case BusyWait::failed:
      return RequestOutcome::runTimeError(flagError, dos::CheckSite::busyFlagTake, flag.name());
  }

  const std::string flowName = flowFileNameAsWritten(config.flowFileName);
  SignalGuard::prepareFlow(flowName);
  std::string requestName;
  RequestOutcome outcome =
      appendToRequestFile(config.requestFileName, requestLines(tagList), requestName);
  if (!outcome.isDone()) return outcome;
  written = true;
  outcome = makeFlowFile(flowName);
  if (!outcome.isDone()) return outcome;
  if (const dos::DosError e = flag.release(); e != dos::DosError::ok)
    return RequestOutcome::runTimeError(e, dos::CheckSite::busyFlagRelease, flag.name());
  return RequestOutcome::done(countOf(tagList.size(), "file request", "file requests") + " for " +
                              addressText(config.bbsAddress) + " added to " + requestName);
}

}  // namespace

std::string flowFileNameAsWritten(std::string_view flowFileName) {
  return dos::directoryPart(flowFileName) + text::upperCase(dos::lastComponent(flowFileName));
}

RequestOutcome WriteOutboundRequest(console::Console& console, const TagList& tagList,
                                    const config::ListerConfig& config, std::string_view exePath,
                                    const std::function<void()>& layOut) {
  if (const std::string why = bbsLineProblem(config, exePath); !why.empty())
    return keepInTagFile(console, tagList.names(), exePath, why,
                         RequestOutcome::stop(kExitNoBbsLine));
  bool written = false;
  RequestOutcome outcome = writeRequest(console, tagList, config, exePath, layOut, written);
  // A failure after the names stand in the request file (the flow file, the
  // flag's removal) loses none of them.
  if (outcome.kind == RequestOutcome::Kind::runTimeError && !written)
    return keepInTagFile(console, tagList.names(), exePath, "The request could not be written",
                         std::move(outcome));
  return outcome;
}

}  // namespace request
