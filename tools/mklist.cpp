// mklist: builds a list executable and its area file. The executable is a small DOS
// program (an MZ header and a stub that says it needs the viewer) whose declared
// image is followed by the list header (six length-prefixed strings and the kind
// byte) and the list text with CR LF lines; the .INF beside it holds one 49-byte
// record per area (number, name, offset of the area's first line in the file).
// The viewer shows 80 characters of a line per row: a longer line is warned about,
// or, with --wrap, continued on indented lines. A generator mode writes a large
// synthetic BBS-like list for tests and benchmarks.
// Standard C++ and POSIX (iconv for the code pages); of the product's
// libraries the build gives this tool only the text pieces (text/) and the
// list's formats (list/list_format.h), through which it writes them. Its
// parts are in tools/mklist/: the options (command_line, settings_file), the
// list's text from a file base (file_base) or a prepared listing
// (list_text), the synthetic list, and the list writer.

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/mklist/code_page.h"
#include "tools/mklist/command_line.h"
#include "tools/mklist/failure.h"
#include "tools/mklist/list_text.h"
#include "tools/mklist/list_writer.h"
#include "tools/mklist/messages.h"
#include "tools/mklist/options.h"
#include "tools/mklist/out_file.h"
#include "tools/mklist/synthetic_list.h"

namespace {

using mklist::CodePage;
using mklist::ListText;
using mklist::Options;

// The code page of the list's text, when one is asked for (a file base always
// is): the header texts and the area marker are turned from UTF-8 into it.
std::optional<CodePage> textCodePage(Options& o) {
  if (!o.codePageGiven && o.fileBase.empty()) return std::nullopt;
  std::optional<CodePage> codePage(std::in_place, o.codePage);
  for (int i = 0; i < 6; ++i) o.header[i] = codePage->convert(o.header[i], o.headerFrom[i]);
  if (o.haveAreaMarker) o.areaMarker = codePage->convert(o.areaMarker, "--area-marker");
  return codePage;
}

// The text of a file base or a listing; the synthetic list is written as it is
// made, so it has none here.
ListText readListText(const Options& o, const std::optional<CodePage>& codePage,
                      std::optional<std::time_t> since, std::int64_t textStart) {
  if (!o.fileBase.empty()) return mklist::fileBaseText(o, since, *codePage, textStart);
  if (o.generate < 0) return mklist::listingText(o, codePage ? &*codePage : nullptr, textStart);
  ListText synthetic;
  synthetic.lineCount = o.generate;
  return synthetic;
}

// Writes the executable (image, list header, text) and the area file, and
// puts both in place once both are whole; returns the executable's size.
// Nothing is written when the area file would overwrite the executable.
std::int64_t writeList(const Options& o, const std::string& image, const std::string& header,
                       ListText& list) {
  if (!o.noInf) (void)mklist::infPath(o);
  mklist::OutFile exe(o.out);
  std::optional<mklist::OutFile> inf;
  if (!o.noInf) inf.emplace(mklist::infPath(o));
  exe.write(image);
  exe.write(header);
  if (o.generate >= 0) {
    list.areas = mklist::writeSyntheticText(o, exe);
  } else {
    exe.write(list.text);
  }
  const std::int64_t total = exe.written();
  exe.close();
  if (inf) {
    inf->write(mklist::infRecords(list.areas));
    inf->close();
    mklist::OutFile::putInPlace({&exe, &*inf});
  } else {
    mklist::OutFile::putInPlace({&exe});
  }
  return total;
}

int run(int argc, char** argv) {
  Options o = mklist::parseCommandLine(argc, argv);
  const std::optional<CodePage> codePage = textCodePage(o);
  const std::optional<std::time_t> since =
      mklist::isNewFilesList(o) ? std::optional(mklist::newFilesSince(o)) : std::nullopt;
  const std::string image = mklist::buildImage(o);
  const std::string header = mklist::buildListHeader(o);
  const auto textStart = static_cast<std::int64_t>(image.size() + header.size());
  ListText list = readListText(o, codePage, since, textStart);
  const std::int64_t total = writeList(o, image, header, list);
  if (o.verbose) {
    std::printf("%s: list start %zu, first line at %lld, %lld lines, %lld bytes, %zu areas\n",
                o.out.c_str(), image.size(), static_cast<long long>(textStart), list.lineCount,
                static_cast<long long>(total), list.areas.size());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0 && argv[0][0] != '\0') {
    mklist::programName = std::filesystem::path(argv[0]).filename().string();
  }
  // Past a file-size limit a write fails (and the run ends cleanly) instead
  // of the signal ending the program with its files half written.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return run(argc, argv);
  } catch (const mklist::Failure& f) {
    mklist::printError(f.message);
    if (f.pointToHelp) std::fprintf(stderr, "Try '%s --help'.\n", mklist::programName.c_str());
    return f.status;
  } catch (const std::exception& e) {
    mklist::printError(e.what());
    return mklist::kIoError;
  }
}
