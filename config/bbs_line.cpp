// The BBS line's parse; see bbs_line.h.
#include "config/bbs_line.h"

#include <cstdint>
#include <vector>

#include "config/lister_config.h"
#include "text/ascii_case.h"
#include "text/numbers.h"

namespace config {

namespace {

constexpr std::uint32_t kMaxNumber = 65535;
// The zone outbound's extension holds three hexadecimal digits.
constexpr std::uint16_t kMaxOutboundZone = 0xFFF;
constexpr std::string_view kFlavours = "NFCIDH";
constexpr char kPasswordMark = '!';

bool isGap(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isGap(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !isGap(text[at])) ++at;
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

// A word of the line as a reason shows it: what follows a "!" may be the
// password, which is never shown.
std::string shown(std::string_view word) {
  const std::size_t mark = word.find(kPasswordMark);
  if (mark == std::string_view::npos) return std::string(word);
  return std::string(word.substr(0, mark)) + "!...";
}

bool isPassword(std::string_view word) { return !word.empty() && word.front() == kPasswordMark; }

// One part of the address: decimal digits only, at most 65535. Empty result
// when good, else what is wrong with it.
std::string readPart(std::string_view text, const char* what, std::uint16_t& value) {
  if (text.empty()) return std::string("the ") + what + " is missing";
  std::uint32_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9')
      return std::string("the ") + what + " " + shown(text) + " is not a number";
    n = n * 10 + static_cast<std::uint32_t>(c - '0');
    if (n > kMaxNumber)
      return std::string("the ") + what + " " + shown(text) + " is more than 65535";
  }
  value = static_cast<std::uint16_t>(n);
  return {};
}

struct Address {
  bool hasZone = false;
  FidoAddress address;
};

// zone:net/node[.point][@domain], the zone optional. The domain names the
// network whose outbound line 1 gives; it changes nothing else.
std::string readAddress(std::string_view word, Address& out) {
  if (const std::size_t at = word.find('@'); at != std::string_view::npos) {
    if (at + 1 == word.size()) return "the domain after @ is missing";
    word = word.substr(0, at);
  }
  if (const std::size_t colon = word.find(':'); colon != std::string_view::npos) {
    out.hasZone = true;
    if (std::string why = readPart(word.substr(0, colon), "zone", out.address.zone); !why.empty())
      return why;
    word = word.substr(colon + 1);
  }
  const std::size_t slash = word.find('/');
  if (slash == std::string_view::npos)
    return "the address " + shown(word) + " has no / between net and node";
  if (std::string why = readPart(word.substr(0, slash), "net", out.address.net); !why.empty())
    return why;
  std::string_view node = word.substr(slash + 1);
  if (const std::size_t dot = node.find('.'); dot != std::string_view::npos) {
    if (std::string why = readPart(node.substr(dot + 1), "point", out.address.point); !why.empty())
      return why;
    node = node.substr(0, dot);
  }
  return readPart(node, "node", out.address.node);
}

}  // namespace

bool isBbsLineFor(std::string_view line, std::string_view exeName) {
  std::size_t start = 0;
  while (start < line.size() && isGap(line[start])) ++start;
  const std::string upper = text::upperCase(line.substr(start, exeName.size() + 1));
  if (exeName.empty() || upper.compare(0, exeName.size(), exeName) != 0) return false;
  return upper.size() == exeName.size() || isGap(upper[exeName.size()]);
}

std::string parseBbsLine(std::string_view line, std::string_view exeName, char separator,
                         ListerConfig& config) {
  std::vector<std::string_view> words = wordsOf(line);
  if (!words.empty()) words.erase(words.begin());  // the executable's name
  if (words.empty()) return "no address after " + std::string(exeName);
  if (isPassword(words[0])) return "no address before the password";
  Address parsed;
  if (std::string why = readAddress(words[0], parsed); !why.empty()) return why;
  if (words.size() == 1) return "no flavour after the address";
  if (isPassword(words[1])) return "no flavour before the password";
  const std::string flavour(words[1]);
  const std::string upperFlavour = text::upperCase(flavour);
  if (flavour.size() != 1 || kFlavours.find(upperFlavour[0]) == std::string_view::npos)
    return "the flavour " + shown(flavour) + " is not one of N, F, C, I, D, H";
  std::string password;
  if (words.size() > 2) {
    if (!isPassword(words[2]) || words.size() > 3)
      return "more than a flavour and a password after the address";
    password = std::string(words[2].substr(1));
    if (password.empty()) return "the password after ! is missing";
  }

  // An address without a zone is in the caller's own zone; zones are
  // compared as numbers (02 is zone 2).
  FidoAddress bbs = parsed.address;
  if (!parsed.hasZone) bbs.zone = config.ownAddress.zone;
  const bool zoneOutbound = bbs.zone != config.ownAddress.zone;
  // Cut to three digits, the zone would name another zone's outbound.
  if (zoneOutbound && config.outboundConfigured && bbs.zone > kMaxOutboundZone)
    return "the zone " + std::to_string(bbs.zone) +
           " is more than the outbound's three hexadecimal digits hold (4095)";

  config.zoneOutbound = zoneOutbound;
  config.bbsAddress = bbs;
  config.password = std::move(password);
  std::string& stem = config.outboundPath;
  // Directories are named in lower case, as binkd opens them (out.00a,
  // 0119020f.pnt); the files in them are found in any case.
  if (config.zoneOutbound)
    stem += "." + text::lowerCase(text::hex4(config.bbsAddress.zone).substr(1));
  stem += separator;
  const std::string boss = text::hex4(config.bbsAddress.net) + text::hex4(config.bbsAddress.node);
  // A point's files lie in its boss's point directory, named by the point.
  if (config.bbsAddress.point == 0) {
    stem += boss + ".";
  } else {
    stem += text::lowerCase(boss) + ".pnt" + separator + "0000" +
            text::hex4(config.bbsAddress.point) + ".";
  }
  config.flowFileName = stem + (upperFlavour == "N" ? std::string("FLO") : flavour + "LO");
  if (upperFlavour == "C" || upperFlavour == "I") config.crashMarker = "C";
  config.hold = upperFlavour == "H";
  config.requestFileName = stem + "REQ";
  return {};
}

}  // namespace config
