// The first line of the run-time error report as a test expects it (the error
// number and the check site's text from the table), and the first line of a
// report or an error output to hold it against.
#pragma once

#include <string>
#include <string_view>

#include "dos/check_site.h"

namespace test_support {

// "Runtime error " + code + " at " + the site's text + "."
[[nodiscard]] inline std::string reportLine(int code, dos::CheckSite site) {
  return "Runtime error " + std::to_string(code) + " at " + std::string(dos::checkSiteText(site)) +
         ".";
}

// The text up to its first line end (all of it when there is none).
[[nodiscard]] inline std::string firstLine(std::string_view text) {
  return std::string(text.substr(0, text.find('\n')));
}

}  // namespace test_support
