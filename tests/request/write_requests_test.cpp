// The request output's choice of route: outbound files whenever an outbound
// directory is configured (a netmail directory as well makes no message),
// netmail requests with only a netmail directory, the .TAG file without either.
#include "request/write_requests.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/test_console.h"
#include "request_test_support.h"

namespace request {
namespace {

using request_test::WorkDir;

TEST(WriteRequests, TakesExactlyOneRoute) {
  const struct {
    const char* what;
    bool outbound, netmail;
    bool requestFile, message, tagFile;
  } cases[] = {
      {"outbound only", true, false, true, false, false},
      {"outbound and netmail: the outbound wins", true, true, true, false, false},
      {"netmail only", false, true, false, true, false},
      {"neither: the tag file", false, false, false, false, true},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    dir.makeDir("out");
    dir.makeDir("net");
    config::ListerConfig cfg = request_test::outboundConfig(dir.file("out"), dir.file("net"));
    cfg.outboundConfigured = c.outbound;
    cfg.netmailConfigured = c.netmail;
    console::TestConsole con;
    const RequestOutcome r = WriteRequests(con, request_test::tagListOf({"ONE.ZIP", "TWO.ARJ"}),
                                           cfg, dir.file("lists/ALLFILES.EXE"));
    ASSERT_TRUE(r.isDone()) << c.what;
    EXPECT_EQ(dir.exists("out/0119020F.REQ"), c.requestFile) << c.what;
    EXPECT_EQ(dir.exists("out/0119020F.CLO"), c.requestFile) << c.what;
    EXPECT_EQ(dir.exists("net/2.msg") && dir.exists("net/3.msg"), c.message) << c.what;
    EXPECT_EQ(std::filesystem::is_empty(dir.file("net")), !c.message) << c.what;
    EXPECT_EQ(dir.exists("ALLFILES.TAG"), c.tagFile) << c.what;
    EXPECT_EQ(con.screen(), console::TestConsole().screen()) << c.what;
  }
}

}  // namespace
}  // namespace request
