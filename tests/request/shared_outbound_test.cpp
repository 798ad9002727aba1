// What the outbound route makes in a group-writable, setgid outbound under
// umask 022 (the request file, the flow file, the busy flag, the zone and the
// point directory): group-writable and in the outbound's group, so that a
// mailer running as another user of that group can remove the files and make
// its flags; in an outbound that is not group-writable the umask rules.
#include "request/shared_outbound.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "console/test_console.h"
#include "request/busy_flag.h"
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

TEST(SharedOutbound, WhatTheRouteMakesTakesTheOutboundsGroupAndItsWriteRight) {
  // Root may give the outbound any group; others use their own.
  const gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
  const struct {
    const char* what;
    mode_t outboundMode;
    mode_t fileMode;
    mode_t dirMode;
    bool ownGroup;  // else the files keep the creator's group
  } cases[] = {
      {"a setgid group-writable outbound", 02775, 0664, 02775, true},
      {"a group-writable outbound without setgid", 0775, 0664, 0775, true},
      {"an outbound only its owner writes", 0755, 0644, 0755, false},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    dir.makeDir("out");
    ASSERT_EQ(::chown(dir.file("out").c_str(), static_cast<uid_t>(-1), group), 0) << c.what;
    ASSERT_EQ(::chmod(dir.file("out").c_str(), c.outboundMode), 0) << c.what;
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
      EXPECT_EQ(m.bits, c.dirMode) << c.what << ": " << d;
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

}  // namespace
}  // namespace request
