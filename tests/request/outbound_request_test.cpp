// The outbound route on real files: the request file made or appended to (cut
// before an end mark in its last 128 bytes), the flow file made only when
// missing and named in upper case, the zone outbound made on demand, the
// names kept in the .TAG file when there is no BBS line, and the run-time
// errors of every file that cannot be made or written, which stop the steps
// after them and leave nothing cut short.
#include "request/outbound_request.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "console/test_console.h"
#include "request/route_report.h"
#include "request_test_support.h"
#include "tests/support/unprivileged.h"

namespace request {
namespace {

using request_test::outboundConfig;
using request_test::tagListOf;
using request_test::WorkDir;

// The tests below spell out the lines these two names give, in this order, so a change here means
// changing nearly every expected file text with it.
const TagList kTwo = tagListOf({"ONE.ZIP", "TWO.ARJ"});

// The whole route on `dir`/out for the BBS 2:281/527 with flavour c.
RequestOutcome run(const WorkDir& dir, const TagList& list = kTwo,
                   const config::ListerConfig* cfg = nullptr) {
  console::TestConsole con;
  // A configuration passed in replaces the default one whole, so the caller must have put its
  // outbound paths inside `dir` itself.
  const config::ListerConfig c = cfg != nullptr ? *cfg : outboundConfig(dir.file("out"));
  // The console dies with this call. A test that checks the screen calls WriteOutboundRequest with
  // a console of its own instead.
  return WriteOutboundRequest(con, list, c, dir.file("ALLFILES.EXE"));
}

// The entries of a directory, sorted.
std::vector<std::string> entries(const std::string& path) {
  std::vector<std::string> names;
  // A directory is read in no fixed order, so only the sorted names can be compared with a list.
  // Subdirectories are named but not entered, and a path that does not exist throws.
  for (const auto& e : std::filesystem::directory_iterator(path))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The file name is the BBS's net and node, four hex digits each: 281 is 0119 and 527 is 020F,
// which gives 0119020F.
TEST(OutboundRequest, MakesTheRequestFileAndAnEmptyUpperCaseFlowFile) {
  WorkDir dir;
  dir.makeDir("out");
  const RequestOutcome r = run(dir);
  ASSERT_TRUE(r.isDone());
  EXPECT_EQ(r.summary, "2 file requests for 2:281/527 added to " + dir.file("out/0119020F.REQ"));
  EXPECT_EQ(dir.read("out/0119020F.REQ"), "ONE.ZIP\r\nTWO.ARJ\r\n");
  // The listing is compared whole, so a busy flag left behind after the run would fail here too.
  EXPECT_EQ(entries(dir.file("out")), (std::vector<std::string>{"0119020F.CLO", "0119020F.REQ"}));
  EXPECT_EQ(std::filesystem::file_size(dir.file("out/0119020F.CLO")), 0u);
}

TEST(OutboundRequest, FlowFileNamesForTheFlavours) {
  const struct {
    const char* configured;
    const char* written;
  } cases[] = {
      {"0119020F.cLO", "0119020F.CLO"}, {"0119020F.FLO", "0119020F.FLO"},
      {"0119020F.hLO", "0119020F.HLO"}, {"0119020F.ILO", "0119020F.ILO"},
      {"0119020F.dLO", "0119020F.DLO"},
  };
  for (const auto& c : cases) {
    // Only the last part of the path may change. The directory is in mixed case and has a dot of
    // its own, so upper-casing the whole path, or all from the first dot on, would show as a wrong
    // directory.
    EXPECT_EQ(flowFileNameAsWritten(std::string("/home/me/Out.dir/") + c.configured),
              std::string("/home/me/Out.dir/") + c.written);
  }
  // No forward slash here: a search for that alone would take the whole path for the file name and
  // turn mail and out into upper case.
  EXPECT_EQ(flowFileNameAsWritten("C:\\mail\\out\\0119020F.cLO"), "C:\\mail\\out\\0119020F.CLO");
}

// The window for the end mark is exact. A mark followed by 127 bytes is the 128th byte from the
// end and is cut with all that follows it. With 128 bytes and CR LF after it, it is the 131st and
// stays as plain data. Where the window holds two marks, the first one counts.
TEST(OutboundRequest, AppendsToAnExistingRequestFile) {
  const struct {
    const char* what;
    // The end of the old text decides what goes before the first new name: after "OLD.ZIP" a CR
    // LF, after "OLD.ZIP\r" only the missing LF, after "OLD.ZIP\n" nothing. When the mark is the
    // window's first byte, the last byte kept lies outside the window, yet it still has to be
    // looked at.
    std::string before;
    // When every name is there already, nothing is written, not even the missing end of the last
    // line. In the case of the reading's pieces, 65531 x and CR LF make 65533 bytes, so TWO is the
    // end of the first 65536 bytes and .ARJ the start of the next; a search piece by piece would
    // miss the name and add it twice.
    std::string after;
  } cases[] = {
      {"plain lines", "OLD.ZIP\r\n", "OLD.ZIP\r\nONE.ZIP\r\nTWO.ARJ\r\n"},
      {"empty file", "", "ONE.ZIP\r\nTWO.ARJ\r\n"},
      {"end mark at the end", "OLD.ZIP\r\n\x1a", "OLD.ZIP\r\nONE.ZIP\r\nTWO.ARJ\r\n"},
      {"end mark with bytes after it", "OLD.ZIP\r\n\x1aJUNK\x1aMORE JUNK FOR LONGER",
       "OLD.ZIP\r\nONE.ZIP\r\nTWO.ARJ\r\n"},
      {"end mark 128 bytes from the end", "A\r\n\x1a" + std::string(127, 'x'),
       "A\r\nONE.ZIP\r\nTWO.ARJ\r\n"},
      {"end mark further back than 128 bytes is kept", "A\r\n\x1a" + std::string(128, 'x') + "\r\n",
       "A\r\n\x1a" + std::string(128, 'x') + "\r\nONE.ZIP\r\nTWO.ARJ\r\n"},
      {"a last line without its end", "OLD.ZIP", "OLD.ZIP\r\nONE.ZIP\r\nTWO.ARJ\r\n"},
      {"a last line ended by a lone CR", "OLD.ZIP\r", "OLD.ZIP\r\nONE.ZIP\r\nTWO.ARJ\r\n"},
      {"a last line ended by a lone LF", "OLD.ZIP\n", "OLD.ZIP\nONE.ZIP\r\nTWO.ARJ\r\n"},
      {"no line end before the end mark", "OLD.ZIP\x1aJUNK", "OLD.ZIP\r\nONE.ZIP\r\nTWO.ARJ\r\n"},
      {"the byte before a mark at the window's start",
       "OLD.ZIP" + std::string(1, '\x1a') + std::string(127, 'x'),
       "OLD.ZIP\r\nONE.ZIP\r\nTWO.ARJ\r\n"},
      // A name asked for already (a line's first word, the same bytes) is
      // not asked for again.
      {"a name asked for already", "ONE.ZIP\r\n", "ONE.ZIP\r\nTWO.ARJ\r\n"},
      {"asked for with a password and a time", "TWO.ARJ !pw +1700000000\r\n",
       "TWO.ARJ !pw +1700000000\r\nONE.ZIP\r\n"},
      {"blanks before the name", " \tONE.ZIP\r\n", " \tONE.ZIP\r\nTWO.ARJ\r\n"},
      {"another case is another name", "one.zip\r\n", "one.zip\r\nONE.ZIP\r\nTWO.ARJ\r\n"},
      {"a longer name that begins with it", "ONE.ZIP2\r\nXTWO.ARJ\r\n",
       "ONE.ZIP2\r\nXTWO.ARJ\r\nONE.ZIP\r\nTWO.ARJ\r\n"},
      {"both there, the last line without its end", "TWO.ARJ\r\nONE.ZIP", "TWO.ARJ\r\nONE.ZIP"},
      {"a name after the end mark is no request", "OLD\r\n\x1aONE.ZIP\r\n",
       "OLD\r\nONE.ZIP\r\nTWO.ARJ\r\n"},
      {"a name across the reading's pieces", std::string(65536 - 5, 'x') + "\r\nTWO.ARJ\r\n",
       std::string(65536 - 5, 'x') + "\r\nTWO.ARJ\r\nONE.ZIP\r\n"},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    dir.write("out/0119020F.REQ", c.before);
    // A failed ASSERT leaves the whole test, so the cases after it are not run; the EXPECT below
    // lets them go on.
    ASSERT_TRUE(run(dir).isDone()) << c.what;
    EXPECT_EQ(dir.read("out/0119020F.REQ"), c.after) << c.what;
  }
}

TEST(OutboundRequest, AnExistingFlowFileIsLeftAsItWasInAnyCase) {
  for (const char* name : {"0119020F.CLO", "0119020f.clo", "0119020F.cLO"}) {
    WorkDir dir;
    // A flow file may list attachments still waiting to be sent. Making it anew would lose them,
    // so its text must come through unchanged.
    dir.write(std::string("out/") + name, "^/files/attach.zip\r\n");
    dir.write("out/0119020f.req", "OLD.ZIP\r\n");
    ASSERT_TRUE(run(dir).isDone()) << name;
    EXPECT_EQ(dir.read(std::string("out/") + name), "^/files/attach.zip\r\n") << name;
    // The request file too is found in another case; no second one is made.
    EXPECT_EQ(dir.read("out/0119020f.req"), "OLD.ZIP\r\nONE.ZIP\r\nTWO.ARJ\r\n") << name;
    // Two entries are the flow file and the request file as they were named before. A new one in
    // upper case beside either would make three.
    EXPECT_EQ(entries(dir.file("out")).size(), 2u) << name;
  }
}

TEST(OutboundRequest, RequestingAgainInALaterRunAddsOnlyWhatIsNotThereYet) {
  WorkDir dir;
  dir.makeDir("out");
  ASSERT_TRUE(run(dir).isDone());
  // One name of each sort: ONE.ZIP is in the file from the first run and is passed over, NEW.LZH
  // goes after the lines already there.
  RequestOutcome r = run(dir, tagListOf({"ONE.ZIP", "NEW.LZH"}));
  ASSERT_TRUE(r.isDone());
  EXPECT_EQ(dir.read("out/0119020F.REQ"), "ONE.ZIP\r\nTWO.ARJ\r\nNEW.LZH\r\n");
  // The exit line counts what was added.
  EXPECT_EQ(r.summary, "1 file request for 2:281/527 added to " + dir.file("out/0119020F.REQ") +
                           "; 1 name was in it already");
  // With nothing left to add the run is still a success, not a failure: the file stays the same
  // and the summary counts 0.
  r = run(dir);
  ASSERT_TRUE(r.isDone());
  EXPECT_EQ(dir.read("out/0119020F.REQ"), "ONE.ZIP\r\nTWO.ARJ\r\nNEW.LZH\r\n");
  EXPECT_EQ(r.summary, "0 file requests for 2:281/527 added to " + dir.file("out/0119020F.REQ") +
                           "; 2 names were in it already");
}

TEST(OutboundRequest, EveryRequestLineCarriesTheBbssPassword) {
  WorkDir dir;
  dir.write("out/0119020F.REQ", "OLD.ZIP !secret\r\n");
  config::ListerConfig c = outboundConfig(dir.file("out"));
  c.password = "secret";
  // OLD.ZIP stands between the two new names and is already asked for, with the password on its
  // line. It is recognised by the line's first word, and skipping it must not stop TWO.ARJ after
  // it.
  ASSERT_TRUE(run(dir, tagListOf({"ONE.ZIP", "OLD.ZIP", "TWO.ARJ"}), &c).isDone());
  EXPECT_EQ(dir.read("out/0119020F.REQ"),
            "OLD.ZIP !secret\r\nONE.ZIP !secret\r\nTWO.ARJ !secret\r\n");
}

TEST(OutboundRequest, AZoneOutboundIsMadeBesideAnExistingOutbound) {
  WorkDir dir;
  // Only the plain outbound is there; out.001 is not. This is what sets the case apart from the
  // missing outbound further down, where out does not exist either and nothing is made.
  dir.makeDir("out");
  config::ListerConfig c = outboundConfig(dir.file("out.001"));
  c.zoneOutbound = true;
  ASSERT_TRUE(run(dir, kTwo, &c).isDone());
  EXPECT_EQ(dir.read("out.001/0119020F.REQ"), "ONE.ZIP\r\nTWO.ARJ\r\n");
  EXPECT_TRUE(dir.exists("out.001/0119020F.CLO"));
}

// binkd opens only the lower-case names it builds: one of another case beside
// them (another tool made it) is left alone, and the exact one is made.
TEST(OutboundRequest, TheZoneOutboundAndPointDirectoryAreTheExactLowerCaseNames) {
  // These cases need a file system that tells upper from lower case, as out.00a and out.00A must
  // be two directories. The ending is the zone in three hex digits: zone 10 gives 00a.
  const struct {
    const char* what;
    std::vector<const char*> present;  // directories there before
    const char* request;               // as the configuration builds it
    int zone;
    std::uint16_t point;
    const char* written;  // where the request and flow file go
    std::vector<const char*> leftEmpty;
  } cases[] = {
      {.what = "an upper-case zone outbound beside",
       .present = {"out", "out.00A"},
       .request = "out.00a/0119020F.REQ",
       .zone = 10,
       .point = 0,
       .written = "out.00a",
       .leftEmpty = {"out.00A"}},
      {.what = "an upper-case point directory beside",
       .present = {"out", "out/0119020F.PNT"},
       .request = "out/0119020f.pnt/00000003.REQ",
       .zone = 2,
       .point = 3,
       .written = "out/0119020f.pnt",
       .leftEmpty = {"out/0119020F.PNT"}},
      {.what = "both of another case beside",
       .present = {"out", "OUT.00A", "OUT.00A/0119020F.PNT"},
       .request = "out.00a/0119020f.pnt/00000003.REQ",
       .zone = 10,
       .point = 3,
       .written = "out.00a/0119020f.pnt",
       .leftEmpty = {"OUT.00A/0119020F.PNT"}},
      {.what = "the outbound written in another case",
       .present = {"out"},
       .request = "OUT.00a/0119020F.REQ",
       .zone = 10,
       .point = 0,
       .written = "out.00a",
       .leftEmpty = {}},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    for (const char* d : c.present) dir.makeDir(d);
    config::ListerConfig cfg = outboundConfig(dir.file("out"));
    cfg.requestFileName = dir.file(c.request);
    // The last three characters, REQ, are replaced, so 0119020F.REQ becomes 0119020F.cLO in the
    // same directory.
    cfg.flowFileName = cfg.requestFileName.substr(0, cfg.requestFileName.size() - 3) + "cLO";
    // In this table zone 2 uses the plain outbound, and any other zone one of its own.
    cfg.zoneOutbound = c.zone != 2;
    // The cast is needed: an int variable does not go into a 16-bit field inside braces without
    // it.
    cfg.bbsAddress = {static_cast<std::uint16_t>(c.zone), 281, 527, c.point};
    const RequestOutcome r = run(dir, kTwo, &cfg);
    ASSERT_TRUE(r.isDone()) << c.what;
    // For a point the node's number moves into the directory name, 0119020f.pnt, and the files are
    // named after the point: 3 gives 00000003.
    const std::string node = c.point == 0 ? "0119020F" : "00000003";
    EXPECT_EQ(entries(dir.file(c.written)),
              (std::vector<std::string>{node + ".CLO", node + ".REQ"}))
        << c.what;
    // The summary must show the path really used: in the last case that is out.00a, though the
    // configuration says OUT.00a.
    EXPECT_EQ(r.summary, "2 file requests for " + addressText(cfg.bbsAddress) + " added to " +
                             dir.file(std::string(c.written) + "/" + node + ".REQ"))
        << c.what;
    for (const char* d : c.leftEmpty) EXPECT_TRUE(entries(dir.file(d)).empty()) << c.what << d;
  }
}

TEST(OutboundRequest, AMissingOutboundIsPathNotFoundAndKeepsTheNamesInTheTagFile) {
  for (bool zone : {false, true}) {
    WorkDir dir;
    config::ListerConfig c = outboundConfig(dir.file(zone ? "out.001" : "out"));
    c.zoneOutbound = zone;
    console::TestConsole con;
    const RequestOutcome r = WriteOutboundRequest(con, kTwo, c, dir.file("ALLFILES.EXE"));
    EXPECT_EQ(r.kind, RequestOutcome::Kind::runTimeError) << zone;
    EXPECT_EQ(dos::code(r.failure.error), 3) << zone;
    EXPECT_EQ(r.failure.site, dos::CheckSite::busyFlagTake) << zone;  // the flag is made first
    // The listing is of the work directory itself, so it also shows that neither out nor out.001
    // was made on the way to the error.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"ALLFILES.TAG"}) << zone;
    EXPECT_EQ(dir.read("ALLFILES.TAG"), "ONE.ZIP\r\nTWO.ARJ\r\n") << zone;
    std::string line = "The request could not be written; the names are in ALLFILES.TAG.";
    // rowText gives the full 80 columns with their blanks, so the expected line is padded to
    // match.
    line.resize(80, ' ');
    EXPECT_EQ(con.screen().rowText(1), line) << zone;
  }
}

TEST(OutboundRequest, ARequestFileThatIsADirectoryStopsBeforeTheFlowFile) {
  WorkDir dir;
  // A directory under the request file's own name lets the busy flag be taken and then makes the
  // open fail, which tests that the flag is removed on the way out.
  dir.makeDir("out/0119020F.REQ");
  const RequestOutcome r = run(dir);
  EXPECT_EQ(r.kind, RequestOutcome::Kind::runTimeError);
  EXPECT_EQ(dos::code(r.failure.error), 5);
  EXPECT_EQ(r.failure.site, dos::CheckSite::requestFileOpen);
  EXPECT_EQ(r.failure.path, dir.file("out/0119020F.REQ"));
  // No flow file, and the busy flag is gone again.
  EXPECT_EQ(entries(dir.file("out")), std::vector<std::string>{"0119020F.REQ"});
}

TEST(OutboundRequest, FilesThatCannotBeWrittenAreAccessDenied) {
  namespace fs = std::filesystem;
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const struct {
    const char* what;
    bool readOnlyRequest;  // else the outbound directory cannot be written
  } cases[] = {{"read-only request file", true}, {"outbound that cannot be written", false}};
  for (const auto& c : cases) {
    WorkDir dir;
    dir.write("out/0119020F.REQ", "OLD.ZIP\r\n");
    if (c.readOnlyRequest) {
      fs::permissions(dir.file("out/0119020F.REQ"), readOnly);
    } else {
      // The owner's search permission stays, so the files inside can still be reached; what fails
      // is making a new one, and the busy flag is the first to be made.
      fs::permissions(dir.file("out"), readOnly | fs::perms::owner_exec);
    }
    // Root is not held back by permission bits, so the route has to run without those rights. The
    // values are brought out and checked after the call.
    const auto seen = test_support::runUnprivileged(dir.path(), [&] {
      const RequestOutcome r = run(dir);
      return std::tuple{r.kind,
                        dos::code(r.failure.error),
                        dir.read("out/0119020F.REQ"),
                        static_cast<int>(entries(dir.file("out")).size()),
                        r.failure.path,
                        r.failure.site};
    });
    if (seen.skipped) GTEST_SKIP() << seen.reason;
    ASSERT_TRUE(seen.seen) << seen.reason;
    // The names are bound by position and must follow the tuple's order. request and path are both
    // strings, so swapping them would still compile.
    const auto [kind, code, request, count, path, site] = *seen.seen;
    EXPECT_EQ(kind, RequestOutcome::Kind::runTimeError) << c.what;
    EXPECT_EQ(code, 5) << c.what;
    // The file refused: the request file, or the busy flag that comes first.
    EXPECT_EQ(path, dir.file(c.readOnlyRequest ? "out/0119020F.REQ" : "out/0119020f.bsy"))
        << c.what;
    EXPECT_EQ(site,
              c.readOnlyRequest ? dos::CheckSite::requestFileOpen : dos::CheckSite::busyFlagTake)
        << c.what;
    EXPECT_EQ(request, "OLD.ZIP\r\n") << c.what;
    EXPECT_EQ(count, 1) << c.what;  // no flow file, no flag left
  }
}

// A request or flow file that is there but cannot be read is no missing one:
// taken for missing, a write-only request file would be made anew (its old
// lines lost) and an unreadable flow file passed by in silence.
TEST(OutboundRequest, FilesThatAreThereButCannotBeReadAreAccessDenied) {
  const struct {
    const char* what;
    const char* unreadable;  // the file in out/ that only its owner may write
    // The request file is finished before the flow file is looked at, and a failure there does not
    // take it back: in the second case the new names are in it although the run ends in an error.
    const char* request;     // the request file after the run
  } cases[] = {
      {.what = "write-only request file", .unreadable = "0119020F.REQ", .request = "OLD.ZIP\r\n"},
      {.what = "write-only flow file",
       .unreadable = "0119020F.CLO",
       .request = "OLD.ZIP\r\nONE.ZIP\r\nTWO.ARJ\r\n"},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    dir.write("out/0119020F.REQ", "OLD.ZIP\r\n");
    dir.write("out/0119020F.CLO", "flow");
    const std::string unreadable = dir.file(std::string("out/") + c.unreadable);
    // Mode 0200 lets the owner write but not read, so opening the file just to append would
    // succeed; it is the reading that must be refused.
    ASSERT_EQ(::chmod(unreadable.c_str(), 0200), 0);
    const auto seen = test_support::runUnprivileged(dir.path(), [&] {
      const RequestOutcome r = run(dir);
      return std::tuple{r.kind, dos::code(r.failure.error), r.failure.path};
    });
    if (seen.skipped) GTEST_SKIP() << seen.reason;
    ASSERT_TRUE(seen.seen) << seen.reason;
    const auto [kind, code, path] = *seen.seen;
    EXPECT_EQ(kind, RequestOutcome::Kind::runTimeError) << c.what;
    EXPECT_EQ(code, 5) << c.what;
    EXPECT_EQ(path, unreadable) << c.what;
    EXPECT_EQ(dir.read("out/0119020F.REQ"), c.request) << c.what;
    EXPECT_EQ(dir.read("out/0119020F.CLO"), "flow") << c.what;
    EXPECT_EQ(entries(dir.file("out")), (std::vector<std::string>{"0119020F.CLO", "0119020F.REQ"}))
        << c.what << ": no flag left";
  }
}

TEST(OutboundRequest, AFullDiskLeavesTheRequestFileAsItWasAndNoFlowFile) {
  const struct {
    const char* what;
    std::string before;  // empty: no request file yet
  } cases[] = {{"new request file", ""}, {"existing one with an end mark", "OLD.ZIP\r\n\x1a"}};
  TagList many;
  // FILE0 to FILE9 take 11 bytes a line and FILE10 to FILE99 12, together 1190 bytes, far over the
  // limit of 200 set below. The write must fail part of the way.
  for (int i = 0; i < 100; ++i) (void)many.add("FILE" + std::to_string(i) + ".ZIP");
  for (const auto& c : cases) {
    WorkDir dir;
    if (c.before.empty()) {
      dir.makeDir("out");
    } else {
      dir.write("out/0119020F.REQ", c.before);
    }
    const int code = request_test::runWithFileLimit(200, [&] {
      const RequestOutcome r = run(dir, many);
      // 0 for any other ending, or the error at another site.
      const bool atWrite = r.failure.site == dos::CheckSite::requestFileWrite;
      return r.kind == RequestOutcome::Kind::runTimeError && atWrite ? dos::code(r.failure.error)
                                                                     : 0;
    });
    // 101 is the run-time error for a failed disk write, unlike the 5 of a file that cannot be
    // opened.
    EXPECT_EQ(code, 101) << c.what;
    if (c.before.empty()) {
      EXPECT_EQ(entries(dir.file("out")), std::vector<std::string>{}) << c.what;
    } else {
      // The old lines are back to their 9 bytes, with no part of the new names. The end mark, cut
      // before the writing began, is not put back.
      EXPECT_EQ(dir.read("out/0119020F.REQ"), "OLD.ZIP\r\n") << c.what;
      EXPECT_EQ(entries(dir.file("out")), std::vector<std::string>{"0119020F.REQ"}) << c.what;
    }
  }
}

TEST(OutboundRequest, WithoutABbsLineTheNamesGoToTheTagFile) {
  WorkDir dir;
  dir.makeDir("out");
  config::ListerConfig c;
  // The outbound is configured and its directory exists, so the missing BBS line is the only thing
  // that can stop the route.
  c.outboundConfigured = true;
  c.outboundPath = dir.file("out");
  console::TestConsole con;
  // The program's directory is not used: the .TAG file is expected in the work directory, not in
  // lists. Its name keeps the program's lower case, while the console line shows ALLFILES.EXE in
  // upper case.
  const RequestOutcome r = WriteOutboundRequest(con, kTwo, c, dir.file("lists/allfiles.exe"));
  // This is an ordinary stop with exit code 1, not a run-time error as when the outbound is
  // missing.
  EXPECT_EQ(r.kind, RequestOutcome::Kind::stop);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(dir.read("allfiles.TAG"), "ONE.ZIP\r\nTWO.ARJ\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("out")));
  std::string line = "VIVOVERA.CFG has no line for ALLFILES.EXE; the names are in allfiles.TAG.";
  line.resize(80, ' ');
  EXPECT_EQ(con.screen().rowText(1), line);
  // The line was ended, so whatever is printed next starts on a row of its own.
  EXPECT_EQ(con.cursor().row, 2);
}

}  // namespace
}  // namespace request
