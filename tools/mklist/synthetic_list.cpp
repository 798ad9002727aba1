// The synthetic list's words and lines (see synthetic_list.h).
#include "tools/mklist/synthetic_list.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "tools/mklist/failure.h"

namespace mklist {
namespace {

// Words of the synthetic list. None of them, alone or joined, spells "XYZZY", which
// the search benchmark relies on to miss.
const char* const kNameParts[] = {"NODE", "FD",   "BINK", "MAIL", "TOSS", "ZIP",  "ARC", "GAME",
                                  "DOOR", "TREK", "LORD", "ANSI", "GIF",  "UTIL", "DOC", "NET",
                                  "FIDO", "SQ",   "DRAW", "PIC",  "VGA",  "SND",  "MOD", "TERM",
                                  "COMM", "LIST", "BBS",  "EDIT", "CHK",  "DSK",  "QWK", "ECHO"};
// Each has three characters, so a name of eight, the dot and an extension make the 12 that the
// padding in appendSyntheticLine counts on.
const char* const kExtensions[] = {"ZIP", "ARJ", "LZH", "ARC", "TXT", "GIF", "EXE", "COM", "RAR"};
const char* const kPhrases[] = {
    "FidoNet mail tosser and scanner",
    "door game for multi-line systems",
    "nodelist compiler, fast",
    "ANSI art collection",
    "text adventure in the old style",
    "disk cache for 286 and up",
    "point setup kit with docs",
    "echomail statistics generator",
    "VGA picture viewer",
    "shareware registration reminder",
    "file area manager",
    "sound blaster player for MOD files",
    "terminal program with Zmodem",
    "message reader for QWK packets",
    "weekly nodelist difference",
    "bulletin screens in 16 colours",
    "outbound manager, new version",
    "(c) by the author, freeware",
    "requires DOS 3.3 or later",
    "includes source code in C",
    "bug fixes since the last release",
    "for BinkleyTerm and compatibles",
};
const char* const kAreaNames[] = {"FidoNet Utilities", "Door Games",      "Text Files",
                                  "Graphics",          "Mailers",         "Nodelists",
                                  "Archivers",         "Disk Utilities",  "Communication",
                                  "Programming",       "Music and Sound", "Editors"};

template <typename T, std::size_t N>
constexpr std::size_t countOf(const T (&)[N]) {
  return N;
}

// A xorshift generator. The list depends on the order of the draws as well as on the seed, so
// adding, dropping or moving a draw changes everything after it.
class Rng {
 public:
  // The added 1 gives seed 0 the state 1; a state of 0 would stay 0 through every shift and xor.
  explicit Rng(unsigned long long seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ >> 16);
  }
  // Gives 0 to n - 1; n must not be 0.
  std::size_t below(std::size_t n) { return next() % n; }

 private:
  unsigned long long state_;
};

// Straight into the line, without a string of its own: millions of lines want it.
void appendNumber(std::string& out, unsigned long long n, std::size_t width, char fill) {
  // The largest 64-bit number has 20 digits, so the conversion cannot run out of room.
  char buf[24];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, n);
  (void)ec;
  const auto len = static_cast<std::size_t>(ptr - buf);
  // The width is a minimum: a longer number is written whole.
  if (len < width) out.append(width - len, fill);
  out.append(buf, len);
}

// Appends one synthetic line (without its CR LF). `inArea` is the line's place in
// its area (0 is the heading); `continuations` carries how many continuation lines
// follow.
void appendSyntheticLine(std::string& out, Rng& rng, long long inArea, long long areaIndex,
                         int& continuations) {
  if (inArea == 0) {
    continuations = 0;
    out += "Area ";
    // Numbers run from 1 to 32767 and then start again at 1. writeSyntheticText works out the same
    // number and name for its Area, so the two must change together.
    appendNumber(out, static_cast<unsigned long long>(areaIndex % 32767 + 1), 0, ' ');
    out += "  ";
    out += kAreaNames[static_cast<std::size_t>(areaIndex) % countOf(kAreaNames)];
    return;
  }
  if (inArea == 1) {
    out.append(72, '\xC4');
    return;
  }
  // Lines still owed to the previous file entry come before a new one; a heading drops whatever is
  // left of them.
  if (continuations > 0) {
    --continuations;
    out.append(34, ' ');
    out += kPhrases[rng.below(countOf(kPhrases))];
    return;
  }
  const std::size_t start = out.size();
  out += kNameParts[rng.below(countOf(kNameParts))];
  out += kNameParts[rng.below(countOf(kNameParts))];
  appendNumber(out, rng.below(100), 0, ' ');
  // Cuts the name to eight characters: NODE, DOOR and 42 give NODEDOOR, while FD, SQ and 7 stay
  // FDSQ7.
  if (out.size() - start > 8) out.resize(start + 8);
  out += '.';
  out += kExtensions[rng.below(countOf(kExtensions))];
  // Pads to column 13: FDSQ7.ZIP has 9 characters and gets 4 blanks, a full 12 gets one. A longer
  // name would wrap the unsigned subtraction to a huge count.
  out.append(13 - (out.size() - start), ' ');  // names are at most 12 characters
  appendNumber(out, 1000 + rng.below(2'000'000), 9, ' ');
  out += "  ";
  appendNumber(out, 1 + rng.below(12), 2, '0');
  out += '-';
  // Stopping at 28 keeps the day valid in every month.
  appendNumber(out, 1 + rng.below(28), 2, '0');
  out += '-';
  appendNumber(out, 88 + rng.below(9), 2, '0');
  out += "  ";
  out += kPhrases[rng.below(countOf(kPhrases))];
  const std::uint32_t roll = rng.next();
  if (roll % 53 == 0) {  // a long line, wider than the screen
    for (int i = 0; i < 3; ++i) {
      out += "; ";
      out += kPhrases[rng.below(countOf(kPhrases))];
    }
  }
  // Other bits of the same roll decide this: about one entry in four gets 1 to 3 continuation
  // lines. A roll of 8192 gives 32 % 4 == 0, then 1 + 2 % 3, so 3 lines.
  continuations = static_cast<int>((roll >> 8) % 4 == 0 ? 1 + (roll >> 12) % 3 : 0);
}

}  // namespace

std::vector<Area> writeSyntheticText(const Options& o, OutFile& exe) {
  std::vector<Area> areas;
  Rng rng(o.seed);
  std::string buf;
  buf.reserve(1 << 20);
  int continuations = 0;
  const long long every = o.areasEvery;
  for (long long line = 0; line < o.generate; ++line) {
    // Without areas the place starts at 2, so neither a heading nor the rule below it is ever
    // written.
    const long long inArea = every > 0 ? line % every : line + 2;
    if (inArea == 0) {
      // Lines still in the buffer are not in written() yet, so their size is added to get the
      // heading's true place in the file.
      const std::int64_t offset = exe.written() + static_cast<std::int64_t>(buf.size());
      if (offset > kMaxOffset) usageError("the list grows past 2 GB; ask for fewer lines");
      Area a;
      const long long index = line / every;
      a.number = static_cast<std::int16_t>(index % 32767 + 1);
      a.name = kAreaNames[static_cast<std::size_t>(index) % countOf(kAreaNames)];
      // Lines are counted from 1 here, while the loop counts from 0.
      a.firstLine = line + 1;
      a.offset = offset;
      areas.push_back(std::move(a));
    }
    appendSyntheticLine(buf, rng, inArea, every > 0 ? line / every : 0, continuations);
    buf += "\r\n";
    // A line stays well under 512 bytes, even a long one with its three extra phrases, so the
    // buffer is emptied before it can outgrow its reserved size.
    if (buf.size() >= (1 << 20) - 512) {
      exe.write(buf);
      buf.clear();
    }
  }
  exe.write(buf);
  // The check in the loop sees only where headings begin; this one covers the lines after the last
  // heading, and a list without areas.
  if (exe.written() > kMaxOffset) usageError("the list grows past 2 GB; ask for fewer lines");
  return areas;
}

}  // namespace mklist
