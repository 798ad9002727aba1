// VIVOVERA.CFG lines of the malformed kinds the parse takes as they come
// (no colon, no slash, no flavour, numbers past 16 bits, a line 1 too short)
// carried through the parse to the files the request output writes: the
// names are built from whatever the parse yields, and nothing fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/lister_config.h"
#include "console/test_console.h"
#include "request/write_requests.h"
#include "request_test_support.h"

namespace request {
namespace {

using request_test::tagListOf;
using request_test::WorkDir;

// Every file under `root`, as paths relative to it, sorted.
std::vector<std::string> filesUnder(const std::string& root) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file())
      names.push_back(std::filesystem::relative(e.path(), root).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(MalformedConfig, TheOutboundFilesAreNamedAsTheParseGoes) {
  const struct {
    const char* what;
    const char* bbsLine;
    std::vector<std::string> files;  // under the scratch directory, VIVOVERA.CFG aside
  } cases[] = {
      {"the worked form", "ALLFILES.EXE 2:281/527 C", {"out/0119020F.CLO", "out/0119020F.REQ"}},
      {"no colon: zone 0, a zone outbound",
       "ALLFILES.EXE 281/527 C",
       {"out.000/0119020F.CLO", "out.000/0119020F.REQ"}},
      {"no slash: net 0, the node from the start",
       "ALLFILES.EXE 2:281 527 C",
       {"out/00000119.527 CLO", "out/00000119.REQ"}},
      {"no flavour: node 0, the node's digits the flavour",
       "ALLFILES.EXE 2:281/527",
       {"out/01190000.527LO", "out/01190000.REQ"}},
      {"blanks before a lower-case flavour",
       "  allfiles.exe   2:281/527    h  ",
       {"out/0119020F.HLO", "out/0119020F.REQ"}},
      {"numbers keep their low 16 bits",
       "ALLFILES.EXE 2:99999/70000 N",
       {"out/869F1170.FLO", "out/869F1170.REQ"}},
      {"zone 21 of another zone",
       "ALLFILES.EXE 21:1/2 D",
       {"out.015/00010002.DLO", "out.015/00010002.REQ"}},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    dir.makeDir("out");
    dir.write("VIVOVERA.CFG", "Outbound " + dir.file("out") +
                                  "\r\nNetmail \r\n2\r\n280\r\n1\r\n0\r\n" + c.bbsLine + "\r\n");
    config::ListerConfig cfg;
    ASSERT_EQ(config::LoadConfig(dir.file("ALLFILES.EXE"), cfg), dos::DosError::ok) << c.what;
    console::TestConsole con;
    const RequestOutcome r =
        WriteRequests(con, tagListOf({"ONE.ZIP"}), cfg, dir.file("ALLFILES.EXE"));
    ASSERT_TRUE(r.isDone()) << c.what << ": " << r.code << " " << r.path;
    std::vector<std::string> files = filesUnder(dir.path());
    files.erase(std::remove(files.begin(), files.end(), "VIVOVERA.CFG"), files.end());
    EXPECT_EQ(files, c.files) << c.what;
  }
}

TEST(MalformedConfig, AShortFirstLineIsTheTagModeAndAGarbledAddressIsZero) {
  {
    WorkDir dir;
    dir.write("VIVOVERA.CFG", "Outbound\r\nNetmail\r\n2\r\n");  // 8 and 7 characters
    config::ListerConfig cfg;
    ASSERT_EQ(config::LoadConfig("ALLFILES.EXE", cfg), dos::DosError::ok);
    console::TestConsole con;
    ASSERT_TRUE(WriteRequests(con, tagListOf({"ONE.ZIP"}), cfg, "ALLFILES.EXE").isDone());
    EXPECT_EQ(dir.read("ALLFILES.TAG"), "ONE.ZIP\r\n");
  }
  {
    // A netmail set-up whose own address lines are garbage: zone 0, no INTL line.
    WorkDir dir;
    dir.makeDir("net");
    dir.write("VIVOVERA.CFG", "Outbound \r\nNetmail " + dir.file("net") +
                                  "\r\ntwo\r\n280 \r\n-1\r\n\r\nALLFILES.EXE x:y/z\r\n");
    config::ListerConfig cfg;
    ASSERT_EQ(config::LoadConfig("ALLFILES.EXE", cfg), dos::DosError::ok);
    console::TestConsole con;
    ASSERT_TRUE(WriteRequests(con, tagListOf({"ONE.ZIP"}), cfg, "ALLFILES.EXE").isDone());
    const std::string msg = dir.read("net/2.msg");
    ASSERT_GT(msg.size(), 190u);
    EXPECT_EQ(msg.substr(190), std::string("\x01PID: REVIDUDARO v1.21\r") + '\0');
  }
}

}  // namespace
}  // namespace request
