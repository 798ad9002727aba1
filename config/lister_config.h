// The caller's FidoNet set-up, read once from VIVOVERA.CFG (the one
// config_lookup finds, the current directory's first): outbound and netmail
// directories, the own address, and the address and flavour of the BBS whose
// list this executable carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_error.h"

namespace config {

// The configuration file's name; it carries no directory.
inline constexpr std::string_view kConfigFileName = "VIVOVERA.CFG";

// A FidoNet address as the configuration gives it. Kept apart from the message
// base's own address type so that config/ depends on nothing but dos/.
struct FidoAddress {
  std::uint16_t zone = 0;
  std::uint16_t net = 0;
  std::uint16_t node = 0;
  std::uint16_t point = 0;
  friend bool operator==(const FidoAddress&, const FidoAddress&) = default;
};

struct ListerConfig {
  // Line 1 gave an outbound directory: request mode, outbound route.
  bool outboundConfigured = false;
  // Line 2 gave a netmail directory: request mode, netmail route.
  bool netmailConfigured = false;
  // The outbound directory, whole, without the blanks around it and its
  // trailing separator; after a matching BBS line the common stem of the
  // request and flow file names, ending in ".".
  std::string outboundPath;
  // The netmail directory, whole, without the blanks around it and its
  // trailing separator.
  std::string netmailPath;
  FidoAddress ownAddress;
  // From the matching BBS line; an address without a zone is in the own zone.
  FidoAddress bbsAddress;
  // Full names of the outbound flow and request files; empty without a good BBS line.
  std::string flowFileName;
  std::string requestFileName;
  // "C" when the BBS line's flavour is C or I (crash netmail), else empty.
  std::string crashMarker;
  // True when the BBS line's flavour is H: netmail is held for pickup.
  bool hold = false;
  // The BBS's file request password (the BBS line's "!secret" after the
  // flavour, without the "!"); empty when it asks for none. Every request line
  // and subject carries it; nothing else may show it.
  std::string password;
  // The BBS line's zone is another than the own one: the two files lie in the
  // zone outbound, the outbound directory with the zone as its extension.
  bool zoneOutbound = false;
  // The number of the BBS line in the file (0: no line for this executable),
  // and why it was refused (empty when it gave the names above).
  int bbsLineNumber = 0;
  std::string bbsLineError;

  // True when requests go out by one of the two routes (R instead of T).
  [[nodiscard]] bool requestMode() const { return outboundConfigured || netmailConfigured; }
};

// Resets `config` to its empty state, then fills it from the configuration file
// when that exists (without it: tag mode). `exePath` is the list executable's
// path; its file name (upper-cased, with extension) picks the BBS line: the
// first line from line 7 on that starts, after blanks, with that name followed
// by a blank, a tab or the line's end. A BBS line that is not a well-formed
// address and flavour leaves the names empty and says why in bbsLineError.
// Returns ok, or the DOS code of a file that is there but cannot be opened (as
// the existence test finds it) or of a failed open or read after it, which the
// caller turns into the run-time error report; 5 also for a file that is no
// regular file, is larger than 1 MiB, or has a line longer than 4,200 bytes or
// one holding a NUL byte, with the reason in `refusal` (when given). After a
// failure `config` is empty again.
[[nodiscard]] dos::DosError LoadConfig(const std::string& exePath, ListerConfig& config,
                                       std::string_view fileName = kConfigFileName,
                                       std::string* refusal = nullptr);

}  // namespace config
