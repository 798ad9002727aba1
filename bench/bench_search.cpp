// Benchmark of a search that misses over a large list: builds a million-line list
// with mklist, then reports side by side the lister's search (S, a text that is
// nowhere in the list, Enter; timed from Enter to the not-found bar on the
// screen, in a forked child with real rendering into a discarding sink) and
// `grep -c -i` for the same text on the same file with its output to a pipe.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

const char kUsage[] =
    "Usage: bench_search [--lines N] [--runs N] [--rows N] [--keep]\n"
    "Times a search that misses over a synthetic list of N lines (default 1000000)\n"
    "against grep -c -i for the same text on the same file, N runs each (default 5),\n"
    "on a screen of --rows rows (default 25). --keep leaves the list in its directory.\n";

// The synthetic list never spells this text (mklist's words are chosen so).
constexpr const char* kMissingText = "XYZZY";
constexpr double kMemoryGoalMb = 24.0;

int run(int argc, char** argv) {
  const bench::Settings s = bench::parseSettings(argc, argv, kUsage);
  bench::TempDir dir(s.keep);
  const std::string exe = dir.path() + "/ALLFILES.EXE";
  const double mklistMs = bench::makeList(dir.path(), s.lines);

  // Intro, the overview (Esc), S, the text, Enter; the call after Enter sees
  // the not-found bar and takes the key that dismisses it.
  std::vector<console::Key> script = {bench::keyOf('\r'), bench::keyOf(27), bench::keyOf('s')};
  for (const char* p = kMissingText; *p != '\0'; ++p) script.push_back(bench::keyOf(*p));
  const std::size_t enterAt = script.size();
  script.push_back(bench::keyOf('\r'));
  script.push_back(bench::keyOf(' '));

  const int rows = s.rows;
  auto check = [enterAt, rows](const bench::BenchConsole& c) {
    const console::Screen& screen = c.calls().at(enterAt + 1).screen;
    const std::string bar = bench::trimRight(screen.rowText(rows - 1));
    const bool missed = bar.find("Searchstring not found!") != std::string::npos;
    return std::string(missed ? "search missed as expected" : "search did NOT miss") + "; bar '" +
           bar + "'; progress '" + bench::trimRight(screen.rowText(2)) + "'";
  };

  const std::string grep = std::string("LC_ALL=C grep -c -i '") + kMissingText + "' '" + exe + "'";
  std::string grepOut;
  (void)bench::timeCommand(grep, grepOut);  // warms the cache

  std::vector<double> searchMs;
  std::vector<double> grepMs;
  double peakMb = 0;
  bench::ChildRun last;
  for (int i = 0; i < s.runs; ++i) {
    last = bench::runListerInChild(dir.path(), exe, s.rows, script, enterAt, check);
    if (!last.ok) {
      std::fprintf(stderr, "bench_search: the lister run failed: %s\n", last.error.c_str());
      return 1;
    }
    searchMs.push_back(last.ms);
    peakMb = std::max(peakMb, last.peakMb);
    grepMs.push_back(bench::timeCommand(grep, grepOut));
  }

  const double searchMedian = bench::median(searchMs);
  const double grepMedian = bench::median(grepMs);
  const double ratio = grepMedian > 0 ? searchMedian / grepMedian : 0;
  std::printf(
      "Search for '%s' (a miss) over %lld lines (%.1f MB list executable), %d-row screen, %d "
      "runs\n",
      kMissingText, s.lines, bench::fileMb(exe), s.rows, s.runs);
  std::printf("  mklist --generate                       %9.1f ms\n", mklistMs);
  std::printf("  lister search, Enter to not-found bar   %9.1f ms median, %.1f best\n",
              searchMedian, bench::best(searchMs));
  std::printf("  grep -c -i to a pipe (LC_ALL=C)         %9.1f ms median, %.1f best (%s matches)\n",
              grepMedian, bench::best(grepMs), grepOut.c_str());
  std::printf(
      "  ratio search / grep                     %9.2f x     (for comparison: End's goal is 3 x)\n",
      ratio);
  std::printf("  peak resident memory, lister child      %9.1f MB    goal under %.0f MB: %s\n",
              peakMb, kMemoryGoalMb, peakMb < kMemoryGoalMb ? "met" : "MISSED");
  std::printf("  rendering: %lld presents, %lld bytes; %lld key polls\n", last.presents,
              last.bytesRendered, last.polls);
  std::printf("  %s\n", last.check.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_search: %s\n", e.what());
    return 2;
  }
}
