// The table of check sites: every text two four-digit upper-case hexadecimal
// numbers joined by a colon, and no two sites with the same text (a report
// must name one place only).
#include "dos/check_site.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace dos {
namespace {

bool isUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

TEST(CheckSites, EveryTextIsTwoFourDigitHexNumbersJoinedByAColon) {
  for (const CheckSiteText& row : kCheckSites) {
    const std::string_view t = row.text;
    bool wellFormed = t.size() == 9 && t[4] == ':';
    for (std::size_t i = 0; i < t.size() && wellFormed; ++i) {
      if (i != 4) wellFormed = isUpperHexDigit(t[i]);
    }
    EXPECT_TRUE(wellFormed) << "site " << static_cast<int>(row.site) << ": \"" << t << '"';
  }
}

TEST(CheckSites, NoTwoSitesShareAText) {
  std::map<std::string_view, int> firstSite;
  for (const CheckSiteText& row : kCheckSites) {
    const auto [at, added] = firstSite.emplace(row.text, static_cast<int>(row.site));
    EXPECT_TRUE(added) << row.text << " names site " << at->second << " and site "
                       << static_cast<int>(row.site);
  }
}

}  // namespace
}  // namespace dos
