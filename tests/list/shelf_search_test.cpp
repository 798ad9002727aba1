// The shelf's search without a screen: the search over a text handed in
// pieces, a list on disk and a list in a ZIP all against the reference line
// reader and the plain row search, over random lists and pieces of every
// size; and the order in which many lists' hits come out, however many
// workers share them and however much each list gives.
#include "list/shelf_search.h"

#include <gtest/gtest.h>

#include <mutex>

#include "list/shelf_lists.h"
#include "tests/list/list_builder.h"
#include "tests/list/random_list.h"
#include "tests/support/reference_line_reader.h"
#include "tests/support/shell_run.h"

namespace {

using list_test::ScratchDir;
using list_test::writeFile;

struct Hit {
  std::int64_t line;
  std::string text;
  bool operator==(const Hit&) const = default;
};

void PrintTo(const Hit& h, std::ostream* os) {
  *os << h.line << ":" << testing::PrintToString(h.text);
}

// The hits the rule of `kind` gives: every line the reference reader takes
// from `from`, numbered from 1, whose row holds `text` by the plain search,
// with its bytes without the line end that ends it.
std::vector<Hit> expectedHits(const std::string& file, std::int64_t from, const std::string& text,
                              list::ListKind kind) {
  const bool plain = kind == list::ListKind::plainText;
  const test_support::LineEnds ends =
      plain ? test_support::LineEnds::crLfOrLf : test_support::LineEnds::crLf;
  std::vector<Hit> hits;
  std::int64_t number = 0;
  for (const test_support::ReferenceLine& l : test_support::referenceLines(file, from, ends)) {
    ++number;
    if (list_test::plainFind(l.row, text) == std::string::npos) continue;
    std::string bytes = file.substr(static_cast<std::size_t>(l.start), l.taken);
    if (bytes.ends_with("\r\n")) {
      bytes.resize(bytes.size() - 2);
    } else if (plain && bytes.ends_with('\n')) {
      bytes.pop_back();
    }
    hits.push_back({number, bytes});
  }
  return hits;
}

list::HitSink collect(std::vector<Hit>& into) {
  return [&into](const list::LineHit& h) {
    into.push_back({h.line, std::string(h.text)});
    return true;
  };
}

const char* const kTexts[] = {"a", "zy", "X 1", "  ", "ab.", "cz9", "9"};

// Both rules: a list executable's text, where a lone LF is an ordinary byte,
// and a plain-text list's with lines ended by LF alone among them.
TEST(StreamSearch, PiecesOfEverySizeFindWhatTheRuleFinds) {
  for (const list::ListKind kind : {list::ListKind::listExecutable, list::ListKind::plainText}) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      list_test::Rng rng(seed);
      const std::string file =
          list_test::randomListText(rng, 60, true, kind == list::ListKind::plainText);
      const std::string text = kTexts[seed % std::size(kTexts)];
      const std::vector<Hit> expected = expectedHits(file, 0, text, kind);
      for (std::size_t piece :
           {std::size_t{1}, std::size_t{2}, std::size_t{81}, std::size_t{82}, std::size_t{83},
            std::size_t{163}, std::size_t{4096}, rng.below(300) + 1}) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + ", seed " +
                     std::to_string(seed) + ", pieces of " + std::to_string(piece));
        const list::RowPattern pattern(text);
        std::vector<Hit> got;
        list::StreamSearch search(pattern, kind, collect(got));
        for (std::size_t at = 0; at < file.size(); at += piece) {
          const std::size_t n = std::min(piece, file.size() - at);
          ASSERT_TRUE(search.feed(reinterpret_cast<const std::uint8_t*>(file.data()) + at, n));
        }
        ASSERT_TRUE(search.finish());
        EXPECT_EQ(got, expected);
      }
    }
  }
}

TEST(StreamSearch, ASinkThatSaysStopEndsTheSearch) {
  const std::string file = "A1\r\nA2\r\nA3\r\n";
  const list::RowPattern pattern("a");
  std::vector<Hit> got;
  list::StreamSearch search(pattern, list::ListKind::plainText, [&](const list::LineHit& h) {
    got.push_back({h.line, std::string(h.text)});
    return got.size() < 2;
  });
  EXPECT_FALSE(search.feed(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  EXPECT_FALSE(search.finish());
  EXPECT_EQ(got, (std::vector<Hit>{{1, "A1"}, {2, "A2"}}));
}

// A list on disk (through the list file's long runs) and the same list in a
// ZIP (decompressed as it is searched) give the rule's hits: a plain-text
// list's lines (some ended by a lone LF) and a list executable's (where a
// lone LF is an ordinary byte) numbered from their first text line.
TEST(ShelfSearch, ListsOnDiskAndInAnArchiveFindWhatTheRuleFinds) {
  ScratchDir dir;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    list_test::Rng rng(seed * 7);
    const std::string text = list_test::randomListText(rng, 1500, false, true);
    const std::string needle = kTexts[seed % std::size(kTexts)];
    list_test::ListSpec spec;
    spec.text = text;
    const std::string exe = list_test::buildListExe(spec);
    writeFile("LIST.TXT", text);
    writeFile("LIST.EXE", exe);
    std::filesystem::remove("L.ZIP");
    const auto zipped = test_support::runShell("zip -q L.ZIP LIST.TXT && zip -q E.ZIP LIST.EXE");
    ASSERT_EQ(zipped.status, 0) << zipped.output;
    const std::vector<Hit> fromText = expectedHits(text, 0, needle, list::ListKind::plainText);
    const std::vector<Hit> fromExe =
        expectedHits(exe, static_cast<std::int64_t>(exe.size() - text.size()), needle,
                     list::ListKind::listExecutable);
    ASSERT_NE(fromText, fromExe) << "the two rules differ on this text";
    const std::vector<list::ShelfList> lists =
        list::findShelfLists({"LIST.TXT", "LIST.EXE", "L.ZIP", "E.ZIP"}, 1);
    ASSERT_EQ(lists.size(), 4u);
    for (const list::ShelfList& l : lists) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", " + l.shownPath());
      ASSERT_TRUE(l.readable()) << l.reason;
      std::vector<Hit> got;
      const list::ShelfProblem problem =
          list::searchList(l, list::RowPattern(needle), collect(got));
      EXPECT_TRUE(problem.ok()) << problem.reason;
      EXPECT_EQ(got, l.kind == list::ListKind::plainText ? fromText : fromExe);
    }
    std::filesystem::remove("E.ZIP");
  }
}

// One searcher taking list after list (as each worker does) finds in each
// what a searcher of its own finds: a long list before a short one, a list
// in an archive before one on disk and back, each kind after the other, and
// a search its sink stopped before the next.
TEST(ShelfSearch, OneSearcherForListAfterListFindsWhatFreshOnesFind) {
  ScratchDir dir;
  list_test::Rng rng(99);
  const std::string longText = list_test::randomListText(rng, 3000, false, true);
  const std::string shortText = list_test::randomListText(rng, 40, false, true);
  list_test::ListSpec spec;
  spec.text = longText;
  writeFile("LONG.EXE", list_test::buildListExe(spec));
  writeFile("LONG.TXT", longText);
  writeFile("SHORT.TXT", shortText);
  const auto zipped = test_support::runShell(
      "zip -q LONG.ZIP LONG.TXT && zip -q SHORT.ZIP SHORT.TXT && "
      "zip -q EXE.ZIP LONG.EXE");
  ASSERT_EQ(zipped.status, 0) << zipped.output;
  const std::vector<list::ShelfList> lists = list::findShelfLists(
      {"LONG.ZIP", "SHORT.TXT", "LONG.EXE", "SHORT.ZIP", "LONG.TXT", "EXE.ZIP", "SHORT.TXT"}, 1);
  ASSERT_EQ(lists.size(), 7u);
  for (const char* needle : {"a", "zy"}) {
    const list::RowPattern pattern(needle);
    list::ShelfSearcher searcher;
    for (const list::ShelfList& l : lists) {
      SCOPED_TRACE(std::string(needle) + " in " + l.shownPath());
      std::vector<Hit> fresh;
      ASSERT_TRUE(list::searchList(l, pattern, collect(fresh)).ok());
      // A search stopped at its first hit leaves the searcher for the next.
      std::vector<Hit> first;
      ASSERT_TRUE(searcher
                      .search(l, pattern,
                              [&](const list::LineHit& h) {
                                first.push_back({h.line, std::string(h.text)});
                                return false;
                              })
                      .ok());
      ASSERT_FALSE(fresh.empty());
      EXPECT_EQ(first, std::vector<Hit>{fresh.front()});
      std::vector<Hit> got;
      ASSERT_TRUE(searcher.search(l, pattern, collect(got)).ok());
      EXPECT_EQ(got, fresh);
    }
  }
}

// Lists of which some give far more text than the room for lists not yet due,
// on 1, 2, 3 and 8 workers: the text comes out list after list, each list's in
// line order, the unreadable list in its place.
TEST(ShelfSearch, HitsComeInTheShelfsOrderHoweverTheWorkIsSpread) {
  ScratchDir dir;
  std::vector<std::string> paths;
  std::string expected;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "L" + std::to_string(10 + i) + ".TXT";
    // Every line a hit; lists 3 and 7 hold 150,000 lines (megabytes of hits).
    const int lines = i == 3 || i == 7 ? 150000 : 50 + i;
    std::string text;
    for (int k = 1; k <= lines; ++k) {
      const std::string line = "FILE" + std::to_string(k) + ".ZIP hit";
      text += line + "\r\n";
      expected += name + ":" + std::to_string(k) + ":" + line + "\n";
    }
    writeFile(name, text);
    paths.push_back(name);
    if (i == 5) {
      paths.push_back("MISSING.TXT");
      expected += "failed MISSING.TXT\n";
    }
  }
  const std::vector<list::ShelfList> lists = list::findShelfLists(paths, 4);
  const list::RowPattern pattern("HIT");
  for (unsigned workers : {1u, 2u, 3u, 8u}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    std::string out;
    std::mutex calls;  // write and failed are never called at once
    list::ShelfSearchOutput output;
    output.format = [](const list::ShelfList& l, const list::LineHit& h, std::string& text) {
      text += l.shownPath() + ":" + std::to_string(h.line) + ":" + std::string(h.text) + "\n";
    };
    output.write = [&](std::string_view t) {
      const std::unique_lock lock(calls, std::try_to_lock);
      ASSERT_TRUE(lock.owns_lock());
      out += t;
    };
    output.failed = [&](const list::ShelfList& l, const list::ShelfProblem& p) {
      const std::unique_lock lock(calls, std::try_to_lock);
      ASSERT_TRUE(lock.owns_lock());
      EXPECT_EQ(p.error, dos::DosError::fileNotFound);
      out += "failed " + l.path + "\n";
    };
    const list::ShelfSearchCount count = list::searchShelf(lists, pattern, workers, output);
    EXPECT_EQ(count.failed, 1u);
    EXPECT_EQ(count.hits,
              static_cast<std::size_t>(std::count(expected.begin(), expected.end(), '\n') - 1));
    EXPECT_TRUE(out == expected) << "the output differs from the shelf's order";
  }
}

}  // namespace
