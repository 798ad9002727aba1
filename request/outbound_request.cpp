// The outbound route; see outbound_request.h.
#include "request/outbound_request.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/group_share.h"
#include "request/busy_flag.h"
#include "request/route_report.h"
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

// Makes `dir` exactly as named when it is not there in that spelling, like
// the directory `like`.
dos::DosError makeExactly(const std::string& dir, const std::string& like) {
  if (dos::isDirectoryExactly(dir)) return dos::DosError::ok;
  if (const dos::DosError e = dos::makeDirectoryExactly(dir); e != dos::DosError::ok) return e;
  dos::shareLikeItsDirectory(dir, like);
  return dos::DosError::ok;
}

// The directory the node's files lie in, in `dir`. A zone outbound (out.001)
// or a point directory (0119020f.pnt) is always the exact lower-case name
// binkd opens, beside the outbound directory as the file system spells it; one
// that is not there yet is made, as mailers make them on demand, even where a
// directory of another case stands beside it (binkd never opens that one, and
// it is left alone). The outbound directory itself is the user's: when it is
// missing, nothing is made and the caller reports it.
dos::DosError nodeDirectory(const config::ListerConfig& config, std::string& dir) {
  dir = withoutTrailingSeparator(dos::directoryPart(config.requestFileName));
  const bool point = config.bbsAddress.point != 0;
  if (!config.zoneOutbound && !point) return dos::DosError::ok;
  const std::string pointName = point ? dos::lastComponent(dir) : std::string();
  std::string base = point ? withoutTrailingSeparator(dos::directoryPart(dir)) : dir;
  std::string zoneExtension;
  if (config.zoneOutbound) {
    const std::size_t dot = base.rfind('.');
    if (dot == std::string::npos || dot == 0) return dos::DosError::ok;
    zoneExtension = base.substr(dot);
    base.resize(dot);
  }
  if (!dos::isDirectory(base)) return dos::DosError::ok;
  // Each is made like the one it is made after: the zone outbound like the
  // outbound directory, the point directory like its zone's.
  std::string like = dos::resolveName(base);
  std::string at = like + zoneExtension;
  if (config.zoneOutbound) {
    if (const dos::DosError e = makeExactly(at, like); e != dos::DosError::ok) {
      dir = at;
      return e;
    }
    like = at;
  }
  if (point) {
    at += "/" + pointName;
    if (const dos::DosError e = makeExactly(at, like); e != dos::DosError::ok) {
      dir = at;
      return e;
    }
  }
  dir = at;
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

// The first words of the request file's lines before `end` (a line
// "FOO.ZIP !secret +1700000000" asks for FOO.ZIP), read a piece at a time.
dos::DosError requestedNames(dos::DosFile& file, std::int64_t end, std::set<std::string>& names) {
  constexpr std::size_t kPiece = 65536;
  std::vector<char> piece(kPiece);
  std::string line;
  const auto take = [&] {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos)
      names.insert(line.substr(start, line.find_first_of(" \t", start) - start));
    line.clear();
  };
  if (const dos::DosError e = file.seek(0); e != dos::DosError::ok) return e;
  for (std::int64_t at = 0; at < end;) {
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(end - at, kPiece));
    if (const dos::DosError e = file.readExact(piece.data(), count); e != dos::DosError::ok)
      return e;
    for (std::size_t i = 0; i < count; ++i) {
      if (piece[i] == '\r' || piece[i] == '\n')
        take();
      else
        line.push_back(piece[i]);
    }
    at += static_cast<std::int64_t>(count);
  }
  take();
  return dos::DosError::ok;
}

// Appends the names not in the request file yet (made when missing), with
// the BBS's password; `opened` is the name it was found or made under and
// `added` how many names were appended. On a failed write the file is put
// back as it was: cut back to where the names began, or removed when it was
// made here. The cut and the write run with the fatal signals held: a signal
// comes when the names stand whole in the file.
RequestOutcome appendToRequestFile(const std::string& name, const std::vector<std::string>& names,
                                   std::string_view password, std::string& opened,
                                   std::size_t& added) {
  dos::DosFile file;
  bool existed = false;
  added = 0;
  if (const dos::DosError e = dos::fileExists(name, existed); e != dos::DosError::ok)
    return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileOpen, name);
  std::int64_t at = 0;
  std::vector<std::string> newNames = names;
  std::string lineEnd;
  if (existed) {
    if (const dos::DosError e = file.open(name, dos::Access::readWrite); e != dos::DosError::ok)
      return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileOpen, name);
    std::set<std::string> already;
    if (const dos::DosError e = appendPosition(file, at, lineEnd); e != dos::DosError::ok)
      return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileRead, name);
    if (const dos::DosError e = requestedNames(file, at, already); e != dos::DosError::ok)
      return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileRead, name);
    // A name asked for already is asked for once: the BBS would send it twice.
    std::erase_if(newNames, [&](const std::string& n) { return already.count(n) != 0; });
  } else if (const dos::DosError e = file.create(name); e != dos::DosError::ok) {
    return RequestOutcome::runTimeError(e, dos::CheckSite::requestFileOpen, name);
  }
  opened = file.name();
  if (!existed) dos::shareLikeItsDirectory(opened);
  const SignalGuard::Held held;
  if (!newNames.empty()) {
    const std::string lines = lineEnd + requestLines(newNames, password);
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
  }
  added = newNames.size();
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
  dos::shareLikeItsDirectory(file.name());
  if (const dos::DosError c = file.close(); c != dos::DosError::ok)
    return RequestOutcome::runTimeError(c, dos::CheckSite::flowFileClose, name);
  return RequestOutcome::done();
}

// The steps from the directories to the flow file; see WriteOutboundRequest.
RequestOutcome writeRequest(console::Console& console, const TagList& tagList,
                            const config::ListerConfig& config, std::string_view exePath,
                            const std::function<void()>& layOut, bool& written) {
  std::string dir;
  if (const dos::DosError e = nodeDirectory(config, dir); e != dos::DosError::ok)
    return RequestOutcome::runTimeError(e, dos::CheckSite::zoneOutbound, dir);
  // The node's files are named in that directory, in any case.
  const auto inDir = [&dir](const std::string& name) {
    return dir.empty() ? name : dir + "/" + dos::lastComponent(name);
  };
  const std::string requestPath = inDir(config.requestFileName);
  const std::string flowName = inDir(flowFileNameAsWritten(config.flowFileName));
  BusyFlag flag(busyFlagName(requestPath));
  // A zone outbound or point directory that could not be made (its outbound
  // is missing) is never stood in for by one of another case.
  if ((config.zoneOutbound || config.bbsAddress.point != 0) && !dos::isDirectoryExactly(dir))
    return RequestOutcome::runTimeError(dos::DosError::pathNotFound, dos::CheckSite::busyFlagTake,
                                        flag.name());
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

  SignalGuard::prepareFlow(flowName);
  std::string requestName;
  std::size_t added = 0;
  RequestOutcome outcome =
      appendToRequestFile(requestPath, tagList.names(), config.password, requestName, added);
  if (!outcome.isDone()) return outcome;
  written = true;
  outcome = makeFlowFile(flowName);
  if (!outcome.isDone()) return outcome;
  if (const dos::DosError e = flag.release(); e != dos::DosError::ok)
    return RequestOutcome::runTimeError(e, dos::CheckSite::busyFlagRelease, flag.name());
  std::string summary = countOf(added, "file request", "file requests") + " for " +
                        addressText(config.bbsAddress) + " added to " + requestName;
  if (const std::size_t there = tagList.size() - added; there != 0)
    summary += "; " + countOf(there, "name was", "names were") + " in it already";
  return RequestOutcome::done(summary);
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
