// Fuzz target: a file base as strangers fill it, through the generator's
// reader. Two area directories get a FILES.BBS and entries from the input
// (regular files of any name, size and date, links to a secret file outside
// the base or to a directory, links to nothing, subdirectories, FIFOs); a
// third area is a link to the first. The reader either refuses the base with
// a message (bad text, a malformed areas line) or makes list text whose lines
// all end in CR LF and fit the viewer's row, with its areas in order at their
// headings; without --follow-links nothing of the secret file is published
// (unless an areas line names the secret's own directory).
//
// Input: an options byte (bits 0-1 the list's code page, bits 2-3 the input
// code page, bit 4 follow links, bit 5 described only, bit 6 the whole areas
// file from the input), a length byte and the areas file's text (added after
// the three areas' lines, or the whole of it), then for each of the two
// directories: a FILES.BBS byte (bit 0 present, bit 1 a link to the secret
// file), a length word and its text, an entry count byte and per entry a kind
// byte, a name length byte and the name, a size word and a date dword.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "list/list_format.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/mklist/code_page.h"
#include "tools/mklist/failure.h"
#include "tools/mklist/file_base.h"
#include "tools/mklist/messages.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCodePages[] = {437, 866, 850, 437};
constexpr int kInputCodePages[] = {0, 866, 437, 0};
const std::string kSecretMark = "zqSECRETzq";
constexpr std::size_t kSecretSize = 99991;  // no size an entry here can have

std::size_t warnings = 0;

void countWarning(const std::string& message) {
  fuzz::check(!message.empty(), "a warning says something");
  ++warnings;
}

// A file name of the input's bytes: no slash, no NUL, never . or ..
std::string entryName(fuzz::FuzzInput& in) {
  std::string name = in.bytes(in.byte() % 40);
  for (char& c : name) {
    if (c == '/' || c == '\0') c = '_';
  }
  if (name.empty() || name == "." || name == "..") name += "e";
  return name;
}

void makeEntry(fuzz::FuzzInput& in, const std::string& dir) {
  const std::uint8_t kind = in.byte();
  const std::string path = dir + "/" + entryName(in);
  const std::uint16_t size = in.word();
  const std::uint32_t date = in.dword();
  std::error_code ec;
  fs::remove_all(path, ec);
  switch (kind % 6) {
    case 0: {
      fuzz::writeScratchFile(path, "");
      (void)::truncate(path.c_str(), size);
      const timespec times[2] = {{date, 0}, {date, 0}};
      (void)::utimensat(AT_FDCWD, path.c_str(), times, 0);
      break;
    }
    case 1:
      (void)::symlink("../../secret", path.c_str());
      break;
    case 2:
      (void)::symlink("..", path.c_str());
      break;
    case 3:
      (void)::symlink("nowhere", path.c_str());
      break;
    case 4:
      fs::create_directory(path, ec);
      break;
    default:
      (void)::mkfifo(path.c_str(), 0600);
      break;
  }
}

void makeDirectory(fuzz::FuzzInput& in, const std::string& dir) {
  fs::create_directories(dir);
  const std::uint8_t bbs = in.byte();
  const std::string text = in.bytes(in.word() % 2048);
  if ((bbs & 2) != 0) {
    (void)::symlink("../../secret", (dir + "/FILES.BBS").c_str());
  } else if ((bbs & 1) != 0) {
    fuzz::writeScratchFile(dir + "/FILES.BBS", text);
  }
  const int entries = in.byte() % 7;
  for (int i = 0; i < entries; ++i) makeEntry(in, dir);
}

// The list text's lines: every one ended by CR LF, none wider than a row.
std::size_t checkLines(const std::string& text) {
  std::size_t lines = 0;
  for (std::size_t at = 0; at < text.size(); ++lines) {
    const std::size_t end = text.find("\r\n", at);
    fuzz::check(end != std::string::npos, "every line ends in CR LF");
    fuzz::check(end - at <= list::kRowWidth, "no line is wider than a row");
    fuzz::check(text.substr(at, end - at).find('\n') == std::string::npos, "no LF within a line");
    at = end + 2;
  }
  return lines;
}

std::string lineAt(const std::string& text, long long number) {
  std::size_t at = 0;
  for (long long i = 1; i < number; ++i) at = text.find("\r\n", at) + 2;
  return text.substr(at, text.find("\r\n", at) - at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)fuzz::scratchDirectory();
  static const bool once = [] {
    setenv("TZ", "UTC", 1);
    mklist::warningSink = countWarning;
    std::string secret = "SECRET.TXT " + kSecretMark + "\n";
    while (secret.size() < kSecretSize) secret += ";" + std::string(78, 'x') + "\n";
    secret.resize(kSecretSize, 'x');
    fuzz::writeScratchFile("secret", secret);
    return true;
  }();
  (void)once;
  warnings = 0;
  fuzz::FuzzInput in(data, size);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::uint8_t options = in.byte();
  const std::string areasText = in.bytes(in.byte());
  std::error_code ec;
  fs::remove_all("base", ec);
  fs::create_directory("base");
  fuzz::writeScratchFile("base/areas.txt", (options & 64) != 0
                                               ? areasText
                                               : "One\ta0\nTwo\ta1\nLinked\tlinked\n" + areasText);
  makeDirectory(in, "base/a0");
  makeDirectory(in, "base/a1");
  (void)::symlink("a0", "base/linked");

  const mklist::CodePage codePage(kCodePages[options & 3]);
  std::optional<mklist::InputCodePage> inputCodePage;
  if (kInputCodePages[(options >> 2) & 3] != 0) {
    inputCodePage.emplace(kInputCodePages[(options >> 2) & 3]);
  }
  mklist::FileBaseOptions o;
  o.followLinks = (options & 16) != 0;
  o.describedOnly = (options & 32) != 0;
  o.inputCodePage = inputCodePage ? &*inputCodePage : nullptr;
  mklist::FileBaseList list;
  try {
    list = mklist::readFileBase("base/areas.txt", o, codePage);
  } catch (const mklist::Failure& f) {
    fuzz::check(f.status == mklist::kIoError || f.status == mklist::kUsageError,
                "a refusal is an I/O or a usage error");
    fuzz::check(!f.message.empty(), "a refusal says why");
    return 0;
  }
  const std::size_t lines = checkLines(list.text);
  long long previousLine = 0;
  int previousNumber = 0;
  for (const mklist::FileBaseArea& a : list.areas) {
    fuzz::check(a.number > previousNumber, "areas in the areas file's order");
    fuzz::check(a.firstLine > previousLine && a.firstLine <= static_cast<long long>(lines),
                "an area's heading within the text, after the one before");
    // A name too long for the heading's line goes on beneath it.
    fuzz::check(
        lineAt(list.text, a.firstLine).starts_with("Area " + std::to_string(a.number) + ":"),
        "an area starts at its heading");
    previousLine = a.firstLine;
    previousNumber = a.number;
  }
  if (!o.followLinks) {
    if (input.find(kSecretMark) == std::string::npos) {
      fuzz::check(list.text.find(kSecretMark) == std::string::npos, "no linked text published");
    }
    // An areas line may name the secret file's own directory ("..").
    if (input.find(std::to_string(kSecretSize)) == std::string::npos &&
        areasText.find("..") == std::string::npos) {
      fuzz::check(list.text.find(std::to_string(kSecretSize)) == std::string::npos,
                  "no linked file's size published");
    }
    if ((options & 64) == 0) {
      fuzz::check(warnings > 0, "the linked area is named in a warning");
      for (const mklist::FileBaseArea& a : list.areas) {
        fuzz::check(a.number != 3, "the linked area is left out");
      }
    }
  }
  return 0;
}
