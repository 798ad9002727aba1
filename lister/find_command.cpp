// `quobrix --find TEXT PATH...` (see find_command.h).
#include "lister/find_command.h"

#include <charconv>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "list/row_pattern.h"
#include "list/shelf_lists.h"
#include "list/shelf_search.h"
#include "list/work_pool.h"
#include "lister/run_time_error.h"
#include "text/escaped_text.h"
#include "text/utf8.h"

namespace lister {

namespace {

// The reason a list could not be read, in plain words.
std::string reasonOf(const list::ShelfList& l, const list::ShelfProblem& problem) {
  if (!problem.reason.empty()) return problem.reason;
  return plainReason(dos::code(problem.error), l.path);
}

// The C library's heap of each worker thread grows by 16 MiB at a time
// rather than by what each allocation lacks (128 KiB more): every growth is
// a change of the process's memory map, which holds up the page faults of
// all the other workers, and with a dozen workers decompressing at once
// those waits took a third of the search's time. The pages reserved so are
// only address space until touched.
void growHeapsInLargeSteps() {
#if defined(__GLIBC__)
  (void)mallopt(M_TOP_PAD, 16 << 20);
#endif
}

}  // namespace

std::optional<std::string> findTextBytes(const std::string& utf8, const text::CodePage& codePage) {
  std::string bytes;
  for (std::string_view rest = utf8; !rest.empty();) {
    const std::optional<text::Utf8Character> c = text::firstUtf8Character(rest);
    if (!c) return std::nullopt;
    const std::optional<std::uint8_t> b = codePage.fromCodePoint(c->codePoint);
    if (!b) return std::nullopt;
    bytes += static_cast<char>(*b);
    rest.remove_prefix(c->length);
  }
  return bytes;
}

int RunFind(const CommandLine& line, const text::CodePage& codePage, std::FILE* out,
            std::FILE* err) {
  const std::optional<std::string> bytes = findTextBytes(*line.findText, codePage);
  if (!bytes) {
    std::fprintf(err, "quobrix: --find: %s is not text of code page %d\n",
                 text::escapeControls(*line.findText).c_str(), codePage.number());
    return kFindTrouble;
  }
  growHeapsInLargeSteps();
  // One set of threads finds the lists and then searches them.
  list::WorkPool pool(list::processorCount());
  const std::vector<list::ShelfList> lists = list::findShelfLists(line.paths, pool);
  const list::RowPattern pattern(*bytes, codePage);
  list::ShelfSearchOutput output;
  output.format = [&](const list::ShelfList& l, const list::LineHit& hit, std::string& text) {
    // The path comes from the user or the disk, the line from a stranger:
    // neither may drive the terminal, and a CR or LF in the line would make
    // two of one.
    text += text::escapeControls(l.shownPath());
    text += ':';
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, hit.line);
    (void)ec;
    text.append(digits, end);
    text += ':';
    text += text::escapeControls(codePage.toUtf8(hit.text));
    text += '\n';
  };
  output.write = [&](std::string_view text) {
    (void)std::fwrite(text.data(), 1, text.size(), out);
  };
  output.failed = [&](const list::ShelfList& l, const list::ShelfProblem& problem) {
    std::fprintf(err, "quobrix: %s: %s\n", text::escapeControls(l.shownPath()).c_str(),
                 text::escapeControls(reasonOf(l, problem)).c_str());
  };
  const list::ShelfSearchCount count = list::searchShelf(lists, pattern, pool, output);
  if (std::fflush(out) != 0 || std::ferror(out) != 0) {
    std::fprintf(err, "quobrix: the hits could not be written\n");
    return kFindTrouble;
  }
  if (count.failed > 0) return kFindTrouble;
  return count.hits > 0 ? 0 : 1;
}

}  // namespace lister
