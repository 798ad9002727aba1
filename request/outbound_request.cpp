// The outbound route; see outbound_request.h.
#include "request/outbound_request.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "request/busy_flag.h"
#include "request/tag_file.h"
#include "text/ascii_case.h"

namespace request {

namespace {

constexpr std::int64_t kEndMarkWindow = 128;
constexpr char kEndMark = 26;
constexpr std::uint16_t kExitNoBbsLine = 1;
constexpr std::uint16_t kExitBusy = 5;

std::string withoutTrailingSeparator(std::string path) {
  if (!path.empty() && dos::isSeparator(path.back())) path.pop_back();
  return path;
}

// Makes the zone outbound (out.001) that holds the request file when it does
// not exist yet but the outbound directory beside it does. A missing outbound
// directory is left for the next step to report.
dos::DosError makeZoneOutbound(const std::string& requestFileName, std::string& dir) {
  dir = withoutTrailingSeparator(dos::directoryPart(requestFileName));
  const std::size_t dot = dir.rfind('.');
  if (dot == std::string::npos || dot == 0 || dos::isDirectory(dir)) return dos::DosError::ok;
  if (!dos::isDirectory(dir.substr(0, dot))) return dos::DosError::ok;
  return dos::makeDirectory(dir);
}

// Where the names go in an existing request file: its end, or the first end
// mark in its last 128 bytes.
dos::DosError appendPosition(dos::DosFile& file, std::int64_t& at) {
  std::int64_t size = 0;
  if (const dos::DosError e = file.size(size); e != dos::DosError::ok) return e;
  at = size;
  const std::int64_t from = std::max<std::int64_t>(0, size - kEndMarkWindow);
  std::vector<char> tail(static_cast<std::size_t>(size - from));
  if (const dos::DosError e = file.seek(from); e != dos::DosError::ok) return e;
  if (const dos::DosError e = file.readExact(tail.data(), tail.size()); e != dos::DosError::ok)
    return e;
  const auto mark = std::find(tail.begin(), tail.end(), kEndMark);
  if (mark != tail.end()) at = from + (mark - tail.begin());
  return dos::DosError::ok;
}

// Appends the names to the request file (made when missing). On a failed write
// the file is put back as it was: cut back to where the names began, or removed
// when it was made here.
RequestOutcome appendToRequestFile(const std::string& name, const std::string& lines) {
  dos::DosFile file;
  bool existed = false;
  if (const dos::DosError e = dos::fileExists(name, existed); e != dos::DosError::ok)
    return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileOpen, name);
  std::int64_t at = 0;
  if (existed) {
    if (const dos::DosError e = file.open(name, dos::Access::readWrite); e != dos::DosError::ok)
      return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileOpen, name);
    if (const dos::DosError e = appendPosition(file, at); e != dos::DosError::ok)
      return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileRead, name);
  } else if (const dos::DosError e = file.create(name); e != dos::DosError::ok) {
    return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileOpen, name);
  }
  const std::string opened = file.name();
  dos::DosError e = file.seek(at);
  if (e == dos::DosError::ok) e = file.write(lines.data(), lines.size());
  // Whatever stood from the end mark on goes.
  if (e == dos::DosError::ok) e = file.truncate();
  if (e != dos::DosError::ok) {
    if (existed && file.seek(at) == dos::DosError::ok) (void)file.truncate();
    (void)file.close();
    if (!existed) (void)dos::erase(opened);
    return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileWrite, name);
  }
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
  if (const dos::DosError c = file.close(); c != dos::DosError::ok)
    return RequestOutcome::runTimeError(c, dos::CheckSite::flowFileClose, name);
  return RequestOutcome::done();
}

// The names could not be requested: they go to the .TAG file instead, and the
// console says why and where they went.
RequestOutcome tagInstead(console::Console& console, const TagList& tagList,
                          std::string_view exePath, const std::string& why,
                          std::uint16_t exitCode) {
  const RequestOutcome tagged = WriteTagFile(tagList, exePath);
  if (!tagged.isDone()) return tagged;
  return StopWithMessage(console, why + "; the names are in " + tagFileName(exePath) + ".",
                         exitCode);
}

}  // namespace

std::string flowFileNameAsWritten(std::string_view flowFileName) {
  return dos::directoryPart(flowFileName) + text::upperCase(dos::lastComponent(flowFileName));
}

RequestOutcome WriteOutboundRequest(console::Console& console, const TagList& tagList,
                                    const config::ListerConfig& config, std::string_view exePath,
                                    const std::function<void()>& layOut) {
  if (config.requestFileName.empty()) {
    return tagInstead(
        console, tagList, exePath,
        "VIVOVERA.CFG has no line for " + text::upperCase(dos::lastComponent(exePath)),
        kExitNoBbsLine);
  }
  if (config.zoneOutbound) {
    std::string dir;
    if (const dos::DosError e = makeZoneOutbound(config.requestFileName, dir);
        e != dos::DosError::ok)
      return RequestOutcome::runTimeError(e, dos::CheckSite::zoneOutbound, dir);
  }

  BusyFlag flag(busyFlagName(config.requestFileName));
  dos::DosError flagError = dos::DosError::ok;
  switch (waitForBusyFlag(console, flag, flagError, layOut)) {
    case BusyWait::taken:
      break;
    case BusyWait::gaveUp:
      return tagInstead(console, tagList, exePath,
                        "Gave up waiting for " + dos::lastComponent(flag.name()), kExitBusy);
    case BusyWait::failed:
      return RequestOutcome::runTimeError(flagError, dos::CheckSite::busyFlagTake, flag.name());
  }

  RequestOutcome outcome = appendToRequestFile(config.requestFileName, requestLines(tagList));
  if (!outcome.isDone()) return outcome;
  outcome = makeFlowFile(flowFileNameAsWritten(config.flowFileName));
  if (!outcome.isDone()) return outcome;
  if (const dos::DosError e = flag.release(); e != dos::DosError::ok)
    return RequestOutcome::runTimeError(e, dos::CheckSite::busyFlagRelease, flag.name());
  return RequestOutcome::done();
}

}  // namespace request
