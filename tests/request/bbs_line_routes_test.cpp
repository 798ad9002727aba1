// BBS lines of VIVOVERA.CFG carried through the parse and the request output
// to the files written on a real disk: good lines (a domain, tabs, no zone, a
// point, another zone) give the outbound files where binkd looks for them, and
// a refused line addresses nothing: the names go to the .TAG file and the
// console line names the file, the line and what is wrong (exit code 1), by
// the outbound route and by the netmail route alike.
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

// Every file under `root` but VIVOVERA.CFG, as paths relative to it, sorted.
std::vector<std::string> filesUnder(const std::string& root) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().filename() != "VIVOVERA.CFG")
      names.push_back(std::filesystem::relative(e.path(), root).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string trimmedRow(const console::TestConsole& con, int row) {
  std::string text = con.screen().rowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The caller 2:280/1 with an outbound `out` and/or a netmail directory `net`.
std::string cfgFor(const WorkDir& dir, bool outbound, const std::string& bbsLine) {
  return "Outbound " + (outbound ? dir.file("out") : std::string()) + "\r\nNetmail " +
         (outbound ? std::string() : dir.file("net")) + "\r\n2\r\n280\r\n1\r\n0\r\n" + bbsLine +
         "\r\n";
}

const char* const kRefusedFlavour =
    "VIVOVERA.CFG line 7: the flavour X is not one of N, F, C, I, D, H; the names are in "
    "ALLFILES.TAG.";

TEST(BbsLineRoutes, TheOutboundFilesLieWhereTheAddressSays) {
  const struct {
    const char* what;
    const char* bbsLine;
    std::vector<std::string> files;
    int exitCode;      // 0: done
    const char* line;  // the console's first row
  } cases[] = {
      {"the plain form",
       "ALLFILES.EXE 2:281/527 C",
       {"out/0119020F.CLO", "out/0119020F.REQ"},
       0,
       ""},
      {"a domain and tabs",
       "ALLFILES.EXE\t2:281/527@fidonet\tc",
       {"out/0119020F.CLO", "out/0119020F.REQ"},
       0,
       ""},
      {"no zone: the own zone's outbound",
       "ALLFILES.EXE 281/527 C",
       {"out/0119020F.CLO", "out/0119020F.REQ"},
       0,
       ""},
      {"a point: the boss's point directory, made",
       "ALLFILES.EXE 2:281/527.3 C",
       {"out/0119020f.pnt/00000003.CLO", "out/0119020f.pnt/00000003.REQ"},
       0,
       ""},
      {"a point of another zone: both directories made",
       "ALLFILES.EXE 1:105/42.10 D",
       {"out.001/0069002a.pnt/0000000A.DLO", "out.001/0069002a.pnt/0000000A.REQ"},
       0,
       ""},
      {"zone 21 of another zone",
       "ALLFILES.EXE 21:1/2 f",
       {"out.015/00010002.FLO", "out.015/00010002.REQ"},
       0,
       ""},
      // Zones are compared as numbers: 02 is the own zone, whose outbound binkd scans.
      {"zone 02 is the own zone",
       "ALLFILES.EXE 02:281/527 C",
       {"out/0119020F.CLO", "out/0119020F.REQ"},
       0,
       ""},
      // Cut to three digits, zone 4097 would be written where binkd sends to zone 1.
      {"a zone past three hexadecimal digits",
       "ALLFILES.EXE 4097:281/527 C",
       {"ALLFILES.TAG"},
       1,
       "VIVOVERA.CFG line 7: the zone 4097 is more than the outbound's three hexadecimal digits "
       "hold (4095); the names are in ALLFILES.TAG."},
      {"another flavour letter", "ALLFILES.EXE 2:281/527 X", {"ALLFILES.TAG"}, 1, kRefusedFlavour},
      {"no flavour",
       "ALLFILES.EXE 2:281/527",
       {"ALLFILES.TAG"},
       1,
       "VIVOVERA.CFG line 7: no flavour after the address; the names are in ALLFILES.TAG."},
      {"no slash",
       "ALLFILES.EXE 2:281 527 C",
       {"ALLFILES.TAG"},
       1,
       "VIVOVERA.CFG line 7: the address 281 has no / between net and node; the names are in "
       "ALLFILES.TAG."},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    dir.makeDir("out");
    dir.write("VIVOVERA.CFG", cfgFor(dir, true, c.bbsLine));
    config::ListerConfig cfg;
    ASSERT_EQ(config::LoadConfig(dir.file("ALLFILES.EXE"), cfg), dos::DosError::ok) << c.what;
    console::TestConsole con;
    const RequestOutcome r =
        WriteRequests(con, tagListOf({"ONE.ZIP", "TWO.ARJ"}), cfg, dir.file("ALLFILES.EXE"));
    EXPECT_EQ(filesUnder(dir.path()), c.files) << c.what;
    if (c.exitCode == 0) {
      EXPECT_TRUE(r.isDone()) << c.what << ": " << dos::code(r.failure.error) << " "
                              << r.failure.path;
      EXPECT_EQ(dir.read(c.files[1]), "ONE.ZIP\r\nTWO.ARJ\r\n") << c.what;
    } else {
      EXPECT_EQ(r.kind, RequestOutcome::Kind::stop) << c.what;
      EXPECT_EQ(r.code, c.exitCode) << c.what;
      EXPECT_EQ(dir.read("ALLFILES.TAG"), "ONE.ZIP\r\nTWO.ARJ\r\n") << c.what;
    }
    // Wrapped at 80 columns: the line as one text.
    EXPECT_EQ(trimmedRow(con, 1) + trimmedRow(con, 2), c.line) << c.what;
  }
}

TEST(BbsLineRoutes, TheNetmailRouteAddressesAPointOrNothing) {
  {
    // A point: TOPT carries it; INTL names the boss.
    WorkDir dir;
    dir.makeDir("net");
    dir.write("VIVOVERA.CFG", cfgFor(dir, false, "ALLFILES.EXE 2:281/527.3@fidonet N"));
    config::ListerConfig cfg;
    ASSERT_EQ(config::LoadConfig(dir.file("ALLFILES.EXE"), cfg), dos::DosError::ok);
    console::TestConsole con;
    const RequestOutcome r =
        WriteRequests(con, tagListOf({"ONE.ZIP"}), cfg, dir.file("ALLFILES.EXE"));
    ASSERT_TRUE(r.isDone());
    EXPECT_EQ(r.summary,
              "1 netmail file request for 2:281/527.3 saved in " + dir.file("net") + " (2.msg)");
    const std::string msg = dir.read("net/2.msg");
    ASSERT_GT(msg.size(), 190u);
    EXPECT_EQ(msg.substr(190), std::string("\x01TOPT 3\r\x01INTL 2:281/527 2:280/1\r"
                                           "\x01PID: REVIDUDARO v1.21\r") +
                                   '\0');
  }
  for (const char* bbsLine : {"ALLFILES.EXE 2:281/527 X", "NEWFILES.EXE 2:281/527 C"}) {
    WorkDir dir;
    dir.makeDir("net");
    dir.write("VIVOVERA.CFG", cfgFor(dir, false, bbsLine));
    config::ListerConfig cfg;
    ASSERT_EQ(config::LoadConfig(dir.file("ALLFILES.EXE"), cfg), dos::DosError::ok);
    console::TestConsole con;
    const RequestOutcome r =
        WriteRequests(con, tagListOf({"ONE.ZIP", "TWO.ARJ"}), cfg, dir.file("ALLFILES.EXE"));
    EXPECT_EQ(r.kind, RequestOutcome::Kind::stop) << bbsLine;
    EXPECT_EQ(r.code, 1) << bbsLine;
    EXPECT_EQ(filesUnder(dir.path()), std::vector<std::string>{"ALLFILES.TAG"}) << bbsLine;
    EXPECT_EQ(dir.read("ALLFILES.TAG"), "ONE.ZIP\r\nTWO.ARJ\r\n") << bbsLine;
    EXPECT_EQ(trimmedRow(con, 1) + trimmedRow(con, 2),
              bbsLine[0] == 'A'
                  ? kRefusedFlavour
                  : "VIVOVERA.CFG has no line for ALLFILES.EXE; the names are in ALLFILES.TAG.")
        << bbsLine;
  }
}

// A path is taken whole: cut where DOS would have cut it (79 characters of
// the line), it names another directory, which may well exist.
TEST(BbsLineRoutes, ALongOutboundPathIsTakenWholeWithADirectoryAtTheCut) {
  WorkDir dir;
  const std::string outbound = dir.file(std::string(80, 'o'));
  const std::string cut = ("Outbound " + outbound).substr(9, 79 - 9);
  ASSERT_LT(cut.size(), outbound.size());
  std::filesystem::create_directory(outbound);
  std::filesystem::create_directory(cut);
  dir.write("VIVOVERA.CFG", "Outbound " + outbound + "\r\nNetmail\r\n2\r\n280\r\n1\r\n0\r\n" +
                                "ALLFILES.EXE 2:281/527 C\r\n");
  config::ListerConfig cfg;
  ASSERT_EQ(config::LoadConfig(dir.file("ALLFILES.EXE"), cfg), dos::DosError::ok);
  console::TestConsole con;
  const RequestOutcome r =
      WriteRequests(con, tagListOf({"ONE.ZIP"}), cfg, dir.file("ALLFILES.EXE"));
  ASSERT_TRUE(r.isDone()) << r.failure.path;
  EXPECT_EQ(test_support::readBytes(outbound + "/0119020F.REQ"), "ONE.ZIP\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(cut));
}

TEST(BbsLineRoutes, AShortFirstLineIsTheTagMode) {
  WorkDir dir;
  dir.write("VIVOVERA.CFG", "Outbound\r\nNetmail\r\n2\r\n");  // 8 and 7 characters
  config::ListerConfig cfg;
  ASSERT_EQ(config::LoadConfig("ALLFILES.EXE", cfg), dos::DosError::ok);
  console::TestConsole con;
  const RequestOutcome r = WriteRequests(con, tagListOf({"ONE.ZIP"}), cfg, "ALLFILES.EXE");
  ASSERT_TRUE(r.isDone());
  EXPECT_EQ(dir.read("ALLFILES.TAG"), "ONE.ZIP\r\n");
  EXPECT_EQ(r.summary, "1 name written to ALLFILES.TAG");
}

}  // namespace
}  // namespace request
