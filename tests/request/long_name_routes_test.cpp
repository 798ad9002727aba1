// Long file names through every route to the file that carries them, byte for
// byte: the .TAG file, the outbound request file, the .TAG file that keeps the
// names of a route that could not run, and the subjects of netmail messages
// (the longest name filling the subject field up to its closing NUL).
#include <gtest/gtest.h>

#include <string>

#include "console/test_console.h"
#include "request/write_requests.h"
#include "request_test_support.h"

namespace request {
namespace {

using request_test::WorkDir;

// The longest name there is (71 characters), one of today's lists, and one a
// cut to 12 would turn into another name.
const std::string kLongest =
    "linux-firmware-20221214-with-every-blob-for-every-known-device-1.tar.xz";
const std::string kToday = "linux-6.1.tar.gz";
const std::string kCutOnce = "A.BCDEFGHIJKLMNOP";

TagList longNames() {
  TagList list;
  for (const std::string* name : {&kLongest, &kToday, &kCutOnce}) (void)list.add(*name);
  return list;
}

TEST(LongNameRoutes, TheNamesStandWholeInTheFileOfEveryRoute) {
  ASSERT_EQ(kLongest.size(), kTagNameMax);
  ASSERT_EQ(longNames().size(), 3u);
  const std::string lines = kLongest + "\r\n" + kToday + "\r\n" + kCutOnce + "\r\n";
  enum class Route { tag, outbound, outboundWithoutBbsLine, netmailWithoutDirectory };
  const struct {
    const char* what;
    Route route;
    const char* file;  // where the names must be
  } cases[] = {
      {"the .TAG file", Route::tag, "ALLFILES.TAG"},
      {"the request file", Route::outbound, "out/0119020F.REQ"},
      {"no BBS line: the .TAG file", Route::outboundWithoutBbsLine, "ALLFILES.TAG"},
      {"netmail not saved: the .TAG file", Route::netmailWithoutDirectory, "ALLFILES.TAG"},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    dir.makeDir("out");
    config::ListerConfig config;
    switch (c.route) {
      case Route::tag:
        break;
      case Route::outbound:
        config = request_test::outboundConfig(dir.file("out"));
        break;
      case Route::outboundWithoutBbsLine:
        config.outboundConfigured = true;
        config.outboundPath = dir.file("out");
        break;
      case Route::netmailWithoutDirectory:
        config = request_test::netmailConfig(dir.file("net"));
        break;
    }
    console::TestConsole con;
    (void)WriteRequests(con, longNames(), config, dir.file("ALLFILES.EXE"));
    EXPECT_EQ(dir.read(c.file), lines) << c.what;
  }
}

TEST(LongNameRoutes, EachNetmailSubjectIsTheWholeName) {
  WorkDir dir;
  dir.makeDir("net");
  console::TestConsole con;
  ASSERT_TRUE(
      WriteRequests(con, longNames(), request_test::netmailConfig(dir.file("net")), "ALLFILES.EXE")
          .isDone());
  const std::string* names[] = {&kLongest, &kToday, &kCutOnce};
  for (int i = 0; i < 3; ++i) {
    // An empty directory's first message is 2.msg.
    const std::string bytes = dir.read("net/" + std::to_string(i + 2) + ".msg");
    ASSERT_GE(bytes.size(), 144u);
    // The subject field: 72 bytes from offset 72, the name and NULs after it.
    std::string field = *names[i];
    field.resize(72, '\0');
    EXPECT_EQ(bytes.substr(72, 72), field) << *names[i];
  }
}

}  // namespace
}  // namespace request
