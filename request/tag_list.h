// The tag list: the file names picked from the list in this run, in the order
// they were added, at most 100 of at most 71 characters each and no two equal.
// Names can be taken out again (the pick lists unmark them).
// It lives in memory only; the request output at the exit hands it on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace request {

inline constexpr std::size_t kTagListMax = 100;
// A name is requested as the subject of a netmail message: the longest one is
// what a subject holds, and a name is never cut (cut, it names another file).
inline constexpr std::size_t kTagNameMax = 71;

class TagList {
 public:
  enum class Added { added, alreadyListed, full, tooLong };

  // Appends `name` unless an equal name is listed (bytes compared: case
  // counts), the list holds 100 names already, or the name is longer than 71.
  [[nodiscard]] Added add(std::string_view name);
  [[nodiscard]] bool contains(std::string_view name) const;
  // Takes `name` out; the others keep their order.
  void remove(std::string_view name);
  // Keeps the names whose `keep` is set (one per name, in order).
  void keepOnly(const std::vector<bool>& keep);

  [[nodiscard]] std::size_t size() const { return names_.size(); }
  [[nodiscard]] bool empty() const { return names_.empty(); }
  [[nodiscard]] bool full() const { return names_.size() >= kTagListMax; }
  [[nodiscard]] const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
};

}  // namespace request
