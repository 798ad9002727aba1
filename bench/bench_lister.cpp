// The lister's benchmark: End, a search that misses, a search that hits the last
// line, the text export, and a key that stops End or the search, over synthetic
// lists made with mklist, each next to a peer program on the same file (grep,
// wc, cat) run in turn with it; then the same long runs over lists of growing
// size. Prints one table of each measure, the peer's figure, the ratio and the
// goal, and a table of the growth with the peak memory of each run.

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "bench/bench_pty.h"
#include "bench/bench_support.h"

namespace {

const char kUsage[] =
    "Usage: bench_lister [--lines N] [--growth N,N,...] [--runs N] [--rows N] [--keep]\n"
    "                    [--samples]\n"
    "       bench_lister [--lines N] --make DIR\n"
    "       bench_lister [--rows N] --once end|miss|export|down DIR\n"
    "Times End, a search that misses, a search that hits the last line, the export\n"
    "and a key stopping End or the search over a synthetic list of N lines (default\n"
    "1000000), each next to a peer program on the same file, N runs each (default 5,\n"
    "medians shown); then End, the miss and the export over lists of the --growth\n"
    "sizes (default 100000,1000000,10000000; 0 for none). --rows sets the screen\n"
    "(default 25); --keep leaves the lists in their directory; --samples shows every\n"
    "run's figure on standard error.\n"
    "For counting instructions: --make DIR makes the list of --lines lines in DIR;\n"
    "--once end|miss|export|down DIR runs that once (down: 1000 lines down), in this\n"
    "process, and prints nothing but the rows End passed.\n";

// The synthetic list never spells this text (mklist's words are chosen so).
constexpr const char* kText = "XYZZY";

struct Settings {
  long long lines = 1'000'000;
  std::vector<long long> growth = {100'000, 1'000'000, 10'000'000};
  int runs = 5;
  int rows = 25;
  bool keep = false;
  bool samples = false;  // every run's figure on standard error
  std::string make;      // --make DIR: only make the list there
  std::string once;      // --once WHAT DIR: one run, in this process
  std::string onceDir;
};

Settings parseSettings(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    auto number = [&](const std::string& text, long long lo, long long hi) {
      const long long v = std::atoll(text.c_str());
      if (v < lo || v > hi) throw std::invalid_argument(arg + " out of range: " + text);
      return v;
    };
    if (arg == "--lines") {
      s.lines = number(value(), 1, 20'000'000);
    } else if (arg == "--growth") {
      s.growth.clear();
      const std::string list = value();
      for (std::size_t from = 0; from <= list.size();) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const long long n = number(list.substr(from, comma - from), 0, 20'000'000);
        if (n > 0) s.growth.push_back(n);
        from = comma + 1;
      }
    } else if (arg == "--runs") {
      s.runs = static_cast<int>(number(value(), 1, 100));
    } else if (arg == "--rows") {
      s.rows = static_cast<int>(number(value(), 24, 51));
    } else if (arg == "--keep") {
      s.keep = true;
    } else if (arg == "--samples") {
      s.samples = true;
    } else if (arg == "--make") {
      s.make = value();
    } else if (arg == "--once") {
      s.once = value();
      s.onceDir = value();
      if (s.once != "end" && s.once != "miss" && s.once != "export" && s.once != "down") {
        throw std::invalid_argument("--once takes end, miss, export or down");
      }
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      throw std::invalid_argument("unknown argument " + arg);
    }
  }
  return s;
}

// Intro, the overview (Esc), End; the wait after End sees the end view.
bench::ListerRun endRun() {
  bench::ListerRun run;
  run.script = {bench::keyOf('\r'), bench::keyOf(27), bench::endKey()};
  run.from = 2;
  run.to = 3;
  return run;
}

// Intro, the overview (Esc), S, the text, Enter; the wait after Enter sees the
// result (the not-found bar, or the page of the hit).
bench::ListerRun searchRun() {
  bench::ListerRun run;
  run.script = {bench::keyOf('\r'), bench::keyOf(27), bench::keyOf('s')};
  for (const char* p = kText; *p != '\0'; ++p) run.script.push_back(bench::keyOf(*p));
  run.script.push_back(bench::keyOf('\r'));
  run.from = 2;
  run.to = run.script.size();
  run.script.push_back(bench::keyOf(' '));
  return run;
}

void fail(const std::string& what, const bench::ChildRun& run) {
  throw std::runtime_error(what + ": " + run.error);
}

// Writes a file's data to the disk, so that its write-back does not run into
// the measurements.
void settle(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd >= 0) {
    (void)::fdatasync(fd);
    ::close(fd);
  }
}

void removeFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// The figures of the long runs over one list.
struct SizeFigures {
  long long lines = 0;
  long long rows = 0;  // lines as the lister counts them (long ones are several rows)
  double mb = 0;
  double endMs = 0, endPeak = 0;
  double missMs = 0, missPeak = 0;
  double exportMs = 0, exportPeak = 0;
  double grepMs = 0, wcMs = 0, grepiMs = 0, catMs = 0;
};

// The list of `lines` lines in `dir`, measured `runs` times each, lister and
// peer in turn: first the runs that read, then the exports.
SizeFigures measureSize(const std::string& dir, long long lines, const Settings& s) {
  std::filesystem::create_directories(dir);
  const std::string exe = dir + "/ALLFILES.EXE";
  const std::string txt = dir + "/ALLFILES.TXT";
  const std::string catOut = dir + "/CAT.TXT";
  bench::makeList(exe, lines);
  settle(exe);

  SizeFigures f;
  f.lines = lines;
  f.mb = bench::fileMb(exe);
  std::vector<double> end, miss, exp, grep, wc, grepi, cat;
  std::string out;
  (void)bench::timePeer({"cat", exe}, "/dev/null", out);  // the list in the page cache
  const int rows = s.rows;
  for (int r = 0; r < s.runs; ++r) {
    const bench::ChildRun e =
        bench::runLister(dir, exe, rows, endRun(), [rows](const bench::BenchConsole& c, auto& fl) {
          fl["status"] = std::to_string(bench::lastNumber(c.calls().at(3).screen.rowText(rows)));
        });
    if (!e.ok) fail("End", e);
    end.push_back(e.number("ms"));
    if (s.samples) std::fprintf(stderr, "  End %.2f ms\n", e.number("ms"));
    f.endPeak = std::max(f.endPeak, e.peakMb);
    f.rows = static_cast<long long>(e.number("status")) + 1;  // the end view shows the last - 1
    grep.push_back(bench::timePeer({"grep", "-c", "", exe}, "", out));
    wc.push_back(bench::timePeer({"wc", "-l", exe}, "", out));

    const bench::ListerRun search = searchRun();
    const bench::ChildRun m = bench::runLister(
        dir, exe, rows, search, [&search, rows](const bench::BenchConsole& c, auto& fl) {
          const std::string bar = c.calls().at(search.to).screen.rowText(rows - 1);
          fl["missed"] = bar.find("Searchstring not found!") != std::string::npos ? "1" : "0";
        });
    if (!m.ok) fail("the search", m);
    if (m.text("missed") != "1") throw std::runtime_error("the search did not miss");
    miss.push_back(m.number("ms"));
    if (s.samples) std::fprintf(stderr, "  miss %.2f ms\n", m.number("ms"));
    f.missPeak = std::max(f.missPeak, m.peakMb);
    grepi.push_back(bench::timePeer({"grep", "-c", "-i", kText, exe}, "", out));
  }
  // The exports after the reading runs: the files they write are removed at
  // once, but the system's handling of them would fall into those runs.
  for (int r = 0; r < s.runs; ++r) {
    removeFile(txt);
    const bench::ChildRun x = bench::runExport(dir, exe);
    if (!x.ok) fail("the export", x);
    exp.push_back(x.number("ms"));
    if (s.samples) std::fprintf(stderr, "  export %.2f ms\n", x.number("ms"));
    f.exportPeak = std::max(f.exportPeak, x.peakMb);
    removeFile(txt);
    removeFile(catOut);
    cat.push_back(bench::timePeer({"cat", exe}, catOut, out));
    removeFile(catOut);
  }
  f.endMs = bench::median(end);
  f.missMs = bench::median(miss);
  f.exportMs = bench::median(exp);
  f.grepMs = bench::median(grep);
  f.wcMs = bench::median(wc);
  f.grepiMs = bench::median(grepi);
  f.catMs = bench::median(cat);
  return f;
}

// The figures that only the main list is measured for.
struct MainFigures {
  double hitMs = 0;
  double missMs = 0;  // the same search over the same list without the text
  double hitPeak = 0;
  double endStopMs = 0;
  double searchStopMs = 0;
  long long endStoppedAt = 0;         // the status number where End stopped (median run)
  long long searchStoppedAt = 0;      // the search's progress number where it stopped
  int endStops = 0, searchStops = 0;  // runs in which the key stopped the run early
};

MainFigures measureMain(const std::string& dir, const SizeFigures& f, const Settings& s) {
  const std::string exe = dir + "/ALLFILES.EXE";
  // The same list with one more line, which holds the text, and, made the
  // same way, with one more line that does not: the hit and its miss read the
  // same bytes from files the system holds alike.
  auto copyWithLastLine = [&](const std::string& name, const std::string& end) {
    const std::string path = dir + "/" + name + ".EXE";
    // Copied by plain writes of 1 MiB, as mklist writes: a copy the system
    // makes by itself (copy_file_range) was found slower to read back.
    {
      std::ifstream in(exe, std::ios::binary);
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      std::vector<char> chunk(std::size_t{1} << 20);
      while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        out.write(chunk.data(), in.gcount());
      }
    }
    std::filesystem::copy_file(dir + "/ALLFILES.INF", dir + "/" + name + ".INF",
                               std::filesystem::copy_options::overwrite_existing);
    {
      std::ofstream out(path, std::ios::binary | std::ios::app);
      out << "LASTFILE.ZIP    1234  12-24-96  the last line of the list, " << end << "\r\n";
    }
    settle(path);
    return path;
  };
  const std::string hit = copyWithLastLine("HITLIST", kText);
  const std::string missed = copyWithLastLine("MISSLIST", "ZZYZX");

  MainFigures m;
  const int rows = s.rows;
  std::vector<double> hits, misses, endStops, searchStops;
  std::vector<double> endAt, searchAt;
  for (int r = 0; r < s.runs; ++r) {
    const bench::ListerRun search = searchRun();
    const bench::ChildRun x = bench::runLister(dir, missed, rows, search, [](auto&, auto&) {});
    if (!x.ok) fail("the search that misses the last line", x);
    misses.push_back(x.number("ms"));
    const bench::ChildRun h =
        bench::runLister(dir, hit, rows, search, [&search](const bench::BenchConsole& c, auto& fl) {
          const std::string first = c.calls().at(search.to).screen.rowText(2);
          fl["hit"] = first.find("LASTFILE.ZIP") == 0 ? "1" : "0";
        });
    if (!h.ok) fail("the search that hits", h);
    if (h.text("hit") != "1") throw std::runtime_error("the search did not hit the last line");
    hits.push_back(h.number("ms"));
    m.hitPeak = std::max(m.hitPeak, h.peakMb);

    // A key typed while End runs, at 40% of End's time.
    bench::ListerRun end = endRun();
    end.script.push_back(bench::keyOf('q'));
    end.armDelayMs = 0.4 * f.endMs;
    const bench::ChildRun e =
        bench::runLister(dir, exe, rows, end, [rows](const bench::BenchConsole& c, auto& fl) {
          fl["status"] = std::to_string(bench::lastNumber(c.calls().at(3).screen.rowText(rows)));
        });
    if (!e.ok) fail("End stopped by a key", e);
    const auto stoppedAt = static_cast<long long>(e.number("status"));
    if (e.fields.count("keyMs") != 0 && stoppedAt + 1 < f.rows) {
      ++m.endStops;
      endStops.push_back(e.number("keyMs"));
      endAt.push_back(static_cast<double>(stoppedAt));
    }

    // A key typed while the search runs, at 40% of the miss's time.
    bench::ListerRun stopped = searchRun();
    stopped.from = stopped.to - 1;  // from Enter
    stopped.armDelayMs = 0.4 * f.missMs;
    const bench::ChildRun k = bench::runLister(
        dir, exe, rows, stopped, [&stopped, rows](const bench::BenchConsole& c, auto& fl) {
          const console::Screen& screen = c.calls().at(stopped.to).screen;
          fl["missed"] =
              screen.rowText(rows - 1).find("not found") != std::string::npos ? "1" : "0";
          fl["progress"] = std::to_string(bench::lastNumber(screen.rowText(2)));
        });
    if (!k.ok) fail("the search stopped by a key", k);
    const auto progress = static_cast<long long>(k.number("progress"));
    if (k.fields.count("keyMs") != 0 && k.text("missed") == "1" && progress < f.rows) {
      ++m.searchStops;
      searchStops.push_back(k.number("keyMs"));
      searchAt.push_back(static_cast<double>(progress));
    }
  }
  m.hitMs = bench::median(hits);
  m.missMs = bench::median(misses);
  m.endStopMs = bench::median(endStops);
  m.searchStopMs = bench::median(searchStops);
  m.endStoppedAt = static_cast<long long>(bench::median(endAt));
  m.searchStoppedAt = static_cast<long long>(bench::median(searchAt));
  removeFile(hit);
  removeFile(missed);
  return m;
}

// The figures measured in a pseudo-terminal through the terminal emulator.
struct TerminalFigures {
  double exeStartMs = 0;   // quobrix LIST.EXE to its introduction
  double textStartMs = 0;  // quobrix LIST.TXT to its first page
  double lessMs = 0;       // less LIST.TXT to its first page
  double downMs = 0;       // one line down, the key typed to the page moved
  int downs = 0;
};

bool statusShows(const bench::PtyRun::Screen& screen, long long number) {
  const std::string status = screen.rowText(screen.rows());
  return status.find("Line :") != std::string::npos && bench::lastNumber(status) == number;
}

// The starts alternate (the viewer on the list executable, the viewer on the
// list's text, less on the same text), each timed from the program's start to
// the piece of output that completes its first screen; then lines down in
// the viewer, each from the key typed to the screen showing the moved page.
TerminalFigures measureTerminal(const std::string& dir, const Settings& s) {
  const std::string exe = dir + "/ALLFILES.EXE";
  const std::string listText = dir + "/LIST.TXT";
  removeFile(dir + "/ALLFILES.TXT");
  const bench::ChildRun made = bench::runExport(dir, exe);
  if (!made.ok) fail("the export for less", made);
  std::filesystem::rename(dir + "/ALLFILES.TXT", listText);
  std::string firstLine;
  {
    std::ifstream in(listText, std::ios::binary);
    std::getline(in, firstLine);
    if (!firstLine.empty() && firstLine.back() == '\r') firstLine.pop_back();
    firstLine = bench::trimRight(firstLine.substr(0, 40));
  }
  const int rows = s.rows;
  // The first page's status number: N - 2 with N = R + 2 and R = rows - 2.
  const long long firstStatus = rows - 2;
  using Screen = bench::PtyRun::Screen;
  const auto ms = [](bench::PtyRun::Clock::time_point a, bench::PtyRun::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  std::vector<double> exeStarts, textStarts, lessStarts, downs;
  const int starts = 2 * s.runs + 1;
  for (int r = 0; r < starts; ++r) {
    {
      bench::PtyRun run({QUOBRIX_BINARY, exe}, dir, rows);
      const auto at = run.waitFor(
          [](const Screen& sc) { return sc.screenContains("<Press a key to continue>"); },
          "the introduction");
      exeStarts.push_back(ms(run.started(), at));
    }
    {
      bench::PtyRun run({QUOBRIX_BINARY, listText}, dir, rows);
      const auto at = run.waitFor(
          [&](const Screen& sc) {
            return statusShows(sc, firstStatus) && sc.rowText(2).starts_with(firstLine);
          },
          "the first page of the text list");
      textStarts.push_back(ms(run.started(), at));
    }
    {
      // The list's code page as less knows it, so that it shows the text at
      // once instead of asking whether to show a binary file.
      bench::PtyRun run({"/usr/bin/less", listText}, dir, rows, {"LESSCHARSET=dos"});
      const auto at = run.waitFor(
          [&](const Screen& sc) {
            return sc.rowText(rows).find("LIST.TXT") != std::string::npos &&
                   sc.rowText(1).starts_with(firstLine);
          },
          "less's first page");
      lessStarts.push_back(ms(run.started(), at));
    }
  }
  constexpr int kDownsPerRun = 20;
  for (int r = 0; r < s.runs; ++r) {
    bench::PtyRun run({QUOBRIX_BINARY, exe}, dir, rows);
    (void)run.waitFor(
        [](const Screen& sc) { return sc.screenContains("<Press a key to continue>"); },
        "the introduction");
    run.send("\r");
    (void)run.waitFor([](const Screen& sc) { return !sc.screenContains("<Press a key"); },
                      "the area overview");
    run.send("\x1b");  // a lone Esc closes the overview without a jump
    (void)run.waitFor([&](const Screen& sc) { return statusShows(sc, firstStatus); },
                      "the first page");
    for (int k = 1; k <= kDownsPerRun; ++k) {
      const auto typed = run.send("\x1b[B");
      const auto shown =
          run.waitFor([&](const Screen& sc) { return statusShows(sc, firstStatus + k); },
                      "the page one line down");
      downs.push_back(ms(typed, shown));
    }
  }
  removeFile(listText);
  TerminalFigures t;
  t.exeStartMs = bench::median(exeStarts);
  t.textStartMs = bench::median(textStarts);
  t.lessMs = bench::median(lessStarts);
  t.downMs = bench::median(downs);
  t.downs = static_cast<int>(downs.size());
  return t;
}

std::string grouped(long long n) {
  std::string digits = std::to_string(n);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(static_cast<std::size_t>(i), ",");
  }
  return digits;
}

// One measure and its peer; a goal of 0 is none (the figure is for reading).
void row(const char* measure, double lister, const char* unit, const char* peer, double peerValue,
         double goal, const char* goalText) {
  const double ratio = peerValue > 0 ? lister / peerValue : 0;
  const char* verdict = goal <= 0 ? "" : ratio <= goal ? "met" : "MISSED";
  std::printf("  %-42s %8.1f %-3s %-30s %8.1f %-3s %6.2f   %-9s %s\n", measure, lister, unit, peer,
              peerValue, unit, ratio, goalText, verdict);
}

// The lines down of --once down.
constexpr std::size_t kOnceDowns = 1000;

// One run in this process, for an instruction counter to look at.
int runOnce(const Settings& s) {
  const std::string exe = s.onceDir + "/ALLFILES.EXE";
  if (::chdir(s.onceDir.c_str()) != 0) throw std::runtime_error("cannot enter " + s.onceDir);
  std::string report;
  if (s.once == "export") {
    bench::BenchConsole console(s.rows, {});
    return lister::RunProgram(console, {.listPath = exe, .exportText = true}, report);
  }
  bench::ListerRun run = s.once == "end" ? endRun() : searchRun();
  if (s.once == "down") {
    // Intro, the overview (Esc), then lines down, each drawn and rendered.
    run.script = {bench::keyOf('\r'), bench::keyOf(27)};
    run.script.insert(run.script.end(), kOnceDowns, console::Key{console::scan::down, 0});
  }
  bench::BenchConsole console(s.rows, run.script);
  const int code = lister::RunProgram(console, {.listPath = exe}, report);
  if (s.once == "end" && console.calls().size() > run.to) {
    std::printf("rows=%lld\n",
                bench::lastNumber(console.calls()[run.to].screen.rowText(s.rows)) + 1);
  }
  return code;
}

int run(int argc, char** argv) {
  const Settings s = parseSettings(argc, argv);
  if (!s.make.empty()) {
    std::filesystem::create_directories(s.make);
    bench::makeList(s.make + "/ALLFILES.EXE", s.lines);
    return 0;
  }
  if (!s.once.empty()) return runOnce(s);
  bench::TempDir dir(s.keep);

  std::vector<long long> sizes = s.growth;
  if (std::find(sizes.begin(), sizes.end(), s.lines) == sizes.end()) sizes.push_back(s.lines);
  std::sort(sizes.begin(), sizes.end());

  std::vector<SizeFigures> figures;
  SizeFigures mainSize;
  MainFigures mainOnly;
  TerminalFigures terminal;
  for (const long long lines : sizes) {
    const std::string sub = dir.path() + "/" + std::to_string(lines);
    std::fprintf(stderr, "bench_lister: %s lines...\n", grouped(lines).c_str());
    const SizeFigures f = measureSize(sub, lines, s);
    if (lines == s.lines) {
      mainSize = f;
      mainOnly = measureMain(sub, f, s);
      terminal = measureTerminal(sub, s);
    }
    figures.push_back(f);
    if (!s.keep) {
      std::error_code ec;
      std::filesystem::remove_all(sub, ec);
    }
  }

  const SizeFigures& f = mainSize;
  const double memoryGoalMb = 8.0 + 8.0 * static_cast<double>(f.rows) / (1024.0 * 1024.0);
  std::printf(
      "Quobrix lister benchmark: a synthetic list of %s lines (%s rows, %.1f MB), %d-row "
      "screen.\n"
      "Medians of %d runs each; lister and peer runs alternate. The lister runs in a forked\n"
      "child with real rendering into a discarding sink, timed from the key's hand-out to\n"
      "the next wait for a key; a peer is timed from its start to its end, output to a pipe\n"
      "(or, for cat, a new file), with LC_ALL=C. The starts and the line down run in a\n"
      "pseudo-terminal, the screen read through a terminal emulator (libvterm).\n\n",
      grouped(f.lines).c_str(), grouped(f.rows).c_str(), f.mb, s.rows, s.runs);
  std::printf("  %-42s %12s %-30s %12s %6s   %-9s\n", "measure", "lister", "peer", "peer", "ratio",
              "goal");
  row("End, first page to the end view", f.endMs, "ms", "grep -c '' (to a pipe)", f.grepMs, 0.6,
      "<= 0.6");
  row("End", f.endMs, "ms", "wc -l", f.wcMs, 1.0, "<= 1.0");
  row("search that misses, S to the not-found bar", f.missMs, "ms",
      (std::string("grep -c -i ") + kText + " (to a pipe)").c_str(), f.grepiMs, 0.6, "<= 0.6");
  row("search that hits the last line", mainOnly.hitMs, "ms", "a miss on the same bytes",
      mainOnly.missMs, 1.1, "<= 1.1");
  row("the export (/x)", f.exportMs, "ms", "cat into a new file", f.catMs, 1.1, "<= 1.1");
  row("start to the first screen (intro), pty", terminal.exeStartMs, "ms",
      "less on its text, first page", terminal.lessMs, 1.0, "<= 1.0");
  // A plain-text list may be an archive, which only libarchive can tell: this
  // start loads it, and has no goal.
  row("start, its text as the list, first page", terminal.textStartMs, "ms",
      "less on the same file", terminal.lessMs, 0, "none");
  std::printf("  %-42s %8.2f ms  the key typed to the page shown, median of %d %*s<= 1 ms    %s\n",
              "one line down, pty", terminal.downMs, terminal.downs, 3, "",
              terminal.downMs <= 1.0 ? "met" : "MISSED");
  auto keyRow = [&](const char* what, double ms, int stops, long long at) {
    std::printf("  %-42s %8.1f ms  stopped %d of %d runs, at row %s (median)%*s<= 50 ms  %s\n",
                what, ms, stops, s.runs, grouped(at).c_str(), 1, "",
                stops > 0 && ms <= 50 ? "met" : "MISSED");
  };
  keyRow("a key stopping End, key to the screen", mainOnly.endStopMs, mainOnly.endStops,
         mainOnly.endStoppedAt);
  keyRow("a key stopping the search, key to screen", mainOnly.searchStopMs, mainOnly.searchStops,
         mainOnly.searchStoppedAt);
  const double peak = std::max({f.endPeak, f.missPeak, f.exportPeak, mainOnly.hitPeak});
  std::printf(
      "  %-42s %8.1f MB  End %.1f, miss %.1f, hit %.1f, export %.1f%*s<= %.1f MB (8 MB + 8 B x "
      "%s rows)  %s\n",
      "peak resident memory", peak, f.endPeak, f.missPeak, mainOnly.hitPeak, f.exportPeak, 1, "",
      memoryGoalMb, grouped(f.rows).c_str(), peak <= memoryGoalMb ? "met" : "MISSED");
  std::printf("  (the bench process itself: %.1f MB; a forked child starts with its pages)\n",
              bench::selfPeakMb());

  if (!figures.empty()) {
    std::printf(
        "\nGrowth: medians of %d runs; ns per row of the list; peak resident memory of the "
        "run.\n",
        s.runs);
    std::printf("  %12s %12s %8s | %9s %7s %7s | %9s %7s %7s | %9s %7s %7s | %9s %9s %9s %9s\n",
                "lines", "rows", "MB", "End ms", "ns/row", "peak MB", "miss ms", "ns/row",
                "peak MB", "export ms", "ns/row", "peak MB", "grep ms", "wc ms", "grep -i",
                "cat ms");
    for (const SizeFigures& g : figures) {
      const double perRow = 1e6 / static_cast<double>(std::max<long long>(g.rows, 1));
      std::printf(
          "  %12s %12s %8.1f | %9.1f %7.1f %7.1f | %9.1f %7.1f %7.1f | %9.1f %7.1f %7.1f | %9.1f "
          "%9.1f %9.1f %9.1f\n",
          grouped(g.lines).c_str(), grouped(g.rows).c_str(), g.mb, g.endMs, g.endMs * perRow,
          g.endPeak, g.missMs, g.missMs * perRow, g.missPeak, g.exportMs, g.exportMs * perRow,
          g.exportPeak, g.grepMs, g.wcMs, g.grepiMs, g.catMs);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_lister: %s\n", e.what());
    return 2;
  }
}
