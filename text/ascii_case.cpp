// Casing of whole byte strings (see ascii_case.h).
#include "text/ascii_case.h"

namespace text {

std::string upperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upperAscii(c);
  return out;
}

std::string lowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

}  // namespace text
