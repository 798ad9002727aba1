// The list text from its sources (see list_text.h).
#include "tools/mklist/list_text.h"

#include "tools/mklist/failure.h"
#include "tools/mklist/file_base.h"
#include "tools/mklist/line_wrap.h"
#include "tools/mklist/listing_areas.h"
#include "tools/mklist/listing_lines.h"
#include "tools/mklist/text_file.h"

namespace mklist {
namespace {

// Builds the list text and its areas from one of two sources. A file base arrives as finished text
// with areas; a prepared listing is read, converted, wrapped and matched with its areas here. Both
// routes end in placeAreas, which turns first lines into offsets, so the text must not change
// after that. The size is checked first, because the area records hold offsets as 32-bit values.
void checkSize(std::int64_t textStart, const std::string& text, const char* what) {
  if (textStart + static_cast<std::int64_t>(text.size()) > kMaxOffset) {
    usageError(std::string("the ") + what + " is too large: the list must stay below 2 GB");
  }
}

// Each area's offset from the start of its first line.
void placeAreas(std::vector<Area>& areas, const std::vector<std::size_t>& starts,
                std::int64_t textStart) {
  for (Area& a : areas) {
    a.offset =
        textStart + static_cast<std::int64_t>(starts[static_cast<std::size_t>(a.firstLine - 1)]);
  }
}

}  // namespace

ListText fileBaseText(const Options& o, std::optional<std::time_t> since, const CodePage& codePage,
                      std::int64_t textStart) {
  FileBaseOptions options;
  options.describedOnly = o.describedOnly;
  options.since = since;
  options.followLinks = o.followLinks;
  // Declared out here because the options keep only a pointer to it, which must stay valid while
  // readFileBase runs.
  std::optional<InputCodePage> input;
  if (o.inputCodePage != 0) input.emplace(o.inputCodePage);
  options.inputCodePage = input ? &*input : nullptr;
  FileBaseList base = readFileBase(o.fileBase, options, codePage);
  ListText list;
  list.text = std::move(base.text);
  checkSize(textStart, list.text, "file base");
  const std::vector<std::size_t> starts = lineStarts(list.text);
  list.lineCount = static_cast<long long>(starts.size());
  for (const FileBaseArea& fa : base.areas) {
    list.areas.push_back({static_cast<std::int16_t>(fa.number), fa.name, fa.firstLine, 0});
  }
  placeAreas(list.areas, starts, textStart);
  return list;
}

ListText listingText(const Options& o, const CodePage* codePage, std::int64_t textStart) {
  ListText list;
  list.text = readWholeFile(o.listing);
  if (codePage != nullptr) list.text = codePage->convert(list.text, o.listing, 1);
  if (!o.raw) list.text = toCrLf(list.text);
  checkSize(textStart, list.text, "listing");
  std::vector<std::size_t> starts = lineStarts(list.text);
  list.lineCount = static_cast<long long>(starts.size());
  if (!o.areasFile.empty()) list.areas = readAreasFile(o.areasFile, list.lineCount, codePage);
  if (o.wrap) {
    std::vector<long long> newLine;
    list.text = wrapLongLines(list.text, starts, o.wrapIndent, newLine);
    for (Area& a : list.areas) a.firstLine = newLine[static_cast<std::size_t>(a.firstLine - 1)];
    starts = lineStarts(list.text);
    list.lineCount = static_cast<long long>(starts.size());
    // Wrapping adds line ends and indents, so a text that passed the first check may now be too
    // large.
    checkSize(textStart, list.text, "listing");
  } else {
    warnLongLines(list.text, starts, o.listing);
  }
  // Searched after wrapping with the current starts, so these line numbers need no carrying over.
  if (o.haveAreaMarker) list.areas = findMarkedAreas(list.text, starts, o.areaMarker);
  placeAreas(list.areas, starts, textStart);
  return list;
}

}  // namespace mklist
