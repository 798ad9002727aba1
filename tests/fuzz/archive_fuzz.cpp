// Fuzz target: an archive as a stranger's BBS sends it, over random bytes and
// over mutated small archives (ZIP, 7z, tar and compressed tars, cpio, ar in
// the corpus). The archive reader must find the lists in it, or refuse it
// with one line naming the file (no control byte from a member's name in
// it); a chosen member is copied no larger than the limit into a temporary
// file that leaves no name behind and no descriptor open, and the list found
// opens as a list executable (with its area file) or a plain-text list.
//
// While the archive is read the console's clock may move on (then the
// progress line shows and the keys are looked at, and an Esc typed first
// stops the reading, which is refused as such); a temporary copy that fails
// is a designed run-time error.
//
// Input: key byte (its value modulo 3: Enter, Down then Enter, or Esc for the
// pick list of several lists; bit 2: a clock that moves 50 ms each time it is
// read; bit 3: Esc typed before anything), then the archive.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

#include "console/key.h"
#include "console/test_console.h"
#include "lister/lister.h"
#include "lister/open_list_source.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/lister_drive.h"

namespace {

constexpr std::int64_t kLimit = 256 * 1024;

int openDescriptors() {
  int count = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d) != nullptr) ++count;
    ::closedir(d);
  }
  return count;
}

int scratchEntries() {
  int count = 0;
  if (DIR* d = ::opendir(fuzz::scratchDirectory().c_str())) {
    while (::readdir(d) != nullptr) ++count;
    ::closedir(d);
  }
  return count;
}

std::int64_t sizeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

// A console whose clock moves on by `stepMs` each time it is read, as a real
// one does while an archive is unpacked.
class MovingClockConsole : public console::TestConsole {
 public:
  explicit MovingClockConsole(std::uint64_t stepMs) : stepMs_(stepMs) {}
  std::uint64_t nowMs() override {
    advance(stepMs_);
    return TestConsole::nowMs();
  }

 private:
  std::uint64_t stepMs_;
};

void run(std::uint8_t keyByte, const std::string& archive) {
  MovingClockConsole console((keyByte & 4) != 0 ? 50 : 0);
  // Keys the progress line took are missed by the pick list, which then ends.
  console.onScriptEnd = [](console::TestConsole& c) { c.pushKey({console::scan::esc, 27}); };
  if ((keyByte & 8) != 0) console.pushKey({console::scan::esc, 27});
  switch (keyByte % 3) {
    case 0:
      console.pushChar('\r');
      break;
    case 1:
      console.pushKey({console::scan::down, 0});
      console.pushChar('\r');
      break;
    default:
      console.pushKey({console::scan::esc, 27});
      break;
  }
  list::ListSource source;
  try {
    source = lister::OpenListSource(console, "LISTS.ZIP");
  } catch (const lister::RunTimeError& e) {
    fuzz::check(fuzz::isDesignedRunTimeError(e) && (e.site == dos::CheckSite::tempCopyCreate ||
                                                    e.site == dos::CheckSite::tempCopyWrite),
                "only the temporary copy's failure: " + e.report());
    return;
  } catch (const list::ListSourceError& e) {
    fuzz::check(e.code == 1 && e.line.rfind("quobrix: LISTS.ZIP: ", 0) == 0,
                "a refusal names the archive: " + e.line);
    for (char c : e.line) {
      const auto b = static_cast<std::uint8_t>(c);
      fuzz::check(b >= 32 && b != 127, "a refusal holds no control byte: " + e.line);
    }
    return;
  }
  const bool mz = archive.size() >= 2 && archive[0] == 'M' && archive[1] == 'Z';
  if (source.memberName.empty()) {
    fuzz::check(source.readPath.empty() && source.copies.empty(),
                "a file that is no archive is read where it is");
    fuzz::check(source.plainText() != mz, "MZ makes a list executable, anything else text");
    return;
  }
  fuzz::check(!source.copies.empty() && source.readPath == source.copies[0].path(),
              "the list is read from its copy");
  fuzz::check(sizeOf(source.readPath) <= kLimit, "no copy beyond the limit");
  fuzz::check(source.infReadPath.empty() || !source.plainText(),
              "only a list executable brings its area file");
  try {
    list::OpenedList opened;
    lister::ioCheck(list::openList(std::move(source), "LISTS.ZIP", opened));
    fuzz::check(!opened.source.plainText() || opened.firstLineOffset == 0, "text from offset 0");
    lister::Lister l(console, opened);
    if (!opened.empty()) l.LoadOverview();
    fuzz::check(opened.source.infReadPath.empty() || l.overview().present(),
                "the copied area file loads");
  } catch (const lister::RunTimeError& e) {
    fuzz::check(fuzz::isDesignedRunTimeError(e), "a designed run-time error: " + e.report());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool limited = [] {
    // The copies stay small, whatever size a member claims or unpacks to.
    ::setenv("QUOBRIX_MEMBER_LIMIT", std::to_string(kLimit).c_str(), 1);
    ::setenv("TMPDIR", fuzz::scratchDirectory().c_str(), 1);
    return true;
  }();
  (void)limited;
  fuzz::FuzzInput in(data, size);
  const std::uint8_t keyByte = in.byte();
  fuzz::writeScratchFile("LISTS.ZIP", in.rest());
  const int descriptors = openDescriptors();
  const int entries = scratchEntries();
  run(keyByte, fuzz::readScratchFile("LISTS.ZIP"));
  fuzz::check(openDescriptors() == descriptors, "every copy is closed again");
  fuzz::check(scratchEntries() == entries, "no copy leaves a name behind");
  return 0;
}
