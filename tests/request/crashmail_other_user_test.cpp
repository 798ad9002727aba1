// The netmail directory shared with a real crashmail that runs as another
// user, as a tosser runs beside Debian's binkd: the tosser's user owns the
// netmail directory (group-writable, setgid), the viewer's user is in its
// group and stores the requests under umask 022, then crashmail, run as its
// own user, exports them. It marks each one sent, which it can only do to a
// message its group may write: otherwise every scan sends the request again.
// A request for a BBS whose flavour is H goes out held for pickup. Both users
// are made by the test and removed afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/test_console.h"
#include "request/netmail_request.h"
#include "request_test_support.h"
#include "tests/support/fidonet_peers.h"
#include "tests/support/test_users.h"

namespace request {
namespace {

using test_support::TestUsers;

struct Tosser {
  explicit Tosser(const TestUsers& users)
      : dir("qbr-tosser"),
        caller(dir.file("caller")),
        prefs(test_support::writeCrashmailPrefs(caller)) {
    ::chmod(dir.path().c_str(), 0755);  // both users pass through it
    users.giveToMailer(caller);
    ::chmod((caller + "/netmail").c_str(), 02775);
  }
  // One export pass as the tosser's user.
  [[nodiscard]] bool scan(const TestUsers& users) const {
    return test_support::runPeer(
        users.asMailer({"timeout", "-s", "INT", "20", "crashmail", "SCAN", "SETTINGS", prefs}),
        caller, caller + "/crashmail.out", 30);
  }
  [[nodiscard]] std::string log() const {
    return test_support::fileText(caller + "/crashmail.log");
  }
  // The packets in the outbound, by their extension (".out", ".hut", ...).
  [[nodiscard]] std::vector<std::string> packetKinds() const {
    std::vector<std::string> kinds;
    for (const auto& e : std::filesystem::recursive_directory_iterator(caller + "/outb"))
      if (e.is_regular_file()) kinds.push_back(e.path().extension().string());
    return kinds;
  }

  test_support::ScratchDir dir;
  std::string caller;
  std::string prefs;
};

// The viewer's side: the names stored as netmail requests as the caller user.
bool requestAsCaller(const TestUsers& users, const Tosser& tosser, const config::ListerConfig& c,
                     std::initializer_list<const char*> names) {
  return users.asCaller([&] {
    console::TestConsole con;
    return WriteNetmailRequests(con, request_test::tagListOf(names), c,
                                tosser.dir.file("ALLFILES.EXE"))
                   .isDone()
               ? 0
               : 1;
  }) == 0;
}

long count(const std::string& text, const std::string& what) {
  long n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CrashmailOtherUser, ARequestScannedThreeTimesIsExportedOnce) {
  if (const std::string why = TestUsers::whyNot("crashmail"); !why.empty()) GTEST_SKIP() << why;
  const TestUsers users;
  if (!users.made()) GTEST_SKIP() << "useradd could not make the test's users";
  const Tosser tosser(users);
  ASSERT_TRUE(requestAsCaller(
      users, tosser, request_test::netmailConfig(tosser.caller + "/netmail"), {"ONE.ZIP"}));
  ASSERT_TRUE(std::filesystem::exists(tosser.caller + "/netmail/2.msg"));
  for (int scan = 0; scan < 3; ++scan) ASSERT_TRUE(tosser.scan(users)) << scan << tosser.log();
  EXPECT_EQ(count(tosser.log(), "Exporting message #2 "), 1) << tosser.log();
  // crashmail's Sent mark stands in the message.
  const std::string msg = test_support::fileText(tosser.caller + "/netmail/2.msg");
  ASSERT_GE(msg.size(), 190u);
  EXPECT_NE(test_support::packetWord(msg, 186) & 0x0008, 0) << tosser.log();
}

TEST(CrashmailOtherUser, AHoldFlavourGoesOutHeldForPickup) {
  if (const std::string why = TestUsers::whyNot("crashmail"); !why.empty()) GTEST_SKIP() << why;
  const TestUsers users;
  if (!users.made()) GTEST_SKIP() << "useradd could not make the test's users";
  const Tosser tosser(users);
  config::ListerConfig c = request_test::netmailConfig(tosser.caller + "/netmail");
  c.hold = true;
  ASSERT_TRUE(requestAsCaller(users, tosser, c, {"ONE.ZIP"}));
  ASSERT_TRUE(tosser.scan(users)) << tosser.log();
  EXPECT_EQ(count(tosser.log(), "Exporting message #2 "), 1) << tosser.log();
  EXPECT_EQ(tosser.packetKinds(), std::vector<std::string>{".hut"}) << tosser.log();
}

}  // namespace
}  // namespace request
