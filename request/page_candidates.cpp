// The page candidates; see page_candidates.h.
#include "request/page_candidates.h"

#include <algorithm>

#include "request/tag_list.h"

namespace request {

namespace {

bool isControlByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 32 || b == 127;
}

}  // namespace

std::string candidateOf(std::string_view line) {
  if (line.empty() || line.front() == ' ') return {};
  const std::size_t blank = line.find(' ');
  // A line that is one word from end to end has no blank to end its name.
  if (blank == std::string_view::npos) return {};
  const std::string_view word = line.substr(0, blank);
  if (word.size() > kTagNameMax) return {};
  if (std::any_of(word.begin(), word.end(), isControlByte)) return {};
  if (word.find('.') == std::string_view::npos) return {};
  return std::string(word);
}

std::vector<std::string> pageCandidates(const std::vector<std::string>& pageRows) {
  std::vector<std::string> candidates;
  for (const std::string& row : pageRows) {
    std::string name = candidateOf(row);
    if (!name.empty()) candidates.push_back(std::move(name));
  }
  return candidates;
}

}  // namespace request
