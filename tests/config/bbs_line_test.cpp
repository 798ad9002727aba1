// The BBS line as a table of lines through LoadConfig: every form of the
// address (zone or none, point, @domain), every flavour, blanks and tabs, and
// each way a line is refused, with the reason and the line's number.
#include "config/bbs_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "config/lister_config.h"
#include "temp_dir.h"

namespace {

using config::FidoAddress;
using config::ListerConfig;

// Own address 2:280/1, outbound /o.
const std::string kHead = "Outbound /o/\r\nNetmail /n\r\n2\r\n280\r\n1\r\n0\r\n";

// One row: the line put into the file and what LoadConfig should make of it. The members after the
// line text have defaults, so a row names only what differs from them. A refused row thereby also
// expects empty names, a default address and no flags.
struct Line {
  const char* what;
  std::string line;
  // A good line: the names and values it gives.
  std::string request = {};
  // The flavour letter stands before LO as it was typed, so h gives hLO. N is the exception and
  // becomes F, giving FLO.
  std::string flow = {};
  FidoAddress bbs = {};
  std::string crash = {};
  bool hold = false;
  std::string password = {};
  // True when the address lies in another zone than the 2 of kHead. The outbound directory then
  // gets the zone as a three-digit hexadecimal extension: zone 1 gives /o.001.
  bool zoneOutbound = false;
  // A refused line: why (the names then stay empty).
  std::string refused = {};
  // kHead takes up six lines, so a BBS line straight after it is the seventh. Good and refused
  // rows are both checked for it.
  int number = 7;
};

// Net and node are written as four hexadecimal digits each: 281 is 0119 and 527 is 020F, hence
// 0119020F. A point moves the files into a .pnt directory named after its node, and the file is
// then named by the point in eight digits, so point 10 is 0000000A. Where a ! is stuck to another
// word, the reason quotes that word only up to it, as in 527!...
const Line kLines[] = {
    {.what = "the plain form",
     .line = "ALLFILES.EXE 2:281/527 C",
     .request = "/o/0119020F.REQ",
     .flow = "/o/0119020F.CLO",
     .bbs = {2, 281, 527, 0},
     .crash = "C"},
    {.what = "a domain as binkd writes it",
     .line = "ALLFILES.EXE 2:281/527@fidonet C",
     .request = "/o/0119020F.REQ",
     .flow = "/o/0119020F.CLO",
     .bbs = {2, 281, 527, 0},
     .crash = "C"},
    {.what = "tabs and blanks around the parts",
     .line = " \tallfiles.exe\t 2:281/527@fidonet \t h \t",
     .request = "/o/0119020F.REQ",
     .flow = "/o/0119020F.hLO",
     .bbs = {2, 281, 527, 0},
     .hold = true},
    {.what = "no zone is the own zone",
     .line = "ALLFILES.EXE 281/527 N",
     .request = "/o/0119020F.REQ",
     .flow = "/o/0119020F.FLO",
     .bbs = {2, 281, 527, 0}},
    {.what = "a point lies in the boss's point directory",
     .line = "ALLFILES.EXE 2:281/527.3 c",
     .request = "/o/0119020f.pnt/00000003.REQ",
     .flow = "/o/0119020f.pnt/00000003.cLO",
     .bbs = {2, 281, 527, 3},
     .crash = "C"},
    {.what = "a point of another zone with a domain",
     .line = "ALLFILES.EXE 1:105/42.10@fidonet D",
     .request = "/o.001/0069002a.pnt/0000000A.REQ",
     .flow = "/o.001/0069002a.pnt/0000000A.DLO",
     .bbs = {1, 105, 42, 10},
     .zoneOutbound = true},
    {.what = "point 0 is the node itself",
     .line = "ALLFILES.EXE 281/527.0 F",
     .request = "/o/0119020F.REQ",
     .flow = "/o/0119020F.FLO",
     .bbs = {2, 281, 527, 0}},
    {.what = "zone 02 is the own zone 2",
     .line = "ALLFILES.EXE 02:281/527 I",
     .request = "/o/0119020F.REQ",
     .flow = "/o/0119020F.ILO",
     .bbs = {2, 281, 527, 0},
     .crash = "C"},
    {.what = "the largest numbers",
     .line = "ALLFILES.EXE 4095:65535/0 H",
     .request = "/o.fff/FFFF0000.REQ",
     .flow = "/o.fff/FFFF0000.HLO",
     .bbs = {4095, 65535, 0, 0},
     .hold = true,
     .zoneOutbound = true},
    // Three hexadecimal digits hold 4095: cut, 4097 would be zone 1's outbound.
    {.what = "a zone past the outbound's three digits",
     .line = "ALLFILES.EXE 4097:281/527 C",
     .refused = "the zone 4097 is more than the outbound's three hexadecimal digits hold (4095)"},
    {.what = "zone 4096 is not zone 0",
     .line = "ALLFILES.EXE 4096:1/1 N",
     .refused = "the zone 4096 is more than the outbound's three hexadecimal digits hold (4095)"},
    {.what = "a password after the flavour",
     .line = "ALLFILES.EXE 2:281/527 C !Secret-1",
     .request = "/o/0119020F.REQ",
     .flow = "/o/0119020F.CLO",
     .bbs = {2, 281, 527, 0},
     .crash = "C",
     .password = "Secret-1"},
    {.what = "a password with tabs around it",
     .line = "ALLFILES.EXE 2:281/527\th\t!pw\t",
     .request = "/o/0119020F.REQ",
     .flow = "/o/0119020F.hLO",
     .bbs = {2, 281, 527, 0},
     .hold = true,
     .password = "pw"},
    // A reason never shows what may be the password.
    {.what = "a password of blanks and words",
     .line = "ALLFILES.EXE 2:281/527 C !my secret",
     .refused = "more than a flavour and a password after the address"},
    {.what = "a password without the flavour",
     .line = "ALLFILES.EXE 2:281/527 !secret",
     .refused = "no flavour before the password"},
    {.what = "a password without the address",
     .line = "ALLFILES.EXE !secret",
     .refused = "no address before the password"},
    {.what = "a password before the flavour",
     .line = "ALLFILES.EXE 2:281/527 !secret C",
     .refused = "no flavour before the password"},
    {.what = "a password stuck to the flavour",
     .line = "ALLFILES.EXE 2:281/527 C!secret",
     .refused = "the flavour C!... is not one of N, F, C, I, D, H"},
    {.what = "a password stuck to the address",
     .line = "ALLFILES.EXE 2:281/527!secret C",
     .refused = "the node 527!... is not a number"},
    {.what = "a password stuck to a net without its node",
     .line = "ALLFILES.EXE 2:281!secret C",
     .refused = "the address 281!... has no / between net and node"},
    {.what = "an empty password",
     .line = "ALLFILES.EXE 2:281/527 C !",
     .refused = "the password after ! is missing"},
    {.what = "the name alone", .line = "ALLFILES.EXE", .refused = "no address after ALLFILES.EXE"},
    {.what = "no flavour",
     .line = "ALLFILES.EXE 2:281/527",
     .refused = "no flavour after the address"},
    {.what = "no slash",
     .line = "ALLFILES.EXE 2:281 527 C",
     .refused = "the address 281 has no / between net and node"},
    {.what = "another flavour letter",
     .line = "ALLFILES.EXE 2:281/527 X",
     .refused = "the flavour X is not one of N, F, C, I, D, H"},
    {.what = "a flavour of two letters",
     .line = "ALLFILES.EXE\t2:281/527\tCH",
     .refused = "the flavour CH is not one of N, F, C, I, D, H"},
    {.what = "more than one word after the address",
     .line = "ALLFILES.EXE 2:281/527 C hold",
     .refused = "more than a flavour and a password after the address"},
    {.what = "a net out of 16 bits",
     .line = "ALLFILES.EXE 2:99999/527 C",
     .refused = "the net 99999 is more than 65535"},
    {.what = "a node that is not a number",
     .line = "ALLFILES.EXE 2:281/5z7 C",
     .refused = "the node 5z7 is not a number"},
    {.what = "a signed point",
     .line = "ALLFILES.EXE 2:281/527.-1 C",
     .refused = "the point -1 is not a number"},
    {.what = "an empty zone", .line = "ALLFILES.EXE :281/527 C", .refused = "the zone is missing"},
    {.what = "an empty net", .line = "ALLFILES.EXE 2:/527 C", .refused = "the net is missing"},
    {.what = "an empty domain",
     .line = "ALLFILES.EXE 2:281/527@ C",
     .refused = "the domain after @ is missing"},
    {.what = "letters for numbers",
     .line = "ALLFILES.EXE x:y/z N",
     .refused = "the zone x is not a number"},
    {.what = "the line's number counts every line",
     .line = "; my BBS lines\r\nALLFILES.EXE 2:281/527 Q",
     .refused = "the flavour Q is not one of N, F, C, I, D, H",
     .number = 8},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's title in a failure.
// Without it the raw bytes of the struct would be shown.
void PrintTo(const Line& c, std::ostream* os) { *os << c.what; }

// Holds no state: the test body builds a directory and a config for each row, so rows can run
// alone or in any order.
class BbsLines : public ::testing::TestWithParam<Line> {};

// Writes one row into a fresh file, loads it and compares what came out of the BBS line. Good and
// refused rows go through the same checks, because the defaults of a row stand for what a refusal
// leaves behind.
TEST_P(BbsLines, GiveTheNamesOrAreRefused) {
  const Line& c = GetParam();
  config_test::TempDir dir;
  // The row's text follows the six lines of kHead. A row may hold a line end itself, as the one
  // with a comment above its BBS line does, which moves the expected number from 7 to 8.
  dir.write("VIVOVERA.CFG", kHead + c.line + "\r\n");
  ListerConfig cfg;
  // The file name at the end of this path picks the BBS line; the directory /lists is never
  // created here. A refused line is no failure of the load: the code is still ok and the reason is
  // found in bbsLineError.
  ASSERT_EQ(config::LoadConfig("/lists/ALLFILES.EXE", cfg, dir.file("VIVOVERA.CFG")),
            dos::DosError::ok);
  EXPECT_EQ(cfg.bbsLineNumber, c.number);
  // Empty for a good row, so this also catches a good line that was refused.
  EXPECT_EQ(cfg.bbsLineError, c.refused);
  // In a refused row this must be empty, so a name half built from a bad address may not be left
  // behind.
  EXPECT_EQ(cfg.requestFileName, c.request);
  EXPECT_EQ(cfg.flowFileName, c.flow);
  EXPECT_EQ(cfg.bbsAddress, c.bbs);
  EXPECT_EQ(cfg.crashMarker, c.crash);
  EXPECT_EQ(cfg.hold, c.hold);
  EXPECT_EQ(cfg.password, c.password);
  EXPECT_EQ(cfg.zoneOutbound, c.zoneOutbound);
  // kHead names an outbound directory, so this holds in refused rows too.
  EXPECT_TRUE(cfg.outboundConfigured);  // the request mode stays
}

// GoogleTest wants parameter names to be unique within a suite, so two rows may not share a title.
INSTANTIATE_TEST_SUITE_P(Lines, BbsLines, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<Line>& tp) {
                           return config_test::caseName(tp.param.what);
                         });

// Tests the name match on its own, without a file. The name must be the first word of the line,
// whole and with its extension.
TEST(BbsLine, TheNameIsFollowedByABlankATabOrTheEnd) {
  EXPECT_TRUE(config::isBbsLineFor("ALLFILES.EXE", "ALLFILES.EXE"));
  EXPECT_TRUE(config::isBbsLineFor("\tallfiles.exe\t2:1/2 N", "ALLFILES.EXE"));
  // The two names agree up to the final 2, so comparing only the length of the wanted name would
  // take this line by mistake.
  EXPECT_FALSE(config::isBbsLineFor("ALLFILES.EXE2 2:1/2 N", "ALLFILES.EXE"));
  EXPECT_FALSE(config::isBbsLineFor("; ALLFILES.EXE 2:1/2 N", "ALLFILES.EXE"));
  EXPECT_FALSE(config::isBbsLineFor("ALLFILES 2:1/2 N", "ALLFILES.EXE"));
}

}  // namespace
