// What the benchmarks share: a console that really renders (into a discarding
// sink) and plays a script of keys, the timing of one lister run in a forked
// child with its peak memory, the timing of a shell command read through a pipe,
// and the making of the synthetic list with mklist. The benchmarks print figures;
// they judge nothing by assertion.
#pragma once

#include <poll.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/renderer.h"
#include "lister/program.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The clock `clock` in whole milliseconds, as the terminal console reads it.
inline std::uint64_t clockMs(clockid_t clock) {
  timespec ts{};
  ::clock_gettime(clock, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
         static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

// A key as the keyboard gives it: letters, Enter and Esc with their US-layout
// scan codes, so the lister sees exactly what a terminal would hand it.
inline console::Key keyOf(char c) {
  static const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const std::uint8_t firstScan[] = {16, 30, 44};
  if (c == '\r') return {console::scan::enter, 13};
  if (c == 27) return {console::scan::esc, 27};
  if (c == ' ') return {console::scan::space, ' '};
  const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  for (int r = 0; r < 3; ++r) {
    if (const char* at = std::strchr(rows[r], upper); at != nullptr && upper != '\0') {
      return {static_cast<std::uint8_t>(firstScan[r] + (at - rows[r])),
              static_cast<std::uint8_t>(c)};
    }
  }
  return {0, static_cast<std::uint8_t>(c)};
}

inline console::Key endKey() { return {console::scan::end, 0}; }

// A console like the terminal one in everything that costs time during a long
// run: present() renders the whole difference (into a sink that only counts the
// bytes), nowMs() reads the monotonic clock, and keyPressed() does what the
// terminal console's does (the coarse clock on every call, a poll() of an idle
// input every 4 ms) and says no. readKey() presents, notes the time and the screen, and plays the
// next key of the script; past the script it answers Esc and Y so the run ends.
class BenchConsole : public console::Console {
 public:
  struct Call {
    Clock::time_point at;
    console::Screen screen;
  };

  BenchConsole(int rows, std::vector<console::Key> script)
      : Console(80, rows), renderer_(true), script_(std::move(script)) {}

  console::Key readKey() override {
    present();
    calls_.push_back({Clock::now(), screen()});
    if (next_ < script_.size()) return script_[next_++];
    if (++extra_ > 20) throw std::runtime_error("the lister did not end after the key script");
    return extra_ % 2 == 1 ? keyOf(27) : keyOf('y');
  }
  bool keyPressed() override {
    ++polls_;
    const std::uint64_t coarse = clockMs(CLOCK_MONOTONIC_COARSE);
    if (coarse - lastPollMs_ >= 4) {
      lastPollMs_ = coarse;
      pollfd pfd{idleInput_, POLLIN, 0};
      (void)::poll(&pfd, 1, 0);
    }
    return false;
  }
  void delay(int) override { present(); }
  std::uint64_t nowMs() override { return clockMs(CLOCK_MONOTONIC); }
  void bell() override { ++bells_; }
  void present() override {
    sunk_ += renderer_.render(screen(), cursor()).size();
    ++presents_;
    notePresented(nowMs());
  }
  void setMouseReporting(bool) override {}

  [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
  [[nodiscard]] long long polls() const { return polls_; }
  [[nodiscard]] long long presents() const { return presents_; }
  [[nodiscard]] long long bytesRendered() const { return sunk_; }
  [[nodiscard]] int bells() const { return bells_; }

 private:
  console::Renderer renderer_;
  std::vector<console::Key> script_;
  std::size_t next_ = 0;
  int extra_ = 0;
  std::vector<Call> calls_;
  long long polls_ = 0;
  std::uint64_t lastPollMs_ = 0;
  int idleInput_ = STDIN_FILENO;  // looked at like the terminal, never read
  long long presents_ = 0;
  long long sunk_ = 0;
  int bells_ = 0;
};

// The outcome of one lister run in a child process.
struct ChildRun {
  bool ok = false;
  std::string error;
  double ms = 0;      // from the measured key to the next wait for a key
  double peakMb = 0;  // the child's peak resident memory
  std::string check;  // what the run's own check says about the screen
  long long polls = 0;
  long long presents = 0;
  long long bytesRendered = 0;
};

// Runs the program on `exe` in a forked child, in `dir`, with a `rows`-row bench
// console playing `script`. The time measured runs from the readKey() call that
// hands out key `measured` (counted from 0, after that call's present) to the
// next readKey() call (after its present: the result is on the screen).
// `check` looks at the console after the run and says what it found.
inline ChildRun runListerInChild(const std::string& dir, const std::string& exe, int rows,
                                 const std::vector<console::Key>& script, std::size_t measured,
                                 const std::function<std::string(const BenchConsole&)>& check) {
  ChildRun result;
  int fds[2];
  if (::pipe(fds) != 0) {
    result.error = "pipe failed";
    return result;
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    result.error = "fork failed";
    return result;
  }
  if (pid == 0) {
    ::close(fds[0]);
    std::string out;
    try {
      if (::chdir(dir.c_str()) != 0) throw std::runtime_error("cannot enter " + dir);
      BenchConsole console(rows, script);
      std::string report;
      const int code = lister::RunProgram(console, exe, {}, report);
      if (code != 0) throw std::runtime_error("exit code " + std::to_string(code) + ": " + report);
      const auto& calls = console.calls();
      if (calls.size() < measured + 2) throw std::runtime_error("the lister read too few keys");
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.3f", msBetween(calls[measured].at, calls[measured + 1].at));
      out = std::string("ok\nms=") + buf + "\npolls=" + std::to_string(console.polls()) +
            "\npresents=" + std::to_string(console.presents()) +
            "\nbytes=" + std::to_string(console.bytesRendered()) + "\ncheck=" + check(console) +
            "\n";
    } catch (const std::exception& e) {
      out = std::string("error\nerror=") + e.what() + "\n";
    }
    const char* p = out.data();
    std::size_t left = out.size();
    while (left > 0) {
      const ssize_t n = ::write(fds[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  rusage ru{};
  ::wait4(pid, &status, 0, &ru);
  result.peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;  // Linux gives kilobytes

  std::map<std::string, std::string> fields;
  std::size_t pos = text.find('\n');
  const std::string head = text.substr(0, pos);
  while (pos != std::string::npos && pos + 1 < text.size()) {
    const std::size_t end = text.find('\n', pos + 1);
    const std::string line = text.substr(pos + 1, end - pos - 1);
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
    pos = end;
  }
  if (head != "ok") {
    result.error = fields.count("error") ? fields["error"] : "the child ended without a result";
    return result;
  }
  result.ok = true;
  result.ms = std::atof(fields["ms"].c_str());
  result.check = fields["check"];
  result.polls = std::atoll(fields["polls"].c_str());
  result.presents = std::atoll(fields["presents"].c_str());
  result.bytesRendered = std::atoll(fields["bytes"].c_str());
  return result;
}

// Runs `command` through the shell with its output to a pipe that is read to the
// end; returns the wall-clock milliseconds and puts the output in `output`.
inline double timeCommand(const std::string& command, std::string& output) {
  output.clear();
  const auto t0 = Clock::now();
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return -1;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
  ::pclose(p);
  const auto t1 = Clock::now();
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return msBetween(t0, t1);
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

inline double best(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// Command-line settings every benchmark takes.
struct Settings {
  long long lines = 1'000'000;
  int runs = 5;
  int rows = 25;
  bool keep = false;
};

inline Settings parseSettings(int argc, char** argv, const char* usage) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](long long lo, long long hi) {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      const long long v = std::atoll(argv[++i]);
      if (v < lo || v > hi) throw std::invalid_argument(arg + " out of range");
      return v;
    };
    if (arg == "--lines") {
      s.lines = value(1, 20'000'000);
    } else if (arg == "--runs") {
      s.runs = static_cast<int>(value(1, 100));
    } else if (arg == "--rows") {
      s.rows = static_cast<int>(value(24, 51));
    } else if (arg == "--keep") {
      s.keep = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(usage, stdout);
      std::exit(0);
    } else {
      throw std::invalid_argument("unknown argument " + arg);
    }
  }
  return s;
}

// A temporary directory removed at the end unless kept.
class TempDir {
 public:
  explicit TempDir(bool keep) : keep_(keep) {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/quobrix-bench.XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr)
      throw std::runtime_error("cannot make a temporary directory");
    path_ = tmpl;
  }
  ~TempDir() {
    if (keep_) {
      std::printf("kept %s\n", path_.c_str());
    } else {
      std::error_code ec;
      std::filesystem::remove_all(path_, ec);
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  bool keep_;
  std::string path_;
};

// Makes dir/ALLFILES.EXE and dir/ALLFILES.INF, a synthetic list of `lines` lines
// with an area every 1000 lines; returns the milliseconds mklist took.
inline double makeList(const std::string& dir, long long lines) {
  const std::string cmd =
      std::string("'") + MKLIST_BINARY + "' --generate " + std::to_string(lines) +
      " --areas-every 1000 --bbs 'Bench BBS' --sysop Bench --out '" + dir + "/ALLFILES.EXE'";
  const auto t0 = Clock::now();
  const int rc = std::system(cmd.c_str());
  const auto t1 = Clock::now();
  if (rc != 0) throw std::runtime_error("mklist failed: " + cmd);
  return msBetween(t0, t1);
}

// The row the lister shows for the last piece of the file's last line: list
// lines are read 82 bytes at a time at most, ended by CR LF, padded or cut to 80.
inline std::string lastListRow(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  const std::streamoff from = std::max<std::streamoff>(0, size - 8192);
  in.seekg(from);
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  std::size_t start = 0;
  if (tail.size() >= 2) {
    const std::size_t prev = tail.rfind("\r\n", tail.size() - 3);
    if (prev != std::string::npos) start = prev + 2;
  }
  std::string row;
  for (std::size_t p = start; p < tail.size();) {
    std::size_t taken = 0;
    row.clear();
    while (p + taken < tail.size() && taken < 82) {
      row.push_back(tail[p + taken++]);
      if (row.size() >= 2 && row.compare(row.size() - 2, 2, "\r\n") == 0) break;
    }
    p += taken;
  }
  if (row.size() >= 2 && row.compare(row.size() - 2, 2, "\r\n") == 0) row.resize(row.size() - 2);
  row.resize(80, ' ');
  return row;
}

inline std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

inline double selfPeakMb() {
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

inline double fileMb(const std::string& path) {
  std::error_code ec;
  return static_cast<double>(std::filesystem::file_size(path, ec)) / (1024.0 * 1024.0);
}

}  // namespace bench
