// Fuzz target: VIVOVERA.CFG as a caller edits it by hand. LoadConfig reads the
// file made from the input for one of a few list executable names.
//
// Input: a byte that picks the executable's name, then the file.
#include <array>
#include <cstdint>
#include <string>

#include "config/lister_config.h"
#include "tests/fuzz/fuzz_support.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)fuzz::scratchDirectory();
  fuzz::FuzzInput in(data, size);
  const std::string exePath = kExecutables[in.byte() % kExecutables.size()];
  fuzz::writeScratchFile("VIVOVERA.CFG", in.rest());

  config::ListerConfig c;
  c.crashMarker = "stale";  // LoadConfig starts from the empty set-up
  fuzz::check(config::LoadConfig(exePath, c) == dos::DosError::ok, "a readable file loads");
  fuzz::check(c.netmailPath.size() <= 79, "the netmail directory cut to 79");
  fuzz::check(c.ownZoneText.size() <= 255, "line 3 kept to 255 characters");
  fuzz::check(c.netmailConfigured == !c.netmailPath.empty(), "netmail route by its directory");
  fuzz::check(c.crashMarker.empty() || c.crashMarker == "C", "the crash marker is C or nothing");
  fuzz::check(c.bbsAddress.point == 0, "the BBS's point is 0");
  fuzz::check(c.flowFileName.empty() == c.requestFileName.empty(),
              "flow and request file come together");
  if (!c.requestFileName.empty()) {
    fuzz::check(endsWith(c.requestFileName, "REQ"), "the request file ends in REQ");
    fuzz::check(c.flowFileName.compare(0, c.outboundPath.size(), c.outboundPath) == 0 &&
                    c.requestFileName.compare(0, c.outboundPath.size(), c.outboundPath) == 0,
                "both names begin with the stem");
  } else {
    fuzz::check(c.outboundPath.size() <= 79 - 9, "line 1 gives at most 70 characters");
    fuzz::check(c.outboundConfigured == !c.outboundPath.empty(), "outbound route by its path");
    fuzz::check(c.crashMarker.empty(), "no crash marker without a BBS line");
  }
  return 0;
}
