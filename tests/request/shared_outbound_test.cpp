// What the outbound route makes in a group-writable, setgid outbound under
// umask 022 (the request file, the flow file, the busy flag, the zone and the
// point directory), and the netmail route's messages in such a netmail
// directory: group-writable and in the directory's group, so that a mailer
// running as another user of that group can remove the files and make its
// flags, and a tosser can mark a message sent; in a directory that is not
// group-writable the umask rules.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "console/test_console.h"
#include "dos/group_share.h"
#include "request/busy_flag.h"
#include "request/netmail_request.h"
#include "request/outbound_request.h"
#include "request_test_support.h"

namespace request {
namespace {

using request_test::WorkDir;

struct Mode {
  mode_t bits = 0;
  gid_t group = 0;
};

Mode modeOf(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return {};
  return {st.st_mode & 07777, st.st_gid};
}

// Sets the umask for its lifetime.
class Umask {
 public:
  explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
  ~Umask() { ::umask(previous_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t previous_;
};

struct Sharing {
  const char* what;
  mode_t dirMode;  // the mailer's directory
  mode_t fileMode;
  mode_t madeDirMode;
  bool ownGroup;  // else the files keep the creator's group
};

const Sharing kSharings[] = {
    {"a setgid group-writable directory", 02775, 0664, 02775, true},
    {"a group-writable directory without setgid", 0775, 0664, 0775, true},
    {"a directory only its owner writes", 0755, 0644, 0755, false},
};

// Root may give the directory any group; others use their own.
gid_t mailerGroup() { return ::geteuid() == 0 ? 65534 : ::getegid(); }

TEST(SharedOutbound, WhatTheRouteMakesTakesTheOutboundsGroupAndItsWriteRight) {
  const gid_t group = mailerGroup();
  for (const Sharing& c : kSharings) {
    WorkDir dir;
    dir.makeDir("out");
    ASSERT_EQ(::chown(dir.file("out").c_str(), static_cast<uid_t>(-1), group), 0) << c.what;
    ASSERT_EQ(::chmod(dir.file("out").c_str(), c.dirMode), 0) << c.what;
    const Umask umask(022);
    // A point of another zone: the zone outbound and the point directory are made.
    config::ListerConfig cfg = request_test::outboundConfig(dir.file("out.001/0069002a.pnt"));
    cfg.requestFileName = dir.file("out.001/0069002a.pnt/0000000A.REQ");
    cfg.flowFileName = dir.file("out.001/0069002a.pnt/0000000A.DLO");
    cfg.zoneOutbound = true;
    cfg.bbsAddress = {1, 105, 42, 10};
    console::TestConsole con;
    ASSERT_TRUE(WriteOutboundRequest(con, request_test::tagListOf({"ONE.ZIP"}), cfg, "ALLFILES.EXE")
                    .isDone())
        << c.what;
    const gid_t expected = c.ownGroup ? group : ::getegid();
    // The zone outbound lies beside the outbound and is made like it.
    for (const char* d : {"out.001", "out.001/0069002a.pnt"}) {
      const Mode m = modeOf(dir.file(d));
      EXPECT_EQ(m.bits, c.madeDirMode) << c.what << ": " << d;
      EXPECT_EQ(m.group, expected) << c.what << ": " << d;
    }
    for (const char* f :
         {"out.001/0069002a.pnt/0000000A.REQ", "out.001/0069002a.pnt/0000000A.DLO"}) {
      const Mode m = modeOf(dir.file(f));
      EXPECT_EQ(m.bits, c.fileMode) << c.what << ": " << f;
      EXPECT_EQ(m.group, expected) << c.what << ": " << f;
    }
    // The busy flag, while held.
    BusyFlag flag(dir.file("out/0119020f.bsy"));
    dos::DosError error = dos::DosError::ok;
    ASSERT_EQ(flag.tryTake(error), BusyFlag::Take::taken) << c.what;
    EXPECT_EQ(modeOf(flag.name()).bits, c.fileMode) << c.what;
  }
}

// crashmail running as the netmail directory's owner exports a message it
// cannot write but cannot mark it sent: every scan would send it again.
TEST(SharedNetmail, AMessageTakesTheNetmailDirectorysGroupAndItsWriteRight) {
  const gid_t group = mailerGroup();
  for (const Sharing& c : kSharings) {
    WorkDir dir;
    dir.makeDir("net");
    ASSERT_EQ(::chown(dir.file("net").c_str(), static_cast<uid_t>(-1), group), 0) << c.what;
    ASSERT_EQ(::chmod(dir.file("net").c_str(), c.dirMode), 0) << c.what;
    const Umask umask(022);
    console::TestConsole con;
    ASSERT_TRUE(WriteNetmailRequests(con, request_test::tagListOf({"ONE.ZIP", "TWO.ARJ"}),
                                     request_test::netmailConfig(dir.file("net")), "ALLFILES.EXE")
                    .isDone())
        << c.what;
    for (const char* f : {"net/2.msg", "net/3.msg"}) {
      const Mode m = modeOf(dir.file(f));
      EXPECT_EQ(m.bits, c.fileMode) << c.what << ": " << f;
      EXPECT_EQ(m.group, c.ownGroup ? group : ::getegid()) << c.what << ": " << f;
    }
  }
}

}  // namespace
}  // namespace request
