// The shelf's benchmark: `quobrix --find WORD DIR` over a shelf of 40 lists of
// 50,000 lines each (20 plain-text lists, 10 zipped, 10 list executables),
// side by side with `ugrep -z -a -i -F -n -r WORD DIR` in one run (alternating,
// medians), the hit lines each prints and the peak memory of the search; and
// how long the shelf of a directory of 1,000 lists takes to come up (their
// headers read). Prints figures and the goals; judges nothing by assertion.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "list/list_file.h"
#include "list/list_header.h"
#include "list/shelf_lists.h"
#include "list/work_pool.h"

namespace {

// Builds two temporary shelves of synthetic lists, measures programs over them and prints the
// figures, most beside a goal. For the first shelf, main passes two search commands in turn to
// measure, which forks, counts output lines and collects peak memory. For the second, larger shelf
// it calls the list library and the lister inside forked children, whose figures come back as text
// fields. Lists start as generated list executables, and textOf cuts the plain-text form out of
// them. Errors reach main as exceptions and end the program with exit code 1; a missed goal is
// printed and leaves the exit code at 0.
const char kUsage[] =
    "Usage: bench_shelf [--lines N] [--runs N] [--word WORD] [--keep] [--samples]\n"
    "Times quobrix --find WORD over a shelf of 40 lists of N lines (default 50000:\n"
    "20 plain text, 10 zipped, 10 list executables) against ugrep -z -a -i -F -n -r,\n"
    "N runs each (default 5, medians), with the hit lines each printed and the peak\n"
    "memory; then the shelf of 1,000 lists coming up. --word (default editor);\n"
    "--keep leaves the lists; --samples shows every run's figure on standard error.\n";

// The defaults here are also spelled out in kUsage, so a change to one needs the other.
struct Settings {
  long long lines = 50'000;
  int runs = 5;
  std::string word = "editor";
  bool keep = false;
  bool samples = false;
};

Settings parseSettings(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the current option and moves i past it, so the loop does not read
    // the value as an option. With "--runs 7", i ends on "7" and the next pass starts after it.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--lines") {
      // atoll gives 0 for text that is not a number, so such a value becomes 1 line.
      s.lines = std::max(1LL, std::atoll(value().c_str()));
    } else if (arg == "--runs") {
      // At least one run is guaranteed, which the maximum over the peaks in main relies on. A
      // value of 500 becomes 100.
      s.runs = std::clamp(std::atoi(value().c_str()), 1, 100);
    } else if (arg == "--word") {
      s.word = value();
    } else if (arg == "--keep") {
      s.keep = true;
    } else if (arg == "--samples") {
      s.samples = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      throw std::invalid_argument("unknown argument " + arg);
    }
  }
  return s;
}

void run(const std::string& command) {
  // Any non-zero status stops the benchmark, so a shelf is never measured half made. Commands
  // joined with && report the first step that fails.
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// A list executable of `lines` synthetic lines from seed `seed`.
void makeExe(const std::string& exe, long long lines, int seed) {
  run(std::string("'") + MKLIST_BINARY + "' --generate " + std::to_string(lines) + " --seed " +
      std::to_string(seed) + " --bbs 'Shelf BBS " + std::to_string(seed) + "' --no-inf --out '" +
      exe + "' >/dev/null");
}

// The text of the list executable `exe` alone, as a plain-text list.
void textOf(const std::string& exe, const std::string& txt) {
  list::ListFile file;
  list::ListHeader header;
  // Reading the header also moves the file position to where the list text begins; the copy below
  // depends on that.
  if (file.open(exe) != dos::DosError::ok || !list::readListHeader(file, exe, header).ok())
    throw std::runtime_error("cannot read " + exe);
  std::ifstream in(exe, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream out(txt, std::ios::binary);
  // Writes from the header's end to the end of the file: with 1,000,000 bytes and position 40,000,
  // the last 960,000 go out.
  out.write(bytes.data() + file.position(),
            static_cast<std::streamsize>(bytes.size()) - file.position());
}

// The shelf: 20 plain-text lists, 10 zipped ones and 10 list executables.
void makeShelf(const std::string& dir, long long lines) {
  std::filesystem::create_directories(dir + "/text");
  std::filesystem::create_directories(dir + "/zip");
  std::filesystem::create_directories(dir + "/exe");
  // The number serves as name and seed, so L01 to L40 come from different seeds. 1 to 20 become
  // text, 21 to 30 zipped, and 31 to 40 stay as executables.
  for (int i = 1; i <= 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "L%02d", i);
    const std::string exe = dir + "/exe/" + name + ".EXE";
    makeExe(exe, lines, i);
    if (i <= 20) {
      textOf(exe, dir + "/text/" + name + ".TXT");
      // The executable was just the source of the text; left in place, it would add an extra list
      // to the shelf.
      std::filesystem::remove(exe);
    } else if (i <= 30) {
      const std::string txt = dir + "/zip/" + name + ".TXT";
      textOf(exe, txt);
      std::filesystem::remove(exe);
      // -j stores the name without a directory, and rm runs after a successful zip, leaving the
      // archive alone in the directory.
      run("cd '" + dir + "/zip' && zip -q -j " + name + ".ZIP " + name + ".TXT && rm " + name +
          ".TXT");
    }
  }
}

// A shelf of `count` small lists: copies of one list executable, one
// plain-text list and one ZIP (six, three and one in ten).
void makeBigShelf(const std::string& dir, int count) {
  std::filesystem::create_directories(dir);
  const std::string exe = dir + "/seed.exe";
  makeExe(exe, 2000, 99);
  textOf(exe, dir + "/seed.txt");
  run("cd '" + dir + "' && cp seed.txt FILES.TXT && zip -q seed.zip FILES.TXT && rm FILES.TXT");
  for (int i = 0; i < count; ++i) {
    char name[32];
    // The last digit of i picks the kind: 0 to 5 EXE, 6 to 8 TXT, 9 ZIP. A count of 1000 gives
    // 600, 300 and 100.
    const char* ext = i % 10 < 6 ? "EXE" : i % 10 < 9 ? "TXT" : "ZIP";
    const char* from = i % 10 < 6 ? "seed.exe" : i % 10 < 9 ? "seed.txt" : "seed.zip";
    std::snprintf(name, sizeof name, "/B%04d.%s", i, ext);
    std::filesystem::copy_file(dir + "/" + from, dir + name);
  }
  // The seeds lie in the shelf's own directory, so they must go for it to hold exactly `count`
  // lists.
  for (const char* seed : {"seed.exe", "seed.txt", "seed.zip"})
    std::filesystem::remove(dir + "/" + seed);
}

// A program run with its output into a pipe read to the end: the wall-clock
// milliseconds, the lines it printed and its peak resident memory.
struct Measured {
  // Stays negative, or is set back to it, when the run failed; main tests for that before using
  // the other figures.
  double ms = -1;
  long long lines = 0;
  double peakMb = 0;
};

Measured measure(const std::vector<std::string>& argv) {
  Measured m;
  int fds[2];
  if (::pipe(fds) != 0) return m;
  std::vector<char*> args;
  // The pointers borrow the strings of argv, which outlive the call; execvp needs the null pointer
  // added below as the end mark.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::fflush(nullptr);
  // The clock starts before the fork and stops after the child is reaped, so process start and
  // exit count towards the time.
  const auto t0 = bench::Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::setenv("LC_ALL", "C", 1);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  char buf[65536];
  // Reading to the end keeps the child from blocking on a full pipe. Newlines are counted, so a
  // last line without one is not included.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    m.lines += std::count(buf, buf + n, '\n');
  ::close(fds[0]);
  int status = 0;
  rusage ru{};
  ::wait4(pid, &status, 0, &ru);
  m.ms = bench::msBetween(t0, bench::Clock::now());
  m.peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
  // Exit code 1 is accepted because grep-like tools use it for "no match". A signal or a higher
  // code, such as 127 from a failed exec, marks the run as failed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) m.ms = -1;
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Settings s = parseSettings(argc, argv);
    bench::TempDir temp(s.keep);
    const std::string shelf = temp.path() + "/shelf";
    std::printf("Making the shelf: 40 lists of %lld lines...\n", s.lines);
    makeShelf(shelf, s.lines);
    double mb = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(shelf))
      if (e.is_regular_file()) mb += bench::fileMb(e.path().string());
    const unsigned workers = list::processorCount();
    std::printf("  %.1f MB on disk (the zipped lists packed), %u processors\n\n", mb, workers);

    std::vector<double> ours, peers, peaks;
    long long ourLines = 0, peerLines = 0;
    // The word is passed as one argument without a shell, so spaces or quotes in it need no
    // escaping.
    const std::vector<std::string> ourArgs = {QUOBRIX_BINARY, "--find", s.word, shelf};
    const std::vector<std::string> peerArgs = {"ugrep", "-z", "-a",   "-i", "-F",
                                               "-n",    "-r", s.word, shelf};
    // One unmeasured round each first, so that both find the files in the page cache.
    (void)measure(ourArgs);
    (void)measure(peerArgs);
    for (int r = 0; r < s.runs; ++r) {
      const Measured a = measure(ourArgs);
      const Measured b = measure(peerArgs);
      if (a.ms < 0) throw std::runtime_error("quobrix --find failed");
      if (b.ms < 0) throw std::runtime_error("ugrep failed (is it installed?)");
      ours.push_back(a.ms);
      peers.push_back(b.ms);
      peaks.push_back(a.peakMb);
      // The line counts of the last run are the ones compared below; times go by the median of the
      // runs.
      ourLines = a.lines;
      peerLines = b.lines;
      if (s.samples)
        std::fprintf(stderr, "run %d: quobrix %.1f ms, ugrep %.1f ms\n", r + 1, a.ms, b.ms);
    }
    const double ourMs = bench::median(ours);
    const double peerMs = bench::median(peers);
    // The worst run is held against the goal, not the median.
    const double peak = *std::max_element(peaks.begin(), peaks.end());
    // The allowance grows with the processor count: 8 workers give 16 + 32 = 48 MB.
    const double memoryGoal = 16.0 + 4.0 * workers;
    std::printf("%-44s %10s %10s %7s  %s\n", "measure", "quobrix", "ugrep", "ratio", "goal");
    std::printf("%-44s %8.1f ms %8.1f ms %7.2f  at most 0.50 %s\n",
                ("--find " + s.word + " over the shelf (median)").c_str(), ourMs, peerMs,
                ourMs / peerMs, ourMs <= peerMs / 2 ? "met" : "MISSED");
    std::printf("%-44s %10lld %10lld %7s  the same %s\n", "hit lines printed", ourLines, peerLines,
                "", ourLines == peerLines ? "met" : "MISSED");
    std::printf("%-44s %7.1f MB %10s %7s  at most %.0f MB (16 + 4 x %u workers) %s\n",
                "peak resident memory of the search", peak, "", "", memoryGoal, workers,
                peak <= memoryGoal ? "met" : "MISSED");

    const std::string big = temp.path() + "/thousand";
    makeBigShelf(big, 1000);
    std::vector<double> found, comeUp;
    std::size_t lists = 0;
    for (int r = 0; r < s.runs; ++r) {
      // A new child for each run starts from the same parent state, so nothing a previous run left
      // in memory shortens the next.
      const bench::ChildRun child = bench::runInChild(temp.path(), [&] {
        const auto t0 = bench::Clock::now();
        // This assignment changes the child's copy alone, which is why the count is also returned
        // as a field and set again in the parent.
        lists = list::findShelfLists({big}, workers).size();
        const auto t1 = bench::Clock::now();
        // The shelf's screen up to its first key wait, its rows drawn (then Esc, Y).
        bench::BenchConsole console(25, {bench::keyOf(27), bench::keyOf('y')});
        std::string report;
        lister::CommandLine line;
        line.listPath = big;
        line.paths = {big};
        // Taken after the console is built, so its construction is not timed. The end point is the
        // first entry of calls(), noted by readKey just after it presents the screen; the keys
        // that leave the lister come later and are not counted.
        const auto t2 = bench::Clock::now();
        const int code = lister::RunProgram(console, line, report);
        if (code != 0 || console.calls().empty())
          throw std::runtime_error("the shelf ended with " + std::to_string(code) + ": " + report);
        return std::map<std::string, std::string>{
            {"found", bench::format("%.3f", bench::msBetween(t0, t1))},
            {"up", bench::format("%.3f", bench::msBetween(t2, console.calls().front().at))},
            {"lists", std::to_string(lists)}};
      });
      // An exception thrown in the child arrives here as text in error and is raised again in the
      // parent.
      if (!child.ok) throw std::runtime_error(child.error);
      found.push_back(child.number("found"));
      comeUp.push_back(child.number("up"));
      lists = static_cast<std::size_t>(child.number("lists"));
    }
    const double foundMs = bench::median(found);
    const double upMs = bench::median(comeUp);
    std::printf("%-44s %8.1f ms\n",
                ("the " + std::to_string(lists) + " lists found (headers)").c_str(), foundMs);
    std::printf("%-44s %8.1f ms %10s %7s  at most 300 ms %s\n",
                ("the shelf of " + std::to_string(lists) + " lists up on the screen").c_str(), upMs,
                "", "", upMs <= 300 ? "met" : "MISSED");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_shelf: %s\n", e.what());
    return 1;
  }
}
