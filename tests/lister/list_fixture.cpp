// What the lister's tests share (see list_fixture.h).
#include "list_fixture.h"

#include <cstdlib>

#include "console/key_decoder.h"

namespace lister_test {

console::Key key(std::uint8_t scan, std::uint8_t ch) {
  console::Key k;
  k.scan = scan;
  k.ch = ch;
  return k;
}

// The cast keeps a character above 127 from turning negative where char is signed.
console::Key charKey(char c) { return console::keyForChar(static_cast<std::uint8_t>(c)); }

std::string rowOf(const console::TestConsole& c, int row) {
  std::string s = c.screen().rowText(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Reads backwards from the end of the row, so it does not depend on where the label stands. A row
// without a number gives 0, the same as a real 0.
long long statusOf(const console::TestConsole& c, int statusRow) {
  // The trailing digits of the row: a wide number may cover the label's colon.
  std::string row = c.screen().rowText(statusRow);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  std::size_t from = row.size();
  while (from > 0 && row[from - 1] >= '0' && row[from - 1] <= '9') --from;
  // Takes in the sign, so that -1 is not read as 1.
  if (from > 0 && row[from - 1] == '-') --from;
  return from == row.size() ? 0 : std::atoll(row.c_str() + from);
}

// The result has one entry for each list row, ready to compare with rowsOf. Text that is not L and
// a number also gives 0.
std::vector<int> shownLines(const console::TestConsole& c, int R) {
  std::vector<int> out;
  for (int row = 2; row <= R + 1; ++row) {
    const std::string s = rowOf(c, row);
    out.push_back(s.size() > 1 && s[0] == 'L' ? std::atoi(s.c_str() + 1) : 0);
  }
  return out;
}

}  // namespace lister_test

namespace lister_test {

// The lambda builds the spec inside the initializer, as the other constructor needs it complete;
// fields other than the text keep their defaults.
StartedLister::StartedLister(const std::string& text, int rows)
    : StartedLister(
          [&] {
            ListSpec spec;
            spec.text = text;
            return spec;
          }(),
          rows) {}

StartedLister::StartedLister(const ListSpec& spec, int rows) : console(rows) {
  writeFile("LIST.EXE", buildListExe(spec));
  opened = lister::OpenList(console, "LIST.EXE");
  lister = std::make_unique<lister::Lister>(console, opened);
  lister->StartLister();
  EXPECT_EQ(lister->page().checkInvariant(), "") << "the page after the start";
}

std::vector<int> rowsOf(int first, int last, int R) {
  std::vector<int> out;
  for (int n = first; n <= last; ++n) out.push_back(n);
  // Pads with 0 for blank rows: 78 to 100 over 48 rows is 23 numbers and 25 zeros. A range longer
  // than R is cut to its first R lines.
  out.resize(static_cast<std::size_t>(R), 0);
  return out;
}

}  // namespace lister_test
