// The real FidoNet peers the tests run against: binkd (a caller and a BBS that
// talk through a pipe, no port and no network) and crashmail (a *.MSG tosser),
// set up in a scratch directory and run as plain processes in a process group
// of their own, bounded by timeout and killed with their children when a test
// is done with them. Nothing here touches the machine's own binkd service.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// Whether `program` can be found on PATH (or, for binkd, in /usr/sbin).
[[nodiscard]] inline std::string findProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = std::string(path != nullptr ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (!candidate.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// One peer run: `timeout -s KILL <seconds> argv...` in `workDir`, its output
// in `logFile`, in a process group of its own. The destructor kills the group
// (the peer and whatever it started) if it still runs.
class PeerProcess {
 public:
  PeerProcess(const std::vector<std::string>& argv, const std::string& workDir,
              const std::string& logFile, int seconds = 30) {
    std::vector<std::string> all = {"timeout", "-s", "KILL", std::to_string(seconds)};
    all.insert(all.end(), argv.begin(), argv.end());
    pid_ = ::fork();
    if (pid_ != 0) return;
    ::setpgid(0, 0);
    const int out = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    const int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0) ::dup2(in, 0);
    if (::chdir(workDir.c_str()) != 0) ::_exit(126);
    std::vector<char*> args;
    for (std::string& a : all) args.push_back(a.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ~PeerProcess() {
    if (pid_ <= 0 || done_) return;
    ::kill(-pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  [[nodiscard]] bool started() const { return pid_ > 0; }
  // Waits for the end (timeout bounds it); true when the peer exited by itself
  // (the exit code is in `code`, 124 or 137 when timeout had to end it).
  bool wait(int& code) {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return false;
    done_ = true;
    ::kill(-pid_, SIGKILL);  // anything it left behind in its group
    code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return WIFEXITED(status) && code != 126 && code != 127;
  }

 private:
  pid_t pid_ = -1;
  bool done_ = false;
};

// Runs a peer to its end; true when it ran and timeout did not have to stop it.
inline bool runPeer(const std::vector<std::string>& argv, const std::string& workDir,
                    const std::string& logFile, int seconds = 30) {
  PeerProcess p(argv, workDir, logFile, seconds);
  int code = 0;
  return p.wait(code) && code != 124 && code != 137;
}

[[nodiscard]] inline std::string fileText(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// crashmail's settings for the caller 2:280/1 under `dir`: its netmail
// directory dir/netmail, packets for the BBS 2:281/527 in dir/outb, its log
// in dir/crashmail.log. Returns the settings file's name.
inline std::string writeCrashmailPrefs(const std::string& dir) {
  for (const char* d : {"", "/inb", "/outb", "/tmp", "/netmail", "/bad"})
    std::filesystem::create_directories(dir + d);
  const std::string prefs = dir + "/crashmail.prefs";
  std::ofstream p(prefs);
  p << "SYSOP \"Test Caller\"\n"
    << "LOGFILE \"" << dir << "/crashmail.log\"\nLOGLEVEL 5\n"
    << "DUPEFILE \"" << dir << "/dupes\" 200\nDUPEMODE IGNORE\nDEFAULTZONE 2\n"
    << "INBOUND \"" << dir << "/inb\"\nOUTBOUND \"" << dir << "/outb\"\n"
    << "TEMPDIR \"" << dir << "/tmp\"\nCREATEPKTDIR \"" << dir << "/tmp\"\n"
    << "PACKETDIR \"" << dir << "/outb\"\nSTATSFILE \"" << dir << "/crashmail.stats\"\n"
    << "IMPORTEMPTYNETMAIL\nAKA 2:280/1\nDOMAIN \"FidoNet\"\n"
    << "NODE 2:281/527 \"\" \"\"\n"
    << "ROUTE \"*:*/*.*\" \"2:281/527\" 2:280/1\n"
    << "NETMAIL \"NETMAIL\" 2:280/1 MSG \"" << dir << "/netmail\"\n"
    << "AREA \"BAD\" 2:280/1 MSG \"" << dir << "/bad\"\n";
  return prefs;
}

// One export pass of crashmail over its netmail directory (it is ended by
// SIGINT: a run left waiting on a stale lock must not hang the test).
inline bool runCrashmailScan(const std::string& dir, const std::string& prefs) {
  return runPeer({"timeout", "-s", "INT", "20", "crashmail", "SCAN", "SETTINGS", prefs}, dir,
                 dir + "/crashmail.out", 30);
}

// A little-endian 16-bit word of a packet or message file at `at`.
[[nodiscard]] inline std::uint16_t packetWord(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The NUL-terminated text of a packet at `at`, which moves past it.
[[nodiscard]] inline std::string packetText(const std::string& bytes, std::size_t& at) {
  const std::size_t end = bytes.find('\0', at);
  if (end == std::string::npos) {
    at = bytes.size();
    return {};
  }
  std::string s = bytes.substr(at, end - at);
  at = end + 1;
  return s;
}

// Waits up to `seconds` for `ready`, looking every 20 ms.
template <class Ready>
bool waitUntil(Ready ready, int seconds = 20) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A binkd caller 2:280/1 and a binkd BBS 2:281/527 under `root`: the caller's
// outbound is root/caller/outb, its inbound root/caller/inb; the BBS serves
// the files of root/bbs/files to requests (a request line's first word names
// the file; a password and a time may follow it). The BBS's request hook keeps each
// request list it got in root/bbs/got.req; while root/bbs/hold exists when a
// request comes, it first writes root/bbs/hook-started and waits (up to 20
// seconds) for root/bbs/hold to go, so that a test can act while the caller's
// session is open. `bbsAddress` makes the BBS another node or a point
// (2:281/527.3).
struct BinkdPair {
  explicit BinkdPair(const std::string& rootDir, const std::string& bbsAddress = "2:281/527")
      : root(rootDir) {
    namespace fs = std::filesystem;
    for (const char* d : {"bbs/outb", "bbs/inb", "bbs/inb-unsec", "bbs/files", "caller/outb",
                          "caller/inb", "caller/inb-unsec"})
      fs::create_directories(root + "/" + d);
    const std::string hook = root + "/bbs/freq.sh";
    {
      std::ofstream h(hook);
      h << "#!/bin/sh\n"
        << "B='" << root << "/bbs'\n"
        << "req=$(sed -n 's/^RequestList //p' \"$1\" | tr -d '\\r')\n"
        << "resp=$(sed -n 's/^ResponseList //p' \"$1\" | tr -d '\\r')\n"
        << "cat \"$req\" >> \"$B/got.req\"\n"
        << "if [ -e \"$B/hold\" ]; then\n"
        << "  : > \"$B/hook-started\"\n"
        << "  i=0; while [ -e \"$B/hold\" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done\n"
        << "fi\n"
        << "tr -d '\\r' < \"$req\" | while read -r name rest; do\n"
        << "  [ -f \"$B/files/$name\" ] && echo \"+$B/files/$name\" >> \"$resp\"\n"
        << "done\n"
        << "exit 0\n";
    }
    fs::permissions(hook, fs::perms::owner_all);
    const std::string binkd = findProgram("binkd");
    {
      std::ofstream b(root + "/bbs/binkd.cfg");
      b << "domain fidonet " << root << "/bbs/outb 2\n"
        << "address " << bbsAddress << "@fidonet\n"
        << "sysname \"Test BBS\"\nlocation \"Loopback\"\nsysop \"Test Sysop\"\n"
        << "nodeinfo 115200,TCP,BINKP\n"
        << "log " << root << "/bbs/binkd.log\nloglevel 4\n"
        << "inbound " << root << "/bbs/inb\ninbound-nonsecure " << root << "/bbs/inb-unsec\n"
        << "node 2:280/1@fidonet - secret\n"
        << "exec \"" << hook << " *S\" *.req\n";
    }
    {
      std::ofstream c(root + "/caller/binkd.cfg");
      c << "domain fidonet " << root << "/caller/outb 2\n"
        << "address 2:280/1@fidonet\n"
        << "sysname \"Test Caller\"\nlocation \"Loopback\"\nsysop \"Test Caller\"\n"
        << "nodeinfo 115200,TCP,BINKP\n"
        << "log " << root << "/caller/binkd.log\nloglevel 4\n"
        << "inbound " << root << "/caller/inb\ninbound-nonsecure " << root << "/caller/inb-unsec\n"
        << "node " << bbsAddress << "@fidonet -pipe \"" << binkd << " -i -q " << root
        << "/bbs/binkd.cfg\" 127.0.0.1 secret\n";
    }
  }

  [[nodiscard]] std::string outbound() const { return root + "/caller/outb"; }
  [[nodiscard]] std::string inbound() const { return root + "/caller/inb"; }
  [[nodiscard]] std::vector<std::string> callerArgs() const {
    return {findProgram("binkd"), "-p", "-q", root + "/caller/binkd.cfg"};
  }
  // One pass of the caller over its outbound, to its end.
  bool poll() const { return runPeer(callerArgs(), root, root + "/caller/binkd.out"); }
  [[nodiscard]] std::string callerLog() const { return fileText(root + "/caller/binkd.log"); }
  // The number of calls the caller's log tells of so far.
  [[nodiscard]] int calls() const {
    const std::string log = callerLog();
    int n = 0;
    for (std::size_t at = log.find("call to 2:281/527"); at != std::string::npos;
         at = log.find("call to 2:281/527", at + 1))
      ++n;
    return n;
  }

  std::string root;
};

}  // namespace test_support
