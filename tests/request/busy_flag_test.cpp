// The mailer's busy flag: its name beside the request file, the exclusive take
// that honours a flag of either case, its removal on every way out, and the
// wait of up to 60 seconds (Esc gives up) while another program holds it, on
// its own and inside the outbound route, which keeps the names in the .TAG
// file when it gives up.
#include "request/busy_flag.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <tuple>

#include "console/test_console.h"
#include "request/outbound_request.h"
#include "request_test_support.h"
#include "tests/support/unprivileged.h"

namespace request {
namespace {

using request_test::WorkDir;

using request_test::WaitingConsole;

TEST(BusyFlag, NameIsTheNodeInLowerCaseBesideTheRequestFile) {
  const struct {
    const char* request;
    const char* flag;
  } cases[] = {
      {"/home/me/out/0119020F.REQ", "/home/me/out/0119020f.bsy"},
      {"/home/me/OUT.001/0069002A.REQ", "/home/me/OUT.001/0069002a.bsy"},
      {"C:\\MAIL\\OUT\\0119020F.REQ", "C:\\MAIL\\OUT\\0119020f.bsy"},
      {"0119020F.REQ", "0119020f.bsy"},
  };
  for (const auto& c : cases) EXPECT_EQ(busyFlagName(c.request), c.flag) << c.request;
}

TEST(BusyFlag, IsTakenExclusivelyAndRemovedWhenReleasedOrDropped) {
  WorkDir dir;
  const std::string name = dir.file("0119020f.bsy");
  dos::DosError error = dos::DosError::ok;
  {
    BusyFlag ours(name);
    ASSERT_EQ(ours.tryTake(error), BusyFlag::Take::taken);
    EXPECT_TRUE(ours.held());
    EXPECT_TRUE(dir.exists("0119020f.bsy"));
    BusyFlag theirs(name);
    EXPECT_EQ(theirs.tryTake(error), BusyFlag::Take::busy);
    EXPECT_EQ(ours.release(), dos::DosError::ok);
    EXPECT_FALSE(dir.exists("0119020f.bsy"));
    ASSERT_EQ(theirs.tryTake(error), BusyFlag::Take::taken);
  }  // dropped while held: removed all the same
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  // Another mailer's flag in upper case stands for the same node, and is not ours to remove.
  dir.write("0119020F.BSY", "");
  {
    BusyFlag ours(name);
    EXPECT_EQ(ours.tryTake(error), BusyFlag::Take::busy);
  }
  EXPECT_TRUE(dir.exists("0119020F.BSY"));
}

TEST(BusyFlag, AFlagThatCannotBeMadeIsAFailureWithItsCode) {
  WorkDir dir;
  dos::DosError error = dos::DosError::ok;
  BusyFlag missing(dir.file("out/0119020f.bsy"));
  EXPECT_EQ(missing.tryTake(error), BusyFlag::Take::failed);
  EXPECT_EQ(error, dos::DosError::pathNotFound);

  dir.makeDir("ro");
  std::filesystem::permissions(
      dir.file("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const auto run = test_support::runUnprivileged(dir.path(), [&] {
    dos::DosError e = dos::DosError::ok;
    BusyFlag flag(dir.file("ro/0119020f.bsy"));
    const BusyFlag::Take take = flag.tryTake(e);
    return std::tuple{take, e};
  });
  if (run.skipped) GTEST_SKIP() << run.reason;
  ASSERT_TRUE(run.seen) << run.reason;
  EXPECT_EQ(std::get<0>(*run.seen), BusyFlag::Take::failed);
  EXPECT_EQ(std::get<1>(*run.seen), dos::DosError::accessDenied);
}

TEST(BusyFlag, WaitsWhileAnotherProgramHoldsItAndSaysSo) {
  WorkDir dir;
  // binkd's flag: its process number, standing for five minutes.
  dir.write("0119020f.bsy", "4321\n");
  const std::filesystem::file_time_type fiveMinutesAgo =
      std::filesystem::file_time_type::clock::now() - std::chrono::seconds(300);
  std::filesystem::last_write_time(dir.file("0119020f.bsy"), fiveMinutesAgo);
  WaitingConsole con;
  con.onDelay = [&](std::uint64_t now) {
    if (now >= 3500) std::filesystem::remove(dir.file("0119020f.bsy"));
  };
  BusyFlag flag(dir.file("0119020f.bsy"));
  dos::DosError error = dos::DosError::ok;
  EXPECT_EQ(waitForBusyFlag(con, flag, error), BusyWait::taken);
  EXPECT_TRUE(flag.held());
  // Tried once a second: the try after the flag went, at 4 seconds.
  EXPECT_EQ(con.nowMs(), 4000u);
  EXPECT_EQ(con.screen().rowText(1).substr(0, 23),
            "Another program holds " + dir.path().substr(0, 1));
  const std::string shown = con.dump();
  std::string flat;
  for (char c : shown)
    if (c != '\n') flat += c;
  EXPECT_NE(flat.find(dir.file("0119020f.bsy") + " (process 4321, for 5 minutes); trying again"),
            std::string::npos)
      << shown;
  EXPECT_NE(flat.find("up to 60 seconds (Esc or Ctrl-C gives up)."), std::string::npos) << shown;
}

TEST(BusyFlag, OursCarriesTheProcessNumber) {
  WorkDir dir;
  BusyFlag flag(dir.file("0119020f.bsy"));
  dos::DosError error = dos::DosError::ok;
  ASSERT_EQ(flag.tryTake(error), BusyFlag::Take::taken);
  EXPECT_EQ(dir.read("0119020f.bsy"), std::to_string(::getpid()) + "\n");
  // Another viewer meeting it names this process.
  BusyFlag theirs(dir.file("0119020f.bsy"));
  ASSERT_EQ(theirs.tryTake(error), BusyFlag::Take::busy);
  EXPECT_EQ(theirs.holderProcess(), static_cast<long>(::getpid()));
  EXPECT_GE(theirs.ageSeconds(), 0);
}

TEST(BusyFlag, TheWaitLineTellsTheHolderAndTheAge) {
  const struct {
    long process;
    std::int64_t age;
    const char* text;
  } cases[] = {
      {.process = 4321, .age = 0, .text = "process 4321, for 0 seconds"},
      {.process = 4321, .age = 1, .text = "process 4321, for 1 second"},
      {.process = 4321, .age = 119, .text = "process 4321, for 119 seconds"},
      {.process = 4321, .age = 120, .text = "process 4321, for 2 minutes"},
      {.process = 0, .age = 7199, .text = "no process number in it, for 119 minutes"},
      {.process = 0, .age = 7200, .text = "no process number in it, for 2 hours"},
      {.process = 77, .age = 48 * 3600 - 1, .text = "process 77, for 47 hours"},
      {.process = 77, .age = 3 * 86400 + 5, .text = "process 77, for 3 days"},
      {.process = 77, .age = -1, .text = "process 77"},
  };
  for (const auto& c : cases) EXPECT_EQ(holderText(c.process, c.age), c.text) << c.age;
}

TEST(BusyFlag, AFlagsTextGivesItsProcessNumberOrNone) {
  const struct {
    const char* text;
    long process;
  } cases[] = {
      {.text = "4321\n", .process = 4321},
      {.text = "  812\r\n", .process = 812},
      {.text = "", .process = 0},
      {.text = "binkd\n", .process = 0},
      {.text = "99999999999\n", .process = 0},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    dir.write("0119020f.bsy", c.text);
    BusyFlag flag(dir.file("0119020f.bsy"));
    dos::DosError error = dos::DosError::ok;
    ASSERT_EQ(flag.tryTake(error), BusyFlag::Take::busy) << c.text;
    EXPECT_EQ(flag.holderProcess(), c.process) << c.text;
  }
}

TEST(BusyFlag, ANewWindowSizeWhileWaitingLaysOutAndWritesTheLineAgain) {
  WorkDir dir;
  dir.write("0119020f.bsy", "");
  WaitingConsole con;
  con.followWindowSize(80, 24);
  con.pushResize(80, 50);  // taken while waiting, with no key after it
  con.onDelay = [&](std::uint64_t now) {
    if (now >= 2500) std::filesystem::remove(dir.file("0119020f.bsy"));
  };
  int layOuts = 0;
  const auto layOut = [&] {
    ++layOuts;
    con.screen().fill(console::Cell{'.', 0x1F, false});  // what the lister draws
    con.cursor().col = 1;
    con.cursor().row = 51;  // below its status line: the bottom row + 1
  };
  BusyFlag flag(dir.file("0119020f.bsy"));
  dos::DosError error = dos::DosError::ok;
  EXPECT_EQ(waitForBusyFlag(con, flag, error, layOut), BusyWait::taken);
  EXPECT_EQ(layOuts, 1);
  EXPECT_EQ(con.screen().rows(), 50);
  // The line comes below what the lister drew, the screen scrolled up for
  // it and its line break, the cursor on the bottom row.
  const std::size_t length =
      std::string(
          "Another program holds  (no process number in it, for 0 seconds); trying again every "
          "second for up to 60 seconds (Esc or Ctrl-C gives up).")
          .size() +
      flag.name().size();
  const int first = 50 - static_cast<int>(length / 80) - 1;
  EXPECT_EQ(con.screen().rowText(first - 1), std::string(80, '.'));
  EXPECT_EQ(con.screen().rowText(first).substr(0, 22), "Another program holds ");
  EXPECT_EQ(con.cursor().row, 50);
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST(BusyFlag, GivesUpAfterSixtySecondsOrAtEsc) {
  WorkDir dir;
  dir.write("0119020f.bsy", "");
  {
    WaitingConsole con;
    con.pushKey(request_test::keyOf('x'));  // keys other than Esc are ignored
    BusyFlag flag(dir.file("0119020f.bsy"));
    dos::DosError error = dos::DosError::ok;
    EXPECT_EQ(waitForBusyFlag(con, flag, error), BusyWait::gaveUp);
    EXPECT_EQ(con.nowMs(), 60000u);
    EXPECT_FALSE(flag.held());
    EXPECT_EQ(con.keysLeft(), 0u);
  }
  // Esc or Ctrl-C after about 2.5 seconds.
  for (const console::Key& key : {request_test::kEsc, request_test::keyOf('\x03')}) {
    WaitingConsole con;
    con.pushKeyAfterPolls(key, 25);
    BusyFlag flag(dir.file("0119020f.bsy"));
    dos::DosError error = dos::DosError::ok;
    EXPECT_EQ(waitForBusyFlag(con, flag, error), BusyWait::gaveUp) << int{key.ch};
    EXPECT_LE(con.nowMs(), 3000u) << int{key.ch};
  }
  EXPECT_TRUE(dir.exists("0119020f.bsy"));  // the other program's flag stays
}

TEST(BusyFlag, TheOutboundRouteWaitsThenWrites) {
  WorkDir dir;
  dir.write("out/0119020f.bsy", "");
  WaitingConsole con;
  con.onDelay = [&](std::uint64_t now) {
    if (now >= 1500) std::filesystem::remove(dir.file("out/0119020f.bsy"));
  };
  const RequestOutcome r =
      WriteOutboundRequest(con, request_test::tagListOf({"ONE.ZIP"}),
                           request_test::outboundConfig(dir.file("out")), "ALLFILES.EXE");
  ASSERT_TRUE(r.isDone());
  EXPECT_EQ(dir.read("out/0119020F.REQ"), "ONE.ZIP\r\n");
  EXPECT_TRUE(dir.exists("out/0119020F.CLO"));
  EXPECT_FALSE(dir.exists("out/0119020f.bsy"));  // ours, removed after
}

TEST(BusyFlag, TheOutboundRouteGivingUpKeepsTheNamesInTheTagFile) {
  WorkDir dir;
  dir.write("out/0119020F.BSY", "");
  dir.write("out/0119020F.REQ", "OLD.ZIP\r\n");
  WaitingConsole con;
  const RequestOutcome r =
      WriteOutboundRequest(con, request_test::tagListOf({"ONE.ZIP", "TWO.ARJ"}),
                           request_test::outboundConfig(dir.file("out")), "ALLFILES.EXE");
  EXPECT_EQ(r.kind, RequestOutcome::Kind::stop);
  EXPECT_EQ(r.code, 5);
  EXPECT_EQ(dir.read("ALLFILES.TAG"), "ONE.ZIP\r\nTWO.ARJ\r\n");
  EXPECT_EQ(dir.read("out/0119020F.REQ"), "OLD.ZIP\r\n");
  EXPECT_FALSE(dir.exists("out/0119020F.CLO"));
  EXPECT_TRUE(dir.exists("out/0119020F.BSY"));
  const int last = con.cursor().row - 1;
  // The flag as it stands, in the other program's case.
  std::string line = "Gave up waiting for 0119020F.BSY; the names are in ALLFILES.TAG.";
  line.resize(80, ' ');
  EXPECT_EQ(con.screen().rowText(last), line);
}

}  // namespace
}  // namespace request
