// Writing the generator's output files (see out_file.h).
#include "tools/mklist/out_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "tools/mklist/failure.h"
#include "tools/mklist/text_file.h"

namespace mklist {
namespace {

constexpr int kCaught[] = {SIGTERM, SIGINT, SIGHUP};

// The temporary files a signal removes: fixed storage, so that the handler
// reads it without allocating or locking.
struct Slot {
  volatile std::sig_atomic_t used = 0;
  char path[4096] = {};
};
std::array<Slot, 4> slots;

extern "C" void removeTemporaries(int signal) {
  for (const Slot& s : slots) {
    if (s.used != 0) ::unlink(s.path);
  }
  // The handler was reset on entry, and the signal is not held: raised again,
  // it ends the program as it would have.
  ::raise(signal);
}

// Installs the handler once; a signal ignored from the start (nohup) stays
// ignored.
void catchSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int s : kCaught) {
    struct sigaction old {};
    if (::sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = removeTemporaries;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(s, &sa, nullptr);
  }
}

// Holds the caught signals back for as long as it lives.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kCaught) sigaddset(&set, s);
    ::sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_{};
};

// The permissions the file gets: those of the file it replaces, else what a
// new file gets under the umask.
mode_t modeFor(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      fail(kIoError, path + " is a symbolic link; the list is not written through it");
    }
    if (S_ISDIR(st.st_mode)) fail(kIoError, "cannot create " + path + ": it is a directory");
    return st.st_mode & 0777;
  }
  if (errno != ENOENT) ioFailure("cannot create", path);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// ".NAME.XXXXXX" beside `path`, the name cut so that the whole stays a name.
std::string temporaryTemplate(const std::string& path) {
  const std::string dir = directoryOf(path);
  return dir + "." + path.substr(dir.size(), 200) + ".XXXXXX";
}

}  // namespace

OutFile::OutFile(std::string path) : path_(std::move(path)) {
  catchSignals();
  const mode_t mode = modeFor(path_);
  std::string name = temporaryTemplate(path_);
  if (name.size() >= sizeof slots[0].path) {
    errno = ENAMETOOLONG;
    ioFailure("cannot create", path_);
  }
  int fd = -1;
  {
    const SignalsHeld held;
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) ioFailure("cannot create", path_);
    for (std::size_t i = 0; i < slots.size() && slot_ < 0; ++i) {
      if (slots[i].used != 0) continue;
      std::memcpy(slots[i].path, name.c_str(), name.size() + 1);
      slots[i].used = 1;
      slot_ = static_cast<int>(i);
    }
    temporary_ = name;
  }
  if (slot_ < 0) {
    ::close(fd);
    ::unlink(name.c_str());
    fail(kIoError, "cannot create " + path_ + ": too many files at once");
  }
  if (::fchmod(fd, mode) != 0 || (f_ = ::fdopen(fd, "wb")) == nullptr) {
    const int error = errno;
    ::close(fd);
    discard();
    errno = error;
    ioFailure("cannot create", path_);
  }
}

OutFile::~OutFile() {
  if (f_ != nullptr) std::fclose(f_);
  discard();
}

void OutFile::discard() {
  if (slot_ < 0) return;
  const SignalsHeld held;
  ::unlink(temporary_.c_str());
  slots[static_cast<std::size_t>(slot_)].used = 0;
  slot_ = -1;
}

void OutFile::write(std::string_view data) {
  if (!data.empty() && std::fwrite(data.data(), 1, data.size(), f_) != data.size()) {
    ioFailure("cannot write", path_);
  }
  written_ += static_cast<std::int64_t>(data.size());
}

void OutFile::close() {
  const int rc = std::fclose(f_);
  f_ = nullptr;
  if (rc != 0) ioFailure("cannot write", path_);
}

void OutFile::putInPlace(std::initializer_list<OutFile*> files) {
  const SignalsHeld held;
  for (OutFile* const f : files) {
    if (::rename(f->temporary_.c_str(), f->path_.c_str()) != 0) {
      ioFailure("cannot put in place", f->path_);
    }
    slots[static_cast<std::size_t>(f->slot_)].used = 0;
    f->slot_ = -1;
  }
}

}  // namespace mklist
