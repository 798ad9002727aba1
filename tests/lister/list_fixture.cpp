// Builders for the lister's tests (see list_fixture.h).
#include "list_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "console/key_decoder.h"

namespace lister_test {

namespace {
void put16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}
void appendString(std::string& s, const std::string& v) {
  s += static_cast<char>(static_cast<std::uint8_t>(v.size()));
  s += v;
}
}  // namespace

std::int64_t listStartOf(const ListSpec& spec) {
  return spec.lastPage == 0 ? std::int64_t{spec.pages} * 512
                            : (std::int64_t{spec.pages} - 1) * 512 + spec.lastPage;
}

std::string buildListExe(const ListSpec& spec) {
  const auto start = static_cast<std::size_t>(listStartOf(spec));
  std::string out(std::max<std::size_t>(start, 28), '\x90');
  out[0] = 'M';
  out[1] = 'Z';
  put16(out, 2, spec.lastPage);
  put16(out, 4, spec.pages);
  out.resize(start);
  appendString(out, spec.bbsName);
  appendString(out, spec.sysopName);
  appendString(out, spec.phoneNumber);
  for (const std::string& l : spec.infoLines) appendString(out, l);
  out += static_cast<char>(spec.listKind);
  out += spec.text;
  return out;
}

std::string numberedLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "L" + std::to_string(i) + "\r\n";
  return s;
}

std::string infRecord(std::int16_t areaNumber, const std::string& name, std::int32_t listOffset) {
  std::string r(49, '\0');
  put16(r, 0, static_cast<std::uint16_t>(areaNumber));
  r[2] = static_cast<char>(static_cast<std::uint8_t>(name.size()));
  r.replace(3, std::min<std::size_t>(name.size(), 40), name.substr(0, 40));
  const auto off = static_cast<std::uint32_t>(listOffset);
  for (int i = 0; i < 4; ++i) r[43 + i] = static_cast<char>((off >> (8 * i)) & 0xFF);
  r[47] = 'x';
  r[48] = 'y';
  return r;
}

void writeFile(const std::string& name, const std::string& bytes) {
  if (!test_support::writeBytes(name, bytes)) throw std::runtime_error("cannot write " + name);
}

std::string readFile(const std::string& name) { return test_support::readBytes(name); }

ScratchDir::ScratchDir() : dir_("qbl"), previous_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(dir_.path());
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

console::Key key(std::uint8_t scan, std::uint8_t ch) {
  console::Key k;
  k.scan = scan;
  k.ch = ch;
  return k;
}

console::Key charKey(char c) { return console::keyForChar(static_cast<std::uint8_t>(c)); }

std::string rowOf(const console::TestConsole& c, int row) {
  std::string s = c.screen().rowText(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

long long statusOf(const console::TestConsole& c, int statusRow) {
  // The trailing digits of the row: a wide number may cover the label's colon.
  std::string row = c.screen().rowText(statusRow);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  std::size_t from = row.size();
  while (from > 0 && row[from - 1] >= '0' && row[from - 1] <= '9') --from;
  if (from > 0 && row[from - 1] == '-') --from;
  return from == row.size() ? 0 : std::atoll(row.c_str() + from);
}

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
  lister = std::make_unique<lister::Lister>(console, "LIST.EXE");
  lister->openEmbeddedList();
  lister->StartLister();
  EXPECT_EQ(lister->page().checkInvariant(), "") << "the page after the start";
}

std::vector<int> rowsOf(int first, int last, int R) {
  std::vector<int> out;
  for (int n = first; n <= last; ++n) out.push_back(n);
  out.resize(static_cast<std::size_t>(R), 0);
  return out;
}

}  // namespace lister_test
