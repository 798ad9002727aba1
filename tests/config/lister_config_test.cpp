// The configuration file: the worked example, Linux paths and the edge cases of
// the line-position format, as one table of files and the values they give.
#include "config/lister_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "temp_dir.h"

namespace {

using config::FidoAddress;
using config::ListerConfig;

// The worked example's first six lines with a chosen outbound, netmail and zone.
std::string head(const std::string& outbound, const std::string& netmail,
                 const std::string& zone = "2", const char* eol = "\r\n") {
  return "Outbound " + outbound + eol + "Netmail " + netmail + eol + zone + eol + "280" + eol +
         "1" + eol + "0" + eol;
}

// The table below is built from this string and the next while the program starts. Objects at
// namespace scope are initialised in the order of their definition within a source file, so both
// have to stay above kCases.
const std::string kDosHead = head("C:\\MAIL\\OUT\\", "C:\\MAIL\\NET");
// Two lists share one configuration. The first address lies in the own zone 2, the second in zone
// 1, so the two also show both forms of the outbound directory.
const std::string kBbsLines = "ALLFILES.EXE 2:281/527 C\r\nNEWFILES.EXE 1:105/42 N\r\n";

// A row is filled by position, so the order of the members is part of the table: moving or
// inserting one shifts the values of every row.
struct Case {
  const char* what;
  // Only the file name at its end is compared with the BBS lines, without regard to case. Its
  // directory may be written with backslashes or slashes.
  std::string exePath;
  std::string file;
  // Expected values; the netmail path and own address are checked only when set.
  bool outbound;
  // With a matching BBS line this is the directory with the file name up to and including the dot.
  // Without one it is the directory alone, without its trailing separator. The separator put
  // before the name is the last one written in the path, or a backslash if the path has none.
  std::string outboundPath;
  // The outbound path with the flavour letter, as typed, and LO; N gives FLO. It is empty when no
  // BBS line matches.
  std::string flow;
  std::string request;
  // C for the flavours C, c and I, which ask for crash mail, and empty for N, n and H.
  std::string crash;
  // Left at its default when no line matches, since the own address is not put in its place.
  FidoAddress bbs;
  bool netmail = true;
  std::string netmailPath = "C:\\MAIL\\NET";
  // Rows that leave out the last three members get the netmail path and own address of kDosHead
  // and are compared with those. Rows with a different or shorter head have to spell them out.
  FidoAddress own = {2, 280, 1, 0};
};

// A worked row: 1:105/42 has another zone than the own 2, so OUT becomes OUT.001, and 105 and 42
// are 0069 and 002A in hexadecimal. The zone is in lower-case digits, the file name in capitals.
// With no outbound directory, zone 4660, which is 1234 hexadecimal, is not refused and keeps its
// low three digits, .234. Own address numbers are cut to 16 bits: -1 gives 65535, 70000 gives
// 4464, and the malformed 1x gives 0.
const Case kCases[] = {
    {"worked example, ALLFILES",
     "C:\\LISTS\\ALLFILES.EXE",
     kDosHead + kBbsLines,
     true,
     "C:\\MAIL\\OUT\\0119020F.",
     "C:\\MAIL\\OUT\\0119020F.CLO",
     "C:\\MAIL\\OUT\\0119020F.REQ",
     "C",
     {2, 281, 527, 0}},
    {"worked example, NEWFILES",
     "C:\\LISTS\\NEWFILES.EXE",
     kDosHead + kBbsLines,
     true,
     "C:\\MAIL\\OUT.001\\0069002A.",
     "C:\\MAIL\\OUT.001\\0069002A.FLO",
     "C:\\MAIL\\OUT.001\\0069002A.REQ",
     "",
     {1, 105, 42, 0}},
    {"outbound without trailing backslash",
     "C:\\LISTS\\ALLFILES.EXE",
     head("C:\\MAIL\\OUT", "C:\\MAIL\\NET\\") + kBbsLines,
     true,
     "C:\\MAIL\\OUT\\0119020F.",
     "C:\\MAIL\\OUT\\0119020F.CLO",
     "C:\\MAIL\\OUT\\0119020F.REQ",
     "C",
     {2, 281, 527, 0}},
    {"Linux paths, LF lines, zone outbound",
     "/home/me/lists/NEWFILES.EXE",
     head("/var/spool/ftn/out/", "/var/spool/ftn/netmail/", "2", "\n") +
         "NEWFILES.EXE 1:105/42 N\n",
     true,
     "/var/spool/ftn/out.001/0069002A.",
     "/var/spool/ftn/out.001/0069002A.FLO",
     "/var/spool/ftn/out.001/0069002A.REQ",
     "",
     {1, 105, 42, 0},
     true,
     "/var/spool/ftn/netmail"},
    {"Linux path without trailing slash",
     "/home/me/lists/NEWFILES.EXE",
     head("/var/spool/ftn/out", "/var/spool/ftn/netmail", "2", "\n") + "NEWFILES.EXE 1:105/42 N\n",
     true,
     "/var/spool/ftn/out.001/0069002A.",
     "/var/spool/ftn/out.001/0069002A.FLO",
     "/var/spool/ftn/out.001/0069002A.REQ",
     "",
     {1, 105, 42, 0},
     true,
     "/var/spool/ftn/netmail"},
    {"relative path, slash kept",
     "NEWFILES.EXE",
     head("out/", "") + "NEWFILES.EXE 2:105/42 N\r\n",
     true,
     "out/0069002A.",
     "out/0069002A.FLO",
     "out/0069002A.REQ",
     "",
     {2, 105, 42, 0},
     false,
     ""},
    {"mixed separators: the last one written",
     "NEWFILES.EXE",
     head("C:\\mail/out\\", "") + "NEWFILES.EXE 2:105/42 N\r\n",
     true,
     "C:\\mail/out\\0069002A.",
     "C:\\mail/out\\0069002A.FLO",
     "C:\\mail/out\\0069002A.REQ",
     "",
     {2, 105, 42, 0},
     false,
     ""},
    {"lower-case executable name",
     "/home/me/allfiles.exe",
     kDosHead + kBbsLines,
     true,
     "C:\\MAIL\\OUT\\0119020F.",
     "C:\\MAIL\\OUT\\0119020F.CLO",
     "C:\\MAIL\\OUT\\0119020F.REQ",
     "C",
     {2, 281, 527, 0}},
    {"lower-case name in the file",
     "C:\\LISTS\\ALLFILES.EXE",
     kDosHead + "  allfiles.exe   2:281/527   H  \r\n",
     true,
     "C:\\MAIL\\OUT\\0119020F.",
     "C:\\MAIL\\OUT\\0119020F.HLO",
     "C:\\MAIL\\OUT\\0119020F.REQ",
     "",
     {2, 281, 527, 0}},
    {"name without extension does not match",
     "C:\\LISTS\\ALLFILES.EXE",
     kDosHead + "ALLFILES 2:281/527 C\r\n",
     true,
     "C:\\MAIL\\OUT",
     "",
     "",
     "",
     {}},
    {"longer name does not match",
     "C:\\LISTS\\ALLFILES.EXE",
     kDosHead + "ALLFILES.EXE2 2:281/527 C\r\n",
     true,
     "C:\\MAIL\\OUT",
     "",
     "",
     "",
     {}},
    {"name not at the start is ignored",
     "C:\\LISTS\\ALLFILES.EXE",
     kDosHead + "; ALLFILES.EXE 2:281/527 C\r\n",
     true,
     "C:\\MAIL\\OUT",
     "",
     "",
     "",
     {}},
    {"first matching line wins",
     "C:\\LISTS\\ALLFILES.EXE",
     kDosHead + "ALLFILES.EXE 2:281/527 N\r\nALLFILES.EXE 1:1/1 C\r\n",
     true,
     "C:\\MAIL\\OUT\\0119020F.",
     "C:\\MAIL\\OUT\\0119020F.FLO",
     "C:\\MAIL\\OUT\\0119020F.REQ",
     "",
     {2, 281, 527, 0}},
    // Zones are compared as numbers: binkd scans the outbound itself for its
    // own zone, never out.002.
    {"zone 02 is the own zone 2",
     "X.EXE",
     kDosHead + "X.EXE 02:281/527 N\r\n",
     true,
     "C:\\MAIL\\OUT\\0119020F.",
     "C:\\MAIL\\OUT\\0119020F.FLO",
     "C:\\MAIL\\OUT\\0119020F.REQ",
     "",
     {2, 281, 527, 0}},
    {"own address lines with blanks and tabs around the numbers",
     "X.EXE",
     "Outbound C:\\MAIL\\OUT\\\r\nNetmail C:\\MAIL\\NET\r\n2 \r\n\t280\t\r\n 1 \r\n0\t\r\n"
     "X.EXE 2:281/527 N\r\n",
     true,
     "C:\\MAIL\\OUT\\0119020F.",
     "C:\\MAIL\\OUT\\0119020F.FLO",
     "C:\\MAIL\\OUT\\0119020F.REQ",
     "",
     {2, 281, 527, 0}},
    {"zone 21 gives .015",
     "X.EXE",
     kDosHead + "X.EXE 21:1/2 N\r\n",
     true,
     "C:\\MAIL\\OUT.015\\00010002.",
     "C:\\MAIL\\OUT.015\\00010002.FLO",
     "C:\\MAIL\\OUT.015\\00010002.REQ",
     "",
     {21, 1, 2, 0}},
    {"zone 4095 gives .fff",
     "X.EXE",
     kDosHead + "X.EXE 4095:1/2 N\r\n",
     true,
     "C:\\MAIL\\OUT.fff\\00010002.",
     "C:\\MAIL\\OUT.fff\\00010002.FLO",
     "C:\\MAIL\\OUT.fff\\00010002.REQ",
     "",
     {4095, 1, 2, 0}},
    {"zone 4660 with no outbound goes by netmail",
     "X.EXE",
     head("", "C:\\MAIL\\NET") + "X.EXE 4660:1/2 N\r\n",
     false,
     ".234\\00010002.",
     ".234\\00010002.FLO",
     ".234\\00010002.REQ",
     "",
     {4660, 1, 2, 0}},
    {"zone extension in lower-case hex",
     "X.EXE",
     kDosHead + "X.EXE 10:2748/43981 N\r\n",
     true,
     "C:\\MAIL\\OUT.00a\\0ABCABCD.",
     "C:\\MAIL\\OUT.00a\\0ABCABCD.FLO",
     "C:\\MAIL\\OUT.00a\\0ABCABCD.REQ",
     "",
     {10, 2748, 43981, 0}},
    // Every hex letter of a zone is lower-cased, F included: binkd opens only out.00f.
    {"zone 15 gives .00f",
     "X.EXE",
     kDosHead + "X.EXE 15:1/2 N\r\n",
     true,
     "C:\\MAIL\\OUT.00f\\00010002.",
     "C:\\MAIL\\OUT.00f\\00010002.FLO",
     "C:\\MAIL\\OUT.00f\\00010002.REQ",
     "",
     {15, 1, 2, 0}},
    {"zone 3567 gives .def",
     "X.EXE",
     kDosHead + "X.EXE 3567:1/2 N\r\n",
     true,
     "C:\\MAIL\\OUT.def\\00010002.",
     "C:\\MAIL\\OUT.def\\00010002.FLO",
     "C:\\MAIL\\OUT.def\\00010002.REQ",
     "",
     {3567, 1, 2, 0}},
    {"flavour n gives FLO",
     "X.EXE",
     kDosHead + "X.EXE 2:281/527 n\r\n",
     true,
     "C:\\MAIL\\OUT\\0119020F.",
     "C:\\MAIL\\OUT\\0119020F.FLO",
     "C:\\MAIL\\OUT\\0119020F.REQ",
     "",
     {2, 281, 527, 0}},
    {"flavour c as written, crash",
     "X.EXE",
     kDosHead + "X.EXE 2:281/527 c\r\n",
     true,
     "C:\\MAIL\\OUT\\0119020F.",
     "C:\\MAIL\\OUT\\0119020F.cLO",
     "C:\\MAIL\\OUT\\0119020F.REQ",
     "C",
     {2, 281, 527, 0}},
    {"flavour I, crash",
     "X.EXE",
     kDosHead + "X.EXE 2:281/527 I\r\n",
     true,
     "C:\\MAIL\\OUT\\0119020F.",
     "C:\\MAIL\\OUT\\0119020F.ILO",
     "C:\\MAIL\\OUT\\0119020F.REQ",
     "C",
     {2, 281, 527, 0}},
    {"no BBS line at all", "X.EXE", kDosHead, true, "C:\\MAIL\\OUT", "", "", "", {}},
    {"lines after Ctrl-Z are not read",
     "X.EXE",
     kDosHead + "\x1aX.EXE 2:281/527 C\r\n",
     true,
     "C:\\MAIL\\OUT",
     "",
     "",
     "",
     {}},
    {"Ctrl-Z inside the own address",
     "X.EXE",
     "Outbound C:\\O\r\nNetmail C:\\N\r\n2\r\n28\x1a"
     "0\r\n",
     true,
     "C:\\O",
     "",
     "",
     "",
     {},
     true,
     "C:\\N",
     {2, 28, 0, 0}},
    {"line 1 of exactly nine characters",
     "X.EXE",
     head("", "") + "X.EXE 2:281/527 C\r\n",
     false,
     "\\0119020F.",
     "\\0119020F.CLO",
     "\\0119020F.REQ",
     "C",
     {2, 281, 527, 0},
     false,
     ""},
    {"line 1 shorter than nine characters",
     "X.EXE",
     "Out\r\nNet\r\n",
     false,
     "",
     "",
     "",
     "",
     {},
     false,
     "",
     {}},
    // A cut path names another directory: the paths are taken whole.
    {"a long outbound directory is taken whole",
     "X.EXE",
     "Outbound " + std::string(70, 'a') + "\\" + std::string(4000, 'b') + "\r\nNetmail \r\n",
     true,
     std::string(70, 'a') + "\\" + std::string(4000, 'b'),
     "",
     "",
     "",
     {},
     false,
     "",
     {}},
    {"a long netmail directory is taken whole",
     "X.EXE",
     "Outbound \r\nNetmail " + std::string(4100, 'n') + "\r\n",
     false,
     "",
     "",
     "",
     "",
     {},
     true,
     std::string(4100, 'n'),
     {}},
    {"a blank before the trailing separator ends no path",
     "X.EXE",
     "Outbound /out \\\r\nNetmail /net\t/\r\n",
     true,
     "/out",
     "",
     "",
     "",
     {},
     true,
     "/net",
     {}},
    {"blanks and tabs around the paths are not part of them",
     "X.EXE",
     "Outbound:  /var/spool/ftn/outb/ \t\r\nNetmail\t/var/spool/ftn/net mail  \r\n",
     true,
     "/var/spool/ftn/outb",
     "",
     "",
     "",
     {},
     true,
     "/var/spool/ftn/net mail",
     {}},
    {"numbers: sign, malformed, low 16 bits",
     "X.EXE",
     "Outbound \r\nNetmail \r\n-1\r\n70000\r\n1x\r\n  +7\r\n",
     false,
     "",
     "",
     "",
     "",
     {},
     false,
     "",
     {65535, 4464, 0, 7}},
    {"empty file", "X.EXE", "", false, "", "", "", "", {}, false, "", {}},
    {"one line", "X.EXE", "Outbound C:\\OUT\\", true, "C:\\OUT", "", "", "", {}, false, "", {}},
    {"lone CR line ends",
     "X.EXE",
     "Outbound C:\\O\rNetmail C:\\N\r2\r280\r1\r0\rX.EXE 2:1/2 N\r",
     true,
     "C:\\O\\00010002.",
     "C:\\O\\00010002.FLO",
     "C:\\O\\00010002.REQ",
     "",
     {2, 1, 2, 0},
     true,
     "C:\\N"},
};

// Failures name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// No shared state: the file and the config are made anew for each row.
class ConfigTable : public ::testing::TestWithParam<Case> {};

// Loads the row's file for the row's executable and compares the whole result, own address and
// netmail included. A table of expected values keeps the paths, the extension and the flavour tied
// together, so a change to one of them shows in all rows that depend on it.
TEST_P(ConfigTable, GivesTheExpectedValues) {
  const Case& c = GetParam();
  config_test::TempDir dir;
  dir.write("VIVOVERA.CFG", c.file);
  ListerConfig cfg;
  // Every row must load with ok, among them the empty file, the truncated ones and those with
  // malformed numbers. Such input shows in the values and not in the code.
  ASSERT_EQ(config::LoadConfig(c.exePath, cfg, dir.file("VIVOVERA.CFG")), dos::DosError::ok);
  EXPECT_EQ(cfg.outboundConfigured, c.outbound);
  EXPECT_EQ(cfg.outboundPath, c.outboundPath);
  EXPECT_EQ(cfg.flowFileName, c.flow);
  EXPECT_EQ(cfg.requestFileName, c.request);
  EXPECT_EQ(cfg.crashMarker, c.crash);
  EXPECT_EQ(cfg.bbsAddress, c.bbs);
  EXPECT_EQ(cfg.netmailConfigured, c.netmail);
  EXPECT_EQ(cfg.netmailPath, c.netmailPath);
  EXPECT_EQ(cfg.ownAddress, c.own);
  // One of the two directories is enough for request mode; only with neither is it off.
  EXPECT_EQ(cfg.requestMode(), c.outbound || c.netmail);
}

// The titles become parts of the test names, so a new row needs a title of its own.
INSTANTIATE_TEST_SUITE_P(Files, ConfigTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& tp) {
                           return config_test::caseName(tp.param.what);
                         });

// Checks the flag alone over pairs of own zone and BBS line. It is set exactly when the two zones
// differ as numbers, whatever their spelling.
TEST(LoadConfig, MarksAZoneOutbound) {
  // An empty own zone line counts as zone 0. That is why 0:281/527 is at home in the last pair of
  // rows and 2:281/527 is not.
  const struct {
    const char* ownZone;
    const char* bbsLine;
    bool zoneOutbound;
  } cases[] = {
      {"2", "ALLFILES.EXE 2:281/527 C", false},  {"2", "ALLFILES.EXE 1:281/527 C", true},
      {"2", "ALLFILES.EXE 02:281/527 C", false},  // compared as numbers
      {"2 ", "ALLFILES.EXE 2:281/527 C", false},  // a blank after the own zone
      {"2", "ALLFILES.EXE 281/527 C", false},     // no zone: the own zone
      {"", "ALLFILES.EXE 0:281/527 C", false},   {"", "ALLFILES.EXE 2:281/527 C", true},
  };
  for (const auto& c : cases) {
    config_test::TempDir dir;
    // Only the zone line of the head varies. The netmail path is empty because it plays no part
    // here.
    dir.write("VIVOVERA.CFG", head("C:\\OUT", "", c.ownZone) + c.bbsLine + "\r\n");
    ListerConfig cfg;
    ASSERT_EQ(config::LoadConfig("ALLFILES.EXE", cfg, dir.file("VIVOVERA.CFG")), dos::DosError::ok);
    EXPECT_EQ(cfg.zoneOutbound, c.zoneOutbound) << c.bbsLine;
  }
  // Without a BBS line the address keeps its default zone while the own zone is 2. The flag must
  // still be false, so it may not be worked out from the zones when no line was found.
  config_test::TempDir dir;
  dir.write("VIVOVERA.CFG", head("C:\\OUT", "", "2"));
  ListerConfig cfg;
  ASSERT_EQ(config::LoadConfig("ALLFILES.EXE", cfg, dir.file("VIVOVERA.CFG")), dos::DosError::ok);
  EXPECT_FALSE(cfg.zoneOutbound);  // no BBS line
}

// A missing file is a normal state and no error: the load returns ok and request mode is off.
TEST(LoadConfig, MissingFileIsTagModeAndResetsEarlierValues) {
  config_test::TempDir dir;
  ListerConfig cfg;
  // Values from an earlier load are put in first. A load that only filled in what it found would
  // leave them, and the program would go on with an outbound no longer configured.
  cfg.outboundConfigured = true;
  cfg.flowFileName = "stale";
  ASSERT_EQ(config::LoadConfig("X.EXE", cfg, dir.file("VIVOVERA.CFG")), dos::DosError::ok);
  EXPECT_EQ(cfg.outboundConfigured, false);
  EXPECT_EQ(cfg.flowFileName, "");
  EXPECT_FALSE(cfg.requestMode());
}

// The file on disk is in lower case and the path asked for is in capitals, which a Linux file
// system treats as two names. The request name proves that the contents were read, since a missing
// file would return ok as well.
TEST(LoadConfig, FoundWithoutRegardToTheCaseOfItsName) {
  config_test::TempDir dir;
  dir.write("vivovera.cfg", kDosHead + kBbsLines);
  ListerConfig cfg;
  ASSERT_EQ(config::LoadConfig("ALLFILES.EXE", cfg, dir.file("VIVOVERA.CFG")), dos::DosError::ok);
  EXPECT_EQ(cfg.requestFileName, "C:\\MAIL\\OUT\\0119020F.REQ");
}

// Feeds bytes that fit no format and asks for two things: the load returns ok and the outbound
// path stays within the length of a line. The values themselves are not checked.
TEST(LoadConfig, BinaryGarbageNeverFails) {
  // Eight rounds of the byte values 1 to 255 without 26, which makes 2032 bytes. Byte 26 is Ctrl-Z
  // and would end the text in the first round, leaving the rest unread. The line ends among the
  // bytes break the block into many short lines.
  std::string every;
  for (int round = 0; round < 8; ++round)
    for (int b = 1; b < 256; ++b)
      if (b != 26) every.push_back(static_cast<char>(b));
  // In turn: garbage from the first byte, one line of 4200 bytes with no line end, an address with
  // a zone of 4000 digits and 190 slashes, and garbage straight after a matching name. The third
  // one's BBS line has 4199 bytes, just under the bound on a line, so its contents are what is
  // tested and not its length.
  const std::string files[] = {
      every,
      std::string(4200, 'x'),
      kDosHead + "X.EXE " + std::string(4000, '7') + ":" + std::string(190, '/') + " N\r\n",
      kDosHead + "X.EXE " + every,
  };
  for (const std::string& bytes : files) {
    config_test::TempDir dir;
    dir.write("VIVOVERA.CFG", bytes);
    ListerConfig cfg;
    EXPECT_EQ(config::LoadConfig("X.EXE", cfg, dir.file("VIVOVERA.CFG")), dos::DosError::ok);
    // No line here is longer than 4200 bytes, so a longer path would hold bytes from outside its
    // line.
    EXPECT_LE(cfg.outboundPath.size(), 4200u);
  }
}

// The bounds themselves are within: a file of exactly 1 MiB whose BBS line
// comes last, after a line of exactly 4,200 bytes.
TEST(LoadConfig, AFileAndALineAtTheirBoundsAreRead) {
  // The semicolon and 4199 letters make exactly 4200 bytes, the line end not counted. The line
  // stands where BBS lines are looked for and must be passed over without ending the search.
  std::string file = kDosHead + ";" + std::string(4199, 'c') + "\r\n";
  const std::string bbsLine = "ALLFILES.EXE 2:281/527 C\r\n";
  while (file.size() + bbsLine.size() < (std::size_t{1} << 20)) {
    // The bytes still free once the BBS line has its place at the end.
    const std::size_t room = (std::size_t{1} << 20) - bbsLine.size() - file.size();
    // The 3 stands for the semicolon and the two bytes of the line end, so each filler takes
    // exactly the smaller of room and 4000. The subtraction is unsigned and needs at least 3 bytes
    // of room; a change to the sizes above has to keep that for the last filler, which now has
    // 290.
    file += ";" + std::string(std::min<std::size_t>(room, 4000) - 3, 'p') + "\r\n";
  }
  file += bbsLine;
  // Guards the arithmetic above. A file one byte off would no longer stand at the bound, and the
  // test could pass without testing it.
  ASSERT_EQ(file.size(), std::size_t{1} << 20);
  config_test::TempDir dir;
  dir.write("VIVOVERA.CFG", file);
  ListerConfig cfg;
  // The optional fourth argument, left out by the other tests, receives the reason if the file is
  // refused, and the failure message shows it.
  std::string refusal;
  ASSERT_EQ(config::LoadConfig("ALLFILES.EXE", cfg, dir.file("VIVOVERA.CFG"), &refusal),
            dos::DosError::ok)
      << refusal;
  // The BBS line is the last of the file, so this name can only come from a load that read through
  // to the end and did not stop at the long line.
  EXPECT_EQ(cfg.requestFileName, "C:\\MAIL\\OUT\\0119020F.REQ");
}

}  // namespace
