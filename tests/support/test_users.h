// Two users made for a test of a peer that runs as another user, as Debian
// runs binkd and its tosser: `mailer` (the peer, with a group of its own) and
// `caller` (the viewer's user, also in the mailer's group). Both are made with
// useradd when the test starts and removed when it ends; the peer runs as the
// mailer through `setpriv`, the viewer's side as the caller in a forked child
// under umask 022.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/fidonet_peers.h"
#include "tests/support/shell_run.h"

namespace test_support {

class TestUsers {
 public:
  TestUsers() {
    const std::string tag = std::to_string(::getpid() % 100000);
    mailer_ = "qbrftn" + tag;
    caller_ = "qbrusr" + tag;
    made_ = run("useradd --system --no-create-home --user-group --shell /usr/sbin/nologin " +
                mailer_) &&
            run("useradd --system --no-create-home --user-group --shell /usr/sbin/nologin -G " +
                mailer_ + " " + caller_) &&
            lookUp();
  }
  ~TestUsers() {
    for (const std::string& user : {caller_, mailer_}) {
      (void)run("userdel " + user);
      (void)run("groupdel " + user);
    }
  }
  TestUsers(const TestUsers&) = delete;
  TestUsers& operator=(const TestUsers&) = delete;

  [[nodiscard]] bool made() const { return made_; }
  [[nodiscard]] const std::string& mailer() const { return mailer_; }
  [[nodiscard]] const std::string& caller() const { return caller_; }
  [[nodiscard]] uid_t mailerUid() const { return mailerUid_; }
  [[nodiscard]] gid_t mailerGid() const { return mailerGid_; }

  // Hands everything under `path` to the mailer.
  void giveToMailer(const std::string& path) const {
    ::lchown(path.c_str(), mailerUid_, mailerGid_);
    for (const auto& e : std::filesystem::recursive_directory_iterator(path))
      ::lchown(e.path().c_str(), mailerUid_, mailerGid_);
  }

  // `argv` run as the mailer (its groups as the system gives them).
  [[nodiscard]] std::vector<std::string> asMailer(const std::vector<std::string>& argv) const {
    std::vector<std::string> all = {"setpriv", "--reuid=" + mailer_, "--regid=" + mailer_,
                                    "--init-groups"};
    all.insert(all.end(), argv.begin(), argv.end());
    return all;
  }

  // Runs `work` as the caller, in the mailer's group too, under umask 022, in
  // a forked child; its result is the child's exit code (-1 when it did not
  // exit).
  [[nodiscard]] int asCaller(const std::function<int()>& work) const {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const gid_t groups[] = {callerGid_, mailerGid_};
      if (::setgroups(2, groups) != 0 || ::setgid(callerGid_) != 0 || ::setuid(callerUid_) != 0)
        ::_exit(125);
      ::umask(022);
      ::_exit(work());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  // Why such a test cannot run here (empty when it can): it makes users,
  // which needs root, and runs `peer` through setpriv.
  [[nodiscard]] static std::string whyNot(const std::string& peer) {
    if (::geteuid() != 0) return "making users needs root";
    for (const std::string& p :
         {peer, std::string("timeout"), std::string("useradd"), std::string("userdel"),
          std::string("groupdel"), std::string("setpriv")})
      if (findProgram(p).empty()) return p + " is not installed";
    return {};
  }

 private:
  static bool run(const std::string& command) { return runShell(command).status == 0; }
  // getpwnam's record is overwritten by the next call: each is copied at once.
  bool lookUp() {
    const passwd* m = ::getpwnam(mailer_.c_str());
    if (m == nullptr) return false;
    mailerUid_ = m->pw_uid;
    mailerGid_ = m->pw_gid;
    const passwd* c = ::getpwnam(caller_.c_str());
    if (c == nullptr) return false;
    callerUid_ = c->pw_uid;
    callerGid_ = c->pw_gid;
    return true;
  }

  std::string mailer_;
  std::string caller_;
  uid_t mailerUid_ = 0;
  gid_t mailerGid_ = 0;
  uid_t callerUid_ = 0;
  gid_t callerGid_ = 0;
  bool made_ = false;
};

}  // namespace test_support
