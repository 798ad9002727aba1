// Benchmark of End over a large list: builds a million-line list with mklist,
// then reports side by side the lister's End from the first page to the end view
// (in a forked child, with real rendering into a discarding sink, so its peak
// memory is its own), `grep -c ''` over the same file with its output to a pipe,
// their ratio and the lister's peak resident memory, against the goals.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

const char kUsage[] =
    "Usage: bench_end [--lines N] [--runs N] [--rows N] [--keep]\n"
    "Times End from the first page to the end view over a synthetic list of N lines\n"
    "(default 1000000) against grep -c '' on the same file, N runs each (default 5),\n"
    "on a screen of --rows rows (default 25). --keep leaves the list in its directory.\n";

constexpr double kRatioGoal = 3.0;
constexpr double kMemoryGoalMb = 24.0;

int run(int argc, char** argv) {
  const bench::Settings s = bench::parseSettings(argc, argv, kUsage);
  bench::TempDir dir(s.keep);
  const std::string exe = dir.path() + "/ALLFILES.EXE";
  const double mklistMs = bench::makeList(dir.path(), s.lines);
  const std::string expectedLast = bench::lastListRow(exe);

  // Intro, the overview (Esc), End; the call after End sees the end view.
  const std::vector<console::Key> script = {bench::keyOf('\r'), bench::keyOf(27), bench::endKey()};
  const int rows = s.rows;
  auto check = [&expectedLast, rows](const bench::BenchConsole& c) {
    const console::Screen& screen = c.calls().at(3).screen;
    const bool lastRowOk = screen.rowText(rows - 1) == expectedLast;
    return std::string(lastRowOk ? "end view: last line on the last list row"
                                 : "end view NOT reached: last list row differs") +
           "; status line '" + bench::trimRight(screen.rowText(rows)) + "'";
  };

  std::string grepOut;
  (void)bench::timeCommand("LC_ALL=C grep -c '' '" + exe + "'", grepOut);  // warms the cache

  std::vector<double> endMs;
  std::vector<double> grepMs;
  double peakMb = 0;
  bench::ChildRun last;
  for (int i = 0; i < s.runs; ++i) {
    last = bench::runListerInChild(dir.path(), exe, s.rows, script, 2, check);
    if (!last.ok) {
      std::fprintf(stderr, "bench_end: the lister run failed: %s\n", last.error.c_str());
      return 1;
    }
    endMs.push_back(last.ms);
    peakMb = std::max(peakMb, last.peakMb);
    grepMs.push_back(bench::timeCommand("LC_ALL=C grep -c '' '" + exe + "'", grepOut));
  }

  const double endMedian = bench::median(endMs);
  const double grepMedian = bench::median(grepMs);
  const double ratio = grepMedian > 0 ? endMedian / grepMedian : 0;
  std::printf("End over %lld lines (%.1f MB list executable), %d-row screen, %d runs\n", s.lines,
              bench::fileMb(exe), s.rows, s.runs);
  std::printf("  mklist --generate                       %9.1f ms\n", mklistMs);
  std::printf("  lister End, first page to end view      %9.1f ms median, %.1f best\n", endMedian,
              bench::best(endMs));
  std::printf("  grep -c '' to a pipe (LC_ALL=C)         %9.1f ms median, %.1f best (%s lines)\n",
              grepMedian, bench::best(grepMs), grepOut.c_str());
  std::printf("  ratio End / grep                        %9.2f x     goal at most %.0f x: %s\n",
              ratio, kRatioGoal, ratio <= kRatioGoal ? "met" : "MISSED");
  std::printf("  peak resident memory, lister child      %9.1f MB    goal under %.0f MB: %s\n",
              peakMb, kMemoryGoalMb, peakMb < kMemoryGoalMb ? "met" : "MISSED");
  std::printf("  peak resident memory, bench process     %9.1f MB\n", bench::selfPeakMb());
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
    std::fprintf(stderr, "bench_end: %s\n", e.what());
    return 2;
  }
}
