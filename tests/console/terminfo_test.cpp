// The colour count and the cursor addressing read from compiled terminfo
// entries: hand-made entries in both number formats and broken ones, the
// system's own entries checked against infocmp, the search through the
// terminfo directories, and which terminals place the cursor.
#include "console/terminfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tests/support/shell_run.h"

namespace console {
namespace {

void put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// A compiled entry with `numbers` as its number section (16- or 32-bit), and
// the string offsets and string table given.
std::string entry(const std::string& names, int bools, const std::vector<std::int32_t>& numbers,
                  bool wide = false, const std::vector<int>& strings = {},
                  const std::string& table = "") {
  std::string out;
  put16(out, wide ? 01036 : 0432);
  put16(out, static_cast<int>(names.size() + 1));
  put16(out, bools);
  put16(out, static_cast<int>(numbers.size()));
  put16(out, static_cast<int>(strings.size()));
  put16(out, static_cast<int>(table.size()));
  out += names;
  out += '\0';
  out.append(static_cast<std::size_t>(bools), '\1');
  if (out.size() % 2 != 0) out += '\0';
  for (const std::int32_t n : numbers) {
    put16(out, n & 0xFFFF);
    if (wide) put16(out, (n >> 16) & 0xFFFF);
  }
  for (const int offset : strings) put16(out, offset);
  return out + table;
}

// String offsets 0 to 11 with cursor_address (string 10) at `cup` into a
// table that holds "\e[H" at 0 and the cup string at 4.
std::vector<int> withCursorAddress(int cup) {
  std::vector<int> offsets(12, -1);
  offsets[5] = 0;  // clear_screen
  offsets[10] = cup;
  return offsets;
}
const std::string kTable = std::string("\x1b[H\0\x1b[%i%p1%d;%p2%dH\0", 21);

// Numbers 0 to 13 with max_colors (number 13) set to `colours`.
std::vector<std::int32_t> withColours(std::int32_t colours) {
  std::vector<std::int32_t> n(14, -1);
  n[0] = 80;
  n[2] = 24;
  n[13] = colours;
  n.push_back(64);  // pairs, after it
  return n;
}

TEST(Terminfo, ColoursOfHandMadeEntries) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<int> colours;
  } cases[] = {
      {"8 colours", entry("xterm|x", 38, withColours(8)), 8},
      {"256, odd names and booleans padded", entry("x256|x", 4, withColours(256)), 256},
      {"32-bit numbers", entry("direct|d", 4, withColours(0x1000000), true), 0x1000000},
      {"absent", entry("vt100|v", 5, withColours(-1)), 0},
      {"cancelled", entry("mono|m", 5, withColours(-2)), 0},
      {"too few numbers to have it", entry("short|s", 2, {80, -1, 24}), 0},
      {"numbers cut off", entry("cut|c", 2, withColours(8)).substr(0, 30), std::nullopt},
      {"header cut off", std::string("\x1a\x01\x05", 3), std::nullopt},
      {"not an entry", std::string(100, 'x'), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(terminfoColours(c.bytes), c.colours) << c.what;
}

TEST(Terminfo, CursorAddressOfHandMadeEntries) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<bool> cup;
  } cases[] = {
      {"there", entry("xterm|x", 3, withColours(8), false, withCursorAddress(4), kTable), true},
      {"there, 32-bit numbers",
       entry("direct|d", 4, withColours(0x1000000), true, withCursorAddress(4), kTable), true},
      {"absent", entry("dumb|d", 2, {80}, false, withCursorAddress(-1), kTable), false},
      {"cancelled", entry("nocup|n", 2, {80}, false, withCursorAddress(-2), kTable), false},
      {"past the table", entry("far|f", 2, {80}, false, withCursorAddress(99), kTable), false},
      {"too few strings to have it", entry("short|s", 2, {80}, false, {-1, -1, 0}, kTable), false},
      {"no strings at all", entry("glass|g", 2, {80}), false},
      {"table cut off", entry("cut|c", 2, {80}, false, withCursorAddress(4), kTable).substr(0, 45),
       std::nullopt},
      {"not an entry", std::string(100, 'x'), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(terminfoCursorAddress(c.bytes), c.cup) << c.what;
}

TEST(Terminfo, WhetherATerminalPlacesTheCursor) {
  test_support::ScratchDir scratch("qb-terminfo");
  scratch.write("x/xcup", entry("xcup", 2, {80}, false, withCursorAddress(4), kTable));
  scratch.write("g/glass", entry("glass", 2, {80}, false, withCursorAddress(-1), kTable));
  scratch.write("b/broken", "not an entry");
  const std::vector<std::string> dirs = {scratch.path()};
  struct Case {
    const char* term;
    bool places;
  } cases[] = {
      {nullptr, false}, {"", false},      {"dumb", false},  {"glass", false},
      {"xcup", true},   {"nosuch", true}, {"broken", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placesCursor(c.term, dirs), c.places) << (c.term == nullptr ? "unset" : c.term);
  }
}

// The colour count infocmp gives for `term`: -1 when there is no such entry,
// 0 when the entry has none.
int infocmpColours(const std::string& term) {
  const test_support::ShellRun infocmp = test_support::runShell("infocmp -1 '" + term + "'");
  if (infocmp.status != 0 || infocmp.output.empty()) return -1;
  const std::size_t at = infocmp.output.find("colors#");
  if (at == std::string::npos) return 0;
  return static_cast<int>(std::stol(infocmp.output.substr(at + 7), nullptr, 0));
}

TEST(Terminfo, SystemEntriesAgreeWithInfocmp) {
  if (std::system("command -v infocmp >/dev/null 2>&1") != 0) GTEST_SKIP() << "no infocmp";
  const auto dirs = terminfoDirectories(nullptr, nullptr, nullptr);
  int compared = 0;
  for (const char* term :
       {"xterm", "xterm-256color", "vt100", "vt220", "linux", "xterm-mono", "dumb", "screen",
        "screen-256color", "tmux-256color", "xterm-direct", "ansi", "rxvt", "xterm-color"}) {
    const int expected = infocmpColours(term);
    const auto found = findTerminfoEntry(term, dirs);
    if (expected < 0) continue;  // not installed here
    ASSERT_TRUE(found.has_value()) << term;
    EXPECT_EQ(terminfoColours(*found), expected) << term;
    const test_support::ShellRun caps =
        test_support::runShell("infocmp -1 '" + std::string(term) + "'");
    EXPECT_EQ(terminfoCursorAddress(*found), caps.output.find("\tcup=") != std::string::npos)
        << term;
    ++compared;
  }
  EXPECT_GT(compared, 3);
}

TEST(Terminfo, DirectoriesInTheLibrarysOrder) {
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  EXPECT_EQ(terminfoDirectories(nullptr, nullptr, nullptr), system);
  std::vector<std::string> all = {"/t", "/home/me/.terminfo", "/a", "/b"};
  all.insert(all.end(), system.begin(), system.end());
  EXPECT_EQ(terminfoDirectories("/t", "/home/me", "/a:/b"), all);
  // An empty entry of TERMINFO_DIRS is where the system's directories go.
  std::vector<std::string> between = {"/a"};
  between.insert(between.end(), system.begin(), system.end());
  between.push_back("/b");
  EXPECT_EQ(terminfoDirectories("", "", "/a::/b"), between);
}

TEST(Terminfo, FindsTheFirstEntryAndNothingOutsideTheDirectories) {
  test_support::ScratchDir scratch("qb-terminfo");
  const std::string first = scratch.file("first");
  const std::string second = scratch.file("second");
  scratch.write("first/x/xmono", entry("xmono", 0, withColours(-1)));
  scratch.write("second/x/xmono", entry("xmono", 0, withColours(8)));
  scratch.write("second/78/xhex", entry("xhex", 0, withColours(16)));
  scratch.write("second/6d/mhex", entry("mhex", 0, withColours(88)));
  scratch.write("second/x/x256", entry("x256", 0, withColours(256)));
  scratch.makeDir("first/x/x256");  // a directory of that name is no entry
  ASSERT_EQ(::mkfifo(scratch.file("first/x/xfifo").c_str(), 0600), 0);
  scratch.write("secret", entry("secret", 0, withColours(8)));
  const std::vector<std::string> dirs = {first, second};

  const auto colours = [&](const std::string& term) -> std::optional<int> {
    const auto found = findTerminfoEntry(term, dirs);
    if (!found) return std::nullopt;
    return terminfoColours(*found);
  };
  EXPECT_EQ(colours("xmono"), 0);  // the first directory wins
  EXPECT_EQ(colours("xhex"), 16);  // the hexadecimal form of the first letter
  EXPECT_EQ(colours("mhex"), 88);  // in lower case, as ncurses writes it
  EXPECT_EQ(colours("x256"), 256);
  EXPECT_EQ(colours("xfifo"), std::nullopt);  // and it did not block
  EXPECT_EQ(colours("nosuch"), std::nullopt);
  for (const char* outside : {"../secret", "x/../../secret", "..", ".", ""}) {
    EXPECT_EQ(findTerminfoEntry(outside, dirs), std::nullopt) << outside;
  }
}

}  // namespace
}  // namespace console
