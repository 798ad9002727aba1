// Fuzz target: VIVOVERA.CFG as a caller edits it by hand, and as a stranger
// may leave it. LoadConfig reads the file made from the input for one of a few
// list executable names; the file may be stretched to the reader's bounds (a
// line of about 4,200 bytes, a file of about 1 MiB), which an input of a few
// kilobytes cannot reach by itself. A reference reading of the same bytes says
// whether the file must be refused (a line with a NUL byte or longer than
// 4,200 bytes among those read, a file over 1 MiB), and what a loaded one
// holds is checked against the bounds of its fields.
//
// Input: a byte whose low two bits pick the executable's name, the next three
// the shape (0 to 4 the file as it is, 5 line 1 stretched, 6 the file padded
// with comment lines, 7 line 2 stretched) and the top three how far from the
// bound (-3 to +4 bytes); then the file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/bbs_line.h"
#include "config/lister_config.h"
#include "config/text_line_reader.h"
#include "dos/dos_path.h"
#include "tests/fuzz/fuzz_support.h"
#include "text/ascii_case.h"

namespace {

constexpr std::array<const char*, 4> kExecutables = {
    "ALLFILES.EXE",
    "/home/me/lists/newfiles.exe",
    "C:\\LISTS\\A.EXE",
    "LIST",
};

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isGap(char c) { return c == ' ' || c == '\t'; }

// Line `index` (0 for line 1) of `file` stretched to `length` bytes by
// repeating its last byte (an 'x' for an empty line).
std::string stretchLine(std::string file, std::size_t index, std::size_t length) {
  std::size_t start = 0;
  for (std::size_t n = 0; n < index; ++n) {
    const std::size_t end = file.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      file += "\r\n";
      start = file.size();
    } else {
      start = end + 1;
      if (file[end] == '\r' && start < file.size() && file[start] == '\n') ++start;
    }
  }
  std::size_t end = file.find_first_of("\r\n", start);
  if (end == std::string::npos) end = file.size();
  const char fill = end > start ? file[end - 1] : 'x';
  if (end - start < length) file.insert(end, length - (end - start), fill);
  return file;
}

// The file padded with comment lines to exactly `size` bytes.
std::string padFile(std::string file, std::size_t size) {
  if (!file.empty() && file.back() != '\n' && file.back() != '\r') file += "\r\n";
  while (file.size() < size) {
    const std::size_t room = size - file.size();
    if (room <= 2) {
      file.append(room, ';');
      break;
    }
    const std::size_t body = room - 2 < 4000 ? room - 2 : 4000;
    file += ";" + std::string(body - 1, 'p') + "\r\n";
  }
  return file;
}

// Whether the loader must refuse `file` for `exeName`: the lines it reads (the
// first six, then on to the first BBS line for the executable) as the reader
// splits them, none with a NUL byte or longer than 4,200 bytes, in a file of at
// most 1 MiB.
bool mustRefuse(const std::string& file, const std::string& exeName) {
  if (file.size() > static_cast<std::size_t>(config::kMaxConfigBytes)) return true;
  std::size_t at = 0;
  bool ended = false;  // a Ctrl-Z was met
  for (int number = 1;; ++number) {
    std::string line;
    bool any = false;
    while (!ended && at < file.size()) {
      const char c = file[at];
      if (c == '\x1a') {
        ended = true;
        break;
      }
      ++at;
      any = true;
      if (c == '\n') break;
      if (c == '\r') {
        if (at < file.size() && file[at] == '\n') ++at;
        break;
      }
      if (c == '\0' || line.size() == config::kMaxConfigLine) return true;
      line.push_back(c);
    }
    if (number >= 7 && (!any || config::isBbsLineFor(line, exeName))) return false;
  }
}

bool blankAtAnEnd(const std::string& path) {
  return !path.empty() && (isGap(path.front()) || isGap(path.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)fuzz::scratchDirectory();
  fuzz::FuzzInput in(data, size);
  const std::uint8_t pick = in.byte();
  const std::string exePath = kExecutables[pick & 3];
  const int shape = (pick >> 2) & 7;
  const auto near = [&](std::size_t bound) { return bound - 3 + (pick >> 5); };
  std::string file = in.rest();
  if (shape == 5) file = stretchLine(file, 0, near(config::kMaxConfigLine));
  if (shape == 6) file = padFile(file, near(static_cast<std::size_t>(config::kMaxConfigBytes)));
  if (shape == 7) file = stretchLine(file, 1, near(config::kMaxConfigLine));
  fuzz::writeScratchFile("VIVOVERA.CFG", file);

  const std::string exeName = text::upperCase(dos::lastComponent(exePath));
  config::ListerConfig c;
  c.crashMarker = "stale";  // LoadConfig starts from the empty set-up
  std::string refusal;
  const dos::DosError e = config::LoadConfig(exePath, c, config::kConfigFileName, &refusal);
  if (mustRefuse(file, exeName)) {
    fuzz::check(e == dos::DosError::accessDenied, "a file past the bounds is refused with 5");
    fuzz::check(!refusal.empty(), "a refusal says why");
    fuzz::check(!c.requestMode() && c.requestFileName.empty(), "nothing is taken from it");
    return 0;
  }
  fuzz::check(e == dos::DosError::ok, "a file within the bounds loads");
  fuzz::check(refusal.empty(), "no refusal for a file that loads");
  fuzz::check(c.netmailPath.size() <= config::kMaxConfigLine, "the netmail directory is one line");
  fuzz::check(!blankAtAnEnd(c.netmailPath), "no blank around the netmail directory");
  fuzz::check(c.netmailConfigured == !c.netmailPath.empty(), "netmail route by its directory");
  fuzz::check(c.crashMarker.empty() || c.crashMarker == "C", "the crash marker is C or nothing");
  fuzz::check(c.flowFileName.empty() == c.requestFileName.empty(),
              "flow and request file come together");
  fuzz::check(c.password.find_first_of(" \t") == std::string::npos, "a password is one word");
  if (!c.password.empty()) {
    fuzz::check(c.bbsLineError.empty(), "a refused line gives no password");
  }
  if (!c.bbsLineError.empty()) {
    fuzz::check(c.requestFileName.empty() && c.password.empty(), "a refused line gives nothing");
  }
  if (!c.requestFileName.empty()) {
    fuzz::check(endsWith(c.requestFileName, "REQ"), "the request file ends in REQ");
    fuzz::check(c.flowFileName.compare(0, c.outboundPath.size(), c.outboundPath) == 0 &&
                    c.requestFileName.compare(0, c.outboundPath.size(), c.outboundPath) == 0,
                "both names begin with the stem");
    fuzz::check(!c.zoneOutbound || !c.outboundConfigured || c.bbsAddress.zone <= 0xFFF,
                "a zone outbound holds its zone in three hexadecimal digits");
    fuzz::check(c.zoneOutbound == (c.bbsAddress.zone != c.ownAddress.zone),
                "the zone outbound for another zone number only");
  } else {
    fuzz::check(c.outboundPath.size() <= config::kMaxConfigLine - 9, "line 1's path is one line");
    fuzz::check(!blankAtAnEnd(c.outboundPath), "no blank around the outbound directory");
    fuzz::check(c.outboundConfigured == !c.outboundPath.empty(), "outbound route by its path");
    fuzz::check(c.crashMarker.empty(), "no crash marker without a BBS line");
  }
  return 0;
}
