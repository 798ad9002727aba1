// Driving the lister from fuzz input (see lister_drive.h).
#include "tests/fuzz/lister_drive.h"

#include <algorithm>
#include <array>

#include "console/key_decoder.h"
#include "lister/long_run.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/reference_line_reader.h"

namespace fuzz {

namespace {

constexpr std::array<console::Key, 19> kSpecialKeys = {{
    {console::scan::up, 0},
    {console::scan::down, 0},
    {console::scan::pgDn, 0},
    {console::scan::pgUp, 0},
    {console::scan::home, 0},
    {console::scan::end, 0},
    {console::scan::f1, 0},
    {console::scan::left, 0},
    {console::scan::right, 0},
    {console::scan::space, ' '},
    {console::scan::esc, 27},
    {console::scan::enter, 13},
    {console::scan::backspace, 8},
    {console::scan::up, '8'},  // keypad 8 with Num Lock on
    {console::scan::down, '2'},
    {0, 0, console::Mouse::leftButton, 40, 10},
    {0, 0, console::Mouse::rightButton, 40, 10},
    {0, 0, console::Mouse::wheelUp, 40, 10},
    {0, 0, console::Mouse::wheelDown, 40, 10},
}};

}  // namespace

console::Key keyFromByte(std::uint8_t b) {
  if (b < kSpecialKeys.size()) return kSpecialKeys[b];
  return console::keyForChar(b);
}

int rowsFromByte(std::uint8_t b) { return 24 + b % 30; }

void scriptKeys(console::TestConsole& console, const std::string& keys, int polls) {
  for (char k : keys) console.pushKeyAfterPolls(keyFromByte(static_cast<std::uint8_t>(k)), polls);
}

std::string referenceExport(const std::string& file, std::int64_t from, bool plainText) {
  constexpr char kCtrlZ = 26;
  const auto ends = [plainText](char c) {
    return c == '\r' || c == kCtrlZ || (plainText && c == '\n');
  };
  std::string out;
  auto p = static_cast<std::size_t>(from);
  while (p < file.size() && file[p] != kCtrlZ) {
    std::string line;
    while (p < file.size() && !ends(file[p])) {
      if (line.size() < 255) line += file[p];
      ++p;
    }
    if (p < file.size() && file[p] == '\r') {
      ++p;
      if (p < file.size() && file[p] == '\n') ++p;
    } else if (p < file.size() && file[p] == '\n') {
      ++p;
    }
    out += line + "\r\n";
  }
  return out;
}

void ReferenceLines::numberFrom(std::int64_t origin) {
  if (origin == origin_) return;
  origin_ = origin;
  starts_.clear();
  if (origin < 0) return;
  const auto size = static_cast<std::int64_t>(file_.size());
  for (std::int64_t p = origin; p < size;
       p += static_cast<std::int64_t>(test_support::referenceLineAt(file_, p, ends_).taken)) {
    starts_.push_back(p);
  }
}

std::int64_t ReferenceLines::start(std::int64_t k) const {
  return starts_[static_cast<std::size_t>(k - 1)];
}

std::string ReferenceLines::row(std::int64_t k) const {
  if (k < 1 || k > count()) return std::string(list::kRowWidth, ' ');
  return test_support::referenceLineAt(file_, start(k), ends_).row;
}

void checkPage(const lister::Lister& l, ReferenceLines* lines) {
  const lister::Page& page = l.page();
  check(page.buffers().size() == static_cast<std::size_t>(page.R() + 1), "R + 1 page buffers");
  for (const std::string& b : page.buffers()) check(b.size() == list::kRowWidth, "80-column rows");
  check(page.N() >= 1, "N at least 1");
  const std::string fault = page.checkInvariant();
  check(fault.empty(), "the page invariant: " + fault);
  // An area's offset beyond the end of the file is used as it stands, so "at
  // the end" has more than one position.
  const auto atEnd = [&page](std::int64_t p) { return p < 0 || p >= page.list().size(); };
  const std::int64_t p = page.list().position();
  const std::int64_t lineN = page.offsets().get(page.N());
  check(p == lineN || (atEnd(p) && atEnd(lineN)), "the read position is the start of line N");

  if (lines == nullptr) return;
  lines->numberFrom(page.offsets().get(1));
  if (lines->count() == 0) return;  // nothing read: the first row keeps what it showed
  const std::int64_t top = std::max<std::int64_t>(1, page.N() - page.R() - 1);
  for (int b = 1; b <= page.R() + 1; ++b) {
    check(page.buffer(b) == lines->row(top + b - 1), "the page holds the lines it stands for");
  }
  check(lineN == (page.N() <= lines->count() ? lines->start(page.N()) : lines->fileSize()),
        "the table holds the start of line N");
}

bool isDesignedRunTimeError(const lister::RunTimeError& e) {
  switch (e.code) {
    case 2:
    case 3:
    case 5:
    case 100:
    case 101:
    case 203:
      // The site is one of the table's.
      return static_cast<std::size_t>(e.site) < dos::kCheckSites.size();
    default:
      return false;
  }
}

std::size_t listBufferFrom(std::uint8_t v) {
  static constexpr std::array<std::size_t, 16> kSizes = {list::ListFile::kBufferSize,
                                                         82,
                                                         83,
                                                         95,
                                                         127,
                                                         128,
                                                         129,
                                                         200,
                                                         255,
                                                         256,
                                                         257,
                                                         500,
                                                         1000,
                                                         1024,
                                                         4095,
                                                         8192};
  return kSizes[v % kSizes.size()];
}

int pollsFromByte(std::uint8_t b) {
  static constexpr std::array<int, 8> kPolls = {0, 1, 2, 4, 16, 64, 512, 4096};
  return kPolls[b % kPolls.size()];
}

namespace {

std::string upperAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Whether the key loop takes `k` as S or L (the scan codes it tests first
// are not theirs).
bool isSearchKey(const console::Key& k) {
  namespace scan = console::scan;
  for (std::uint8_t s :
       {scan::up, scan::down, scan::pgDn, scan::pgUp, scan::home, scan::end, scan::f1}) {
    if (k.scan == s) return false;
  }
  const char c = static_cast<char>(k.ch & ~0x20);
  return c == 'S' || c == 'L';
}

// The lines a long run (End, the search) passes before it sees a key that
// becomes waiting after `polls` looks at the keyboard: it looks before each of
// its first lines one by one, then once per batch of lines.
std::int64_t linesBeforeKey(int polls) {
  const auto oneByOne = static_cast<std::int64_t>(lister::LongRun::kLinesLookedAtOneByOne);
  if (polls <= oneByOne) return polls;
  return oneByOne + (polls - oneByOne) * static_cast<std::int64_t>(lister::LongRun::kLinesPerLook);
}

// For a run no key stops.
constexpr std::int64_t kNoKey = std::int64_t{1} << 40;

// A search from a page whose line N was n0 must end on the first line from
// line max(n0 − R, 1) on that holds the text, as its top line, with the text
// marked where it first stands in that line; or, when there is none or a key
// arrived before the scan got there, where it started. `reach`: the lines the
// scan passes before it sees a key.
void checkSearch(const lister::Lister& l, const console::Screen& screen, const std::string& text,
                 ReferenceLines& lines, std::int64_t n0, std::int64_t reach) {
  const lister::Page& page = l.page();
  if (text.empty()) return;
  const std::string needle = upperAscii(text);
  const std::int64_t from = std::max<std::int64_t>(n0 - page.R(), 1);
  std::int64_t hit = 0;
  std::size_t column = std::string::npos;
  for (std::int64_t k = from; k <= lines.count() && hit == 0; ++k) {
    column = upperAscii(lines.row(k)).find(needle);
    if (column != std::string::npos) hit = k;
  }
  if (hit != 0 && hit - from + 1 <= reach) {
    check(page.N() == hit + page.R() + 1, "a search ends on the first line that holds the text");
    for (std::size_t i = 0; i < needle.size(); ++i) {
      check(
          screen.at(static_cast<int>(column + i) + 1, 2).ch == static_cast<std::uint8_t>(needle[i]),
          "the text found is marked where it first stands in the line");
    }
  } else {
    check(page.N() == n0, "a search that finds nothing leaves the page where it was");
  }
}

// End from a page whose line N was n0 passes lines until the end of the list
// or until a key is waiting (`reach` lines), then shows the page that ends
// there: at the end, the last line as the look-ahead line (or the end-of-list
// rule on a page that ends early); stopped, a whole page with the last line
// passed on the last list row.
void checkEnd(const lister::Lister& l, const ReferenceLines& lines, std::int64_t n0,
              std::int64_t reach) {
  const lister::Page& page = l.page();
  const std::int64_t count = lines.count();
  const std::int64_t R = page.R();
  const std::int64_t stop = n0 > count ? n0 : std::min(count + 1, n0 + reach);
  std::int64_t expected = 0;
  if (stop > count) {
    expected = std::max<std::int64_t>(1, stop - R - 1) + R + 1;
  } else {
    const std::int64_t top = std::max<std::int64_t>(1, stop - R);
    expected = top + std::min(R + 1, count - top + 1);
  }
  check(page.N() == expected, "End stops at the end of the list or where the key came");
}

// Every line start the page and the run before it passed is in the table:
// from the top of the lower of the two pages (before and after the key) to
// line N, each entry the start of its line, or the end of the file past the
// last line.
void checkPassedLines(const lister::Lister& l, const ReferenceLines& lines, std::int64_t n0) {
  const lister::Page& page = l.page();
  const std::int64_t from = std::max<std::int64_t>(1, std::min(n0, page.N()) - page.R() - 1);
  for (std::int64_t k = from; k <= page.N(); ++k) {
    const std::int64_t expected = k <= lines.count() ? lines.start(k) : lines.fileSize();
    check(page.offsets().get(k) == expected, "the table holds the start of every line passed");
  }
}

}  // namespace

std::string typedSearchText(const std::vector<console::Key>& typed) {
  constexpr std::size_t kEntryMax = 126;
  std::string text;
  for (const console::Key& k : typed) {
    if (k.mouse != console::Mouse::none) continue;
    if (console::isEnter(k)) break;
    if (console::isEsc(k)) {
      text.clear();
    } else if (k.ch == 8 || k.scan == console::scan::backspace) {
      if (!text.empty()) text.pop_back();
    } else if (k.ch >= 32 && k.ch != 127 && text.size() < kEntryMax) {
      text += static_cast<char>(k.ch);
    }
  }
  return text;
}

void runKeyLoop(lister::Lister& l, console::TestConsole& console, const std::string& keys,
                ReferenceLines* lines, int polls) {
  std::vector<console::Key> script;
  for (char k : keys) script.push_back(keyFromByte(static_cast<std::uint8_t>(k)));
  // The keys of the script read so far.
  const auto read = [&] { return script.size() - console.keysLeft(); };
  std::string searchText;  // the text L searches for again
  try {
    l.StartLister();
    checkPage(l, lines);
    while (console.keysLeft() > 0) {
      const console::Key k = console.readKey();
      const std::int64_t n0 = l.page().N();
      // Whether a key comes after this one, to stop End.
      const bool keyFollows = console.keysLeft() > 0;
      const std::size_t before = read();
      if (!l.HandleKey(k)) return;
      // S, and L without a text, read the text at the prompt.
      if (isSearchKey(k) && (static_cast<char>(k.ch & ~0x20) == 'S' || searchText.empty())) {
        searchText = typedSearchText(
            std::vector<console::Key>(script.begin() + static_cast<std::ptrdiff_t>(before),
                                      script.begin() + static_cast<std::ptrdiff_t>(read())));
      }
      checkPage(l, lines);
      if (lines == nullptr || l.page().offsets().get(1) < l.page().firstLineOffset()) continue;
      lines->numberFrom(l.page().offsets().get(1));
      if (lines->count() == 0) continue;
      checkPassedLines(l, *lines, n0);
      if (k.scan == console::scan::end) {
        checkEnd(l, *lines, n0, keyFollows ? linesBeforeKey(polls) : kNoKey);
      }
      if (isSearchKey(k)) {
        // The text and its Enter come before the key that may stop the scan.
        // A search that found nothing has taken a key to end its bar, so a
        // key was there to stop it; one that found its line leaves the next
        // key waiting.
        const bool hit = l.page().N() != n0;
        const bool stopKey = !hit || console.keysLeft() > 0;
        checkSearch(l, console.screen(), searchText, *lines, n0,
                    stopKey ? linesBeforeKey(polls) : kNoKey);
      }
    }
  } catch (const console::TestConsole::ScriptEnded&) {
    // A window, the overview, the search prompt or the exit question waits.
  }
}

}  // namespace fuzz
