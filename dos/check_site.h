// The check sites of the run-time error report, in one table: every place whose
// unchecked file failure ends the program, with the fixed "XXXX:YYYY" text the
// report names it by ("Runtime error 5 at 0008:0014."). Each text names one
// place only, so a report always says where it failed. The first number groups
// the sites by the part of the program they are in: 0001 to 0005 and 0009 the
// lister, 0006 the temporary copies of a list kept in an archive, 0008 the
// request output.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace dos {

enum class CheckSite {
  // The list executable opened and its headers read at start-up.
  listOpen,
  listDosHeader,
  listHeaderLength,
  listHeaderText,
  listKind,
  // List lines read for the page, and End's long run.
  lineRead,
  pageLineRead,
  endRun,
  // The text export.
  exportListOpen,
  exportCreate,
  exportRead,
  exportWrite,
  exportClose,
  // The search's long run.
  searchRun,
  // The area overview's .INF file.
  overviewOpen,
  overviewSize,
  overviewRead,
  overviewClose,
  // The temporary copy of a list taken out of an archive (in TMPDIR).
  tempCopyCreate,
  tempCopyWrite,
  // The colours and the configuration.
  coloursLoad,
  configLoad,
  coloursSave,
  // The request output: the .TAG file, the outbound request and flow files.
  tagFileCreate,
  tagFileWrite,
  tagFileClose,
  zoneOutbound,
  busyFlagTake,
  requestFileOpen,
  requestFileRead,
  requestFileWrite,
  requestFileClose,
  flowFileCreate,
  flowFileClose,
  busyFlagRelease,
  // A heap that cannot supply a block (the last site: the table's size).
  heap,
};

struct CheckSiteText {
  CheckSite site;
  std::string_view text;
};

// One row per site, in the order of the enumeration.
inline constexpr std::array<CheckSiteText, static_cast<std::size_t>(CheckSite::heap) + 1>
    kCheckSites = {{
        {CheckSite::listOpen, "0001:0010"},
        {CheckSite::listDosHeader, "0001:0014"},
        {CheckSite::listHeaderLength, "0001:0031"},
        {CheckSite::listHeaderText, "0001:0038"},
        {CheckSite::listKind, "0001:0045"},
        {CheckSite::lineRead, "0002:0012"},
        {CheckSite::pageLineRead, "0002:0020"},
        {CheckSite::endRun, "0002:0031"},
        {CheckSite::exportListOpen, "0003:0010"},
        {CheckSite::exportCreate, "0003:0020"},
        {CheckSite::exportRead, "0003:0031"},
        {CheckSite::exportWrite, "0003:0052"},
        {CheckSite::exportClose, "0003:0060"},
        {CheckSite::searchRun, "0003:0041"},
        {CheckSite::overviewOpen, "0004:0012"},
        {CheckSite::overviewSize, "0004:0015"},
        {CheckSite::overviewRead, "0004:0021"},
        {CheckSite::overviewClose, "0004:0027"},
        {CheckSite::tempCopyCreate, "0006:0010"},
        {CheckSite::tempCopyWrite, "0006:0020"},
        {CheckSite::coloursLoad, "0005:0011"},
        {CheckSite::configLoad, "0005:0016"},
        {CheckSite::coloursSave, "0005:0040"},
        {CheckSite::tagFileCreate, "0008:0001"},
        {CheckSite::tagFileWrite, "0008:0002"},
        {CheckSite::tagFileClose, "0008:0003"},
        {CheckSite::zoneOutbound, "0008:0010"},
        {CheckSite::busyFlagTake, "0008:0011"},
        {CheckSite::requestFileOpen, "0008:0012"},
        {CheckSite::requestFileRead, "0008:0013"},
        {CheckSite::requestFileWrite, "0008:0014"},
        {CheckSite::requestFileClose, "0008:0015"},
        {CheckSite::flowFileCreate, "0008:0016"},
        {CheckSite::flowFileClose, "0008:0017"},
        {CheckSite::busyFlagRelease, "0008:0018"},
        {CheckSite::heap, "0009:0001"},
    }};

namespace check_site_detail {
constexpr bool rowsInOrder() {
  for (std::size_t i = 0; i < kCheckSites.size(); ++i) {
    if (static_cast<std::size_t>(kCheckSites[i].site) != i) return false;
  }
  return true;
}
}  // namespace check_site_detail
static_assert(check_site_detail::rowsInOrder(), "one row per check site, in enumeration order");

// The site's "XXXX:YYYY" text.
[[nodiscard]] constexpr std::string_view checkSiteText(CheckSite site) {
  return kCheckSites[static_cast<std::size_t>(site)].text;
}

}  // namespace dos
