// A listing's CR LF lines (see listing_lines.h).
#include "tools/mklist/listing_lines.h"

namespace mklist {

// Brings a listing to CR LF lines, finds where each line begins and cuts single lines out. The
// offsets fit only the text they were computed from, so a changed text needs new ones before
// lineAt is used.
std::string toCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  char prev = '\0';
  for (const char c : text) {
    if (c == '\n' && prev != '\r') out.push_back('\r');
    out.push_back(c);
    prev = c;
  }
  return out;
}

std::vector<std::size_t> lineStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  if (text.empty()) return starts;
  starts.push_back(0);
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    // A CR LF at the very end starts no line: "A\r\nB\r\n" gives {0, 3}.
    if (text[i] == '\r' && text[i + 1] == '\n' && i + 2 < text.size()) starts.push_back(i + 2);
  }
  return starts;
}

std::string_view lineAt(const std::string& text, const std::vector<std::size_t>& starts,
                        std::size_t i) {
  std::size_t end = i + 1 < starts.size() ? starts[i + 1] - 2 : text.size();
  // Only the last line may lack its CR LF.
  if (i + 1 == starts.size() && end >= starts[i] + 2 && text.compare(end - 2, 2, "\r\n") == 0) {
    end -= 2;
  }
  return std::string_view(text).substr(starts[i], end - starts[i]);
}

}  // namespace mklist
