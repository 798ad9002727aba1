// What the benchmark shares: a console that really renders (into a discarding
// sink), plays a script of keys and can make a key arrive at a set time; one
// lister run in a forked child, timed, with its peak memory; the timing of a
// peer program (grep, wc, cat) started directly; and the making of the
// synthetic lists with mklist. The benchmark prints figures; it judges nothing
// by assertion.
#pragma once

#include <fcntl.h>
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
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/renderer.h"
#include "lister/program.h"
#include "text/ascii_case.h"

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
  static const char* const kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const std::uint8_t kFirstScan[] = {16, 30, 44};
  if (c == '\r') return {console::scan::enter, 13};
  if (c == 27) return {console::scan::esc, 27};
  if (c == ' ') return {console::scan::space, ' '};
  const char upper = text::upperAscii(c);
  for (int r = 0; r < 3; ++r) {
    if (const char* at = std::strchr(kRows[r], upper); at != nullptr && upper != '\0') {
      return {static_cast<std::uint8_t>(kFirstScan[r] + (at - kRows[r])),
              static_cast<std::uint8_t>(c)};
    }
  }
  return {0, static_cast<std::uint8_t>(c)};
}

inline console::Key endKey() { return {console::scan::end, 0}; }

// A console like the terminal one in everything that costs time during a long
// run: present() renders the whole difference (into a sink that only counts the
// bytes), nowMs() reads the monotonic clock, and keyPressed() does what the
// terminal console's does (the coarse clock on every call, a look at the input
// every 4 ms). readKey() presents, notes the time and the screen, and plays the
// next key of the script; past the script it answers Esc and Y so the run ends.
// An armed key arrives a set time after the hand-out of a given script key and
// is seen by keyPressed() at its next look at the input, as a typed key is.
class BenchConsole : public console::Console {
 public:
  struct Call {
    Clock::time_point at;
    console::Screen screen;
  };

  BenchConsole(int rows, std::vector<console::Key> script)
      : Console(80, rows), renderer_(true), script_(std::move(script)) {}

  // The key after script key `index` arrives `delayMs` after that key's hand-out.
  void armKey(std::size_t index, double delayMs) {
    armIndex_ = index;
    armDelay_ = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(delayMs));
  }
  [[nodiscard]] std::optional<Clock::time_point> arrival() const { return arrival_; }

  console::Key readKey() override {
    present();
    calls_.push_back({Clock::now(), screen()});
    keyWaiting_ = false;
    if (next_ < script_.size()) {
      if (armIndex_ && *armIndex_ == next_) arrival_ = Clock::now() + armDelay_;
      return script_[next_++];
    }
    if (++extra_ > 20) throw std::runtime_error("the lister did not end after the key script");
    return extra_ % 2 == 1 ? keyOf(27) : keyOf('y');
  }
  bool keyPressed() override {
    ++polls_;
    if (keyWaiting_) return true;
    const std::uint64_t coarse = clockMs(CLOCK_MONOTONIC_COARSE);
    if (coarse - lastPollMs_ >= 4) {
      lastPollMs_ = coarse;
      pollfd pfd{idleInput_, POLLIN, 0};
      (void)::poll(&pfd, 1, 0);
      if (arrival_ && !arrivalSeen_ && Clock::now() >= *arrival_) {
        arrivalSeen_ = true;
        keyWaiting_ = true;
      }
    }
    return keyWaiting_;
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
  std::optional<std::size_t> armIndex_;
  Clock::duration armDelay_{};
  std::optional<Clock::time_point> arrival_;
  bool arrivalSeen_ = false;
  bool keyWaiting_ = false;
};

// What a child run reports: its fields ("name=value" lines) and its peak memory.
struct ChildRun {
  bool ok = false;
  std::string error;
  std::map<std::string, std::string> fields;
  double peakMb = 0;  // the child's peak resident memory

  [[nodiscard]] double number(const std::string& name) const {
    const auto it = fields.find(name);
    return it == fields.end() ? 0 : std::atof(it->second.c_str());
  }
  [[nodiscard]] std::string text(const std::string& name) const {
    const auto it = fields.find(name);
    return it == fields.end() ? "" : it->second;
  }
};

// Runs `body` in a forked child in `dir`; the fields it returns come back with
// the child's peak resident memory (ru_maxrss from wait4). A forked child
// starts with the pages of this small process mapped, so its peak includes them.
inline ChildRun runInChild(const std::string& dir,
                           const std::function<std::map<std::string, std::string>()>& body) {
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
      out = "ok\n";
      for (const auto& [name, value] : body()) out += name + "=" + value + "\n";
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

  std::size_t pos = text.find('\n');
  const std::string head = text.substr(0, pos);
  while (pos != std::string::npos && pos + 1 < text.size()) {
    const std::size_t end = text.find('\n', pos + 1);
    const std::string line = text.substr(pos + 1, end - pos - 1);
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) result.fields[line.substr(0, eq)] = line.substr(eq + 1);
    pos = end;
  }
  if (head != "ok") {
    result.error = result.text("error");
    if (result.error.empty()) result.error = "the child ended without a result";
    return result;
  }
  result.ok = true;
  return result;
}

inline std::string format(const char* fmt, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, value);
  return buf;
}

// One lister run: the keys played, and what is timed.
struct ListerRun {
  std::vector<console::Key> script;
  std::size_t from = 0;              // the time runs from the hand-out of this script key
  std::size_t to = 1;                // to the wait for this one (after the screen was presented)
  std::optional<double> armDelayMs;  // a key arrives this long after `from`'s hand-out
};

// One lister run on `exe` with a `rows`-row bench console: "ms" is the time
// from `from` to `to`; with an armed key, "keyMs" is the time from its arrival
// to `to`. `look` adds fields read from the console after the run.
inline ChildRun runLister(
    const std::string& dir, const std::string& exe, int rows, const ListerRun& run,
    const std::function<void(const BenchConsole&, std::map<std::string, std::string>&)>& look) {
  return runInChild(dir, [&] {
    BenchConsole console(rows, run.script);
    if (run.armDelayMs) console.armKey(run.from, *run.armDelayMs);
    std::string report;
    const int code = lister::RunProgram(console, {.listPath = exe}, report);
    if (code != 0) throw std::runtime_error("exit code " + std::to_string(code) + ": " + report);
    const auto& calls = console.calls();
    if (calls.size() <= run.to) throw std::runtime_error("the lister read too few keys");
    std::map<std::string, std::string> fields;
    fields["ms"] = format("%.4f", msBetween(calls[run.from].at, calls[run.to].at));
    if (console.arrival()) {
      fields["keyMs"] = format("%.4f", msBetween(*console.arrival(), calls[run.to].at));
    }
    fields["polls"] = std::to_string(console.polls());
    fields["presents"] = std::to_string(console.presents());
    look(console, fields);
    return fields;
  });
}

// The text export of `exe` in a child, timed from the program's start to its end.
inline ChildRun runExport(const std::string& dir, const std::string& exe) {
  return runInChild(dir, [&] {
    BenchConsole console(25, {});
    std::string report;
    const auto t0 = Clock::now();
    const int code = lister::RunProgram(console, {.listPath = exe, .exportText = true}, report);
    const auto t1 = Clock::now();
    if (code != 0) throw std::runtime_error("exit code " + std::to_string(code) + ": " + report);
    return std::map<std::string, std::string>{{"ms", format("%.4f", msBetween(t0, t1))}};
  });
}

// Starts `argv` directly (no shell) with LC_ALL=C, its output into the file
// `outFile` or, when that is empty, into a pipe read to the end (GNU grep stops
// at the first match when its output is /dev/null). Returns the wall-clock
// milliseconds from the start to the end of the program; its output goes to
// `output` when read from the pipe.
inline double timePeer(const std::vector<std::string>& argv, const std::string& outFile,
                       std::string& output) {
  output.clear();
  int fds[2] = {-1, -1};
  if (outFile.empty() && ::pipe(fds) != 0) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::fflush(nullptr);
  const auto t0 = Clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int out = fds[1];
    if (!outFile.empty()) out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) ::_exit(127);
    ::dup2(out, STDOUT_FILENO);
    if (fds[0] >= 0) ::close(fds[0]);
    ::setenv("LC_ALL", "C", 1);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  if (fds[1] >= 0) ::close(fds[1]);
  if (fds[0] >= 0) {
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
      output.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  const auto t1 = Clock::now();
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return msBetween(t0, t1);
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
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

// Makes `exe` and its .INF, a synthetic list of `lines` lines with an area
// every 1000 lines.
inline void makeList(const std::string& exe, long long lines) {
  const std::string cmd = std::string("'") + MKLIST_BINARY + "' --generate " +
                          std::to_string(lines) +
                          " --areas-every 1000 --bbs 'Bench BBS' --sysop Bench --out '" + exe + "'";
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("mklist failed: " + cmd);
}

inline std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The last number in a text (0 when there is none).
inline long long lastNumber(const std::string& s) {
  std::size_t end = s.find_last_of("0123456789");
  if (end == std::string::npos) return 0;
  std::size_t start = end;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(s[start - 1]))) --start;
  return std::atoll(s.substr(start, end - start + 1).c_str());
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
