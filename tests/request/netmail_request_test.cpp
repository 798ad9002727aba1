// The netmail route: the message base's calls in their order with their values
// (through a recording base), the messages as stored in a real *.MSG directory
// (numbers, subjects, names, attributes, FMPT before INTL, no TOPT, the PID
// line), and each failure's console line with exit code 1, the messages saved
// before it kept, and a taken number tried again before giving up.
#include "request/netmail_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "console/test_console.h"
#include "fake_msg_writer.h"
#include "request_test_support.h"
#include "tests/support/unprivileged.h"

namespace request {
namespace {

using request_test::FakeMsgWriter;
using request_test::netmailConfig;
using request_test::tagListOf;
using request_test::WorkDir;

// An opener that hands out recording writers; `setUp` configures the n-th one
// (from 0), and returning false from it makes that open fail.
struct FakeOpener {
  std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
  std::function<bool(int, FakeMsgWriter&)> setUp = [](int, FakeMsgWriter&) { return true; };
  int opened = 0;

  MsgWriterOpener opener() {
    return [this](std::unique_ptr<msgbase::MsgWriter>& ref, std::string_view id) {
      calls->push_back("openMsgBase(" + std::string(id) + ")");
      auto base = std::make_unique<FakeMsgWriter>(calls);
      if (!setUp(opened++, *base)) {
        ref.reset();
        return false;
      }
      ref = std::move(base);
      return true;
    };
  }
  [[nodiscard]] long count(const std::string& call) const {
    return std::count(calls->begin(), calls->end(), call);
  }
};

// The calls for one name with everything going well; `dateTime` stands for the
// two clock texts, which are checked apart.
std::vector<std::string> expectedCalls(const std::string& name, bool crash, bool hold) {
  std::vector<std::string> calls = {"openMsgBase(F/net/mail)", "lock()", "setSpareMode(2)",
                                    "startNewMessage()"};
  if (crash) calls.push_back("setCrash(true)");
  if (hold) calls.push_back("setHold(true)");
  const std::vector<std::string> rest = {"setOrigin(2:280/1.5)",
                                         "setDestination(2:281/527)",
                                         "setFromName(REVIDudaro v1.21)",
                                         "setToName(Sysop)",
                                         "setSubject(" + name + ")",
                                         "setDateText",
                                         "setTimeText",
                                         "setLocal(true)",
                                         "setFileRequest(true)",
                                         "setSpareFlag(false)",
                                         "setReceived(false)",
                                         "writeLine(\x01PID: REVIDUDARO v1.21)",
                                         "unlock()",
                                         "save()",
                                         "getMessageNumber()",
                                         "destroy()"};
  calls.insert(calls.end(), rest.begin(), rest.end());
  return calls;
}

bool isDigitsLike(const std::string& text, const char* pattern) {
  if (text.size() != std::strlen(pattern)) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

TEST(NetmailRequest, CallsTheBaseInItsOrderForEveryName) {
  const struct {
    bool crash;
    bool hold;
  } flavours[] = {{false, false}, {true, false}, {false, true}};
  for (const auto [crash, hold] : flavours) {
    FakeOpener fake;
    config::ListerConfig c = netmailConfig("/net/mail");
    c.ownAddress.point = 5;
    c.crashMarker = crash ? "C" : "";
    c.hold = hold;
    console::TestConsole con;
    ASSERT_TRUE(WriteNetmailRequests(con, tagListOf({"ONE.ZIP", "TWO.ARJ"}), c, "ALLFILES.EXE",
                                     fake.opener())
                    .isDone());
    std::vector<std::string> calls = *fake.calls;
    // The date and time texts come from the clock: MM-DD-YY and HH:MM:SS.
    for (std::string& call : calls) {
      for (const char* setter : {"setDateText(", "setTimeText("}) {
        if (call.rfind(setter, 0) != 0) continue;
        const std::string text = call.substr(std::strlen(setter), call.size() - 13);
        EXPECT_TRUE(isDigitsLike(text, setter[3] == 'D' ? "99-99-99" : "99:99:99")) << call;
        call = std::string(setter, std::strlen(setter) - 1);
      }
    }
    std::vector<std::string> expected = expectedCalls("ONE.ZIP", crash, hold);
    const std::vector<std::string> second = expectedCalls("TWO.ARJ", crash, hold);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(calls, expected) << "crash " << crash << " hold " << hold;
    EXPECT_EQ(con.screen(), console::TestConsole().screen());  // nothing said
  }
}

// The stored message `n` of `dir`: its header fields and text.
struct Stored {
  std::string from, to, subject, text;
  std::uint16_t attribute = 0, origNet = 0, origNode = 0, destNet = 0, destNode = 0;
};

Stored stored(const WorkDir& dir, int n) {
  const std::string bytes = dir.read("net/" + std::to_string(n) + ".msg");
  Stored s;
  if (bytes.size() < 190) return s;
  auto cstr = [&](std::size_t at, std::size_t max) {
    const std::string field = bytes.substr(at, max);
    return field.substr(0, field.find('\0'));
  };
  auto word = [&](std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  s.from = cstr(0, 36);
  s.to = cstr(36, 36);
  s.subject = cstr(72, 72);
  s.destNode = word(166);
  s.origNode = word(168);
  s.origNet = word(172);
  s.destNet = word(174);
  s.attribute = word(186);
  s.text = bytes.substr(190);
  return s;
}

TEST(NetmailRequest, StoresOneMessagePerNameWithConsecutiveNumbers) {
  WorkDir dir;
  dir.makeDir("net");
  dir.write("net/7.msg", std::string(190, '\0') + "older\r" + '\0');
  console::TestConsole con;
  const config::ListerConfig c = netmailConfig(dir.file("net"));
  const RequestOutcome r =
      WriteNetmailRequests(con, tagListOf({"ONE.ZIP", "two.arj", "2.1"}), c, "ALLFILES.EXE");
  ASSERT_TRUE(r.isDone());
  EXPECT_EQ(r.summary, "3 netmail file requests for 2:281/527 saved in " + dir.file("net") +
                           " (8.msg to 10.msg)");
  const char* subjects[] = {"ONE.ZIP", "two.arj", "2.1"};
  for (int i = 0; i < 3; ++i) {
    const Stored s = stored(dir, 8 + i);
    EXPECT_EQ(s.subject, subjects[i]);
    EXPECT_EQ(s.from, "REVIDudaro v1.21");
    EXPECT_EQ(s.to, "Sysop");
    EXPECT_EQ(s.attribute, 0x0100 | 0x0800);  // local and file request, nothing else
    EXPECT_EQ(s.origNet, 280);
    EXPECT_EQ(s.origNode, 1);
    EXPECT_EQ(s.destNet, 281);
    EXPECT_EQ(s.destNode, 527);
    EXPECT_EQ(s.text,
              std::string("\x01INTL 2:281/527 2:280/1\r\x01PID: REVIDUDARO v1.21\r") + '\0');
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("net")),
                          std::filesystem::directory_iterator()),
            4);
}

TEST(NetmailRequest, AttributesAndKludgeLinesFollowTheAddressesAndTheFlavour) {
  const struct {
    const char* what;
    config::FidoAddress own;
    const char* crashMarker;
    bool hold;
    std::uint16_t attribute;
    std::string text;
  } cases[] = {
      {"crash",
       {2, 280, 1, 0},
       "C",
       false,
       0x0902,
       "\x01INTL 2:281/527 2:280/1\r\x01PID: REVIDUDARO v1.21\r"},
      // H holds the message for pickup: a tosser sends it only when the BBS calls.
      {"hold",
       {2, 280, 1, 0},
       "",
       true,
       0x0B00,
       "\x01INTL 2:281/527 2:280/1\r\x01PID: REVIDUDARO v1.21\r"},
      {"point 5: FMPT before INTL",
       {2, 280, 1, 5},
       "",
       false,
       0x0900,
       "\x01"
       "FMPT 5\r\x01INTL 2:281/527 2:280/1\r\x01PID: REVIDUDARO v1.21\r"},
      {"own zone 0: no INTL", {0, 280, 1, 0}, "", false, 0x0900, "\x01PID: REVIDUDARO v1.21\r"},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    dir.makeDir("net");
    config::ListerConfig cfg = netmailConfig(dir.file("net"));
    cfg.ownAddress = c.own;
    cfg.crashMarker = c.crashMarker;
    cfg.hold = c.hold;
    console::TestConsole con;
    ASSERT_TRUE(NetmailFileRequest(con, "FILES.ZIP", cfg).isDone()) << c.what;
    const Stored s = stored(dir, 2);
    EXPECT_EQ(s.attribute, c.attribute) << c.what;
    EXPECT_EQ(s.text, c.text + '\0') << c.what;
    EXPECT_EQ(s.text.find("TOPT"), std::string::npos) << c.what;
  }
}

// The console's first row, as a line of text without its padding.
std::string firstLine(const console::TestConsole& con) {
  std::string row = con.screen().rowText(1);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// The console's rows from `row` on, read one after the other (a line wraps at
// the right edge), without the padding at the end.
std::string rowsFrom(const console::TestConsole& con, int row) {
  std::string all;
  for (; row <= con.screen().rows(); ++row) all += con.screen().rowText(row);
  while (!all.empty() && all.back() == ' ') all.pop_back();
  return all;
}

// The console's rows 1 and 2: the .TAG file's line, then the failure's own.
using Lines = std::pair<std::string, std::string>;
Lines twoLines(const console::TestConsole& con) {
  std::string second = con.screen().rowText(2);
  while (!second.empty() && second.back() == ' ') second.pop_back();
  return {firstLine(con), second};
}

TEST(NetmailRequest, EachFailureKeepsTheRestInTheTagFileAndStopsWithItsLine) {
  const struct {
    const char* what;
    std::function<bool(int, FakeMsgWriter&)> setUp;
    const char* line;
    long saves;  // the first name's save, and the second's when it got that far
  } cases[] = {
      {"the base does not open for the second name", [](int n, FakeMsgWriter&) { return n != 1; },
       "Error opening msgbase", 1},
      {"lock refused",
       [](int n, FakeMsgWriter& b) {
         b.lockResult = n != 1;
         return true;
       },
       "Unable to lock the message base", 1},
      {"unlock refused",
       [](int n, FakeMsgWriter& b) {
         b.unlockResult = n != 1;
         return true;
       },
       "Unable to unlock message base", 1},
      {"save fails",
       [](int n, FakeMsgWriter& b) {
         if (n == 1) b.saveCodes = {3};
         return true;
       },
       "Error while saving message...", 2},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    FakeOpener fake;
    fake.setUp = c.setUp;
    console::TestConsole con;
    const RequestOutcome r =
        WriteNetmailRequests(con, tagListOf({"ONE.ZIP", "TWO.ARJ", "THREE.LZH"}),
                             netmailConfig("/n"), "ALLFILES.EXE", fake.opener());
    EXPECT_EQ(r.kind, RequestOutcome::Kind::stop) << c.what;
    EXPECT_EQ(r.code, 1) << c.what;
    // The first message stays saved; the two names after it are kept.
    EXPECT_EQ(twoLines(con),
              (Lines{"2 names were not requested; the names are in ALLFILES.TAG.", c.line}))
        << c.what;
    EXPECT_EQ(dir.read("ALLFILES.TAG"), "TWO.ARJ\r\nTHREE.LZH\r\n") << c.what;
    EXPECT_EQ(fake.opened, 2) << c.what;  // the third name is not tried
    EXPECT_EQ(fake.count("save()"), c.saves) << c.what;
    EXPECT_EQ(fake.count("destroy()"), 2) << c.what;  // none is left open
  }
}

TEST(NetmailRequest, ANumberTakenByAnotherProgramIsTriedAgainUpToTwentyTimes) {
  const struct {
    std::deque<std::uint16_t> codes;
    bool done;
    long saves;
  } cases[] = {
      {{5, 5, 5}, true, 4},
      {std::deque<std::uint16_t>(20, 5), true, 21},
      {std::deque<std::uint16_t>(21, 5), false, 21},
      {{5, 2}, false, 2},  // another failure is not tried again
  };
  for (const auto& c : cases) {
    FakeOpener fake;
    fake.setUp = [&](int, FakeMsgWriter& b) {
      b.saveCodes = c.codes;
      return true;
    };
    console::TestConsole con;
    const RequestOutcome r = NetmailFileRequest(con, "ONE.ZIP", netmailConfig("/n"), fake.opener());
    EXPECT_EQ(r.isDone(), c.done) << c.codes.size();
    EXPECT_EQ(fake.count("save()"), c.saves) << c.codes.size();
    EXPECT_EQ(firstLine(con), c.done ? "" : "Error while saving message...") << c.codes.size();
  }
}

TEST(NetmailRequest, AMissingNetmailDirectoryIsASaveError) {
  WorkDir dir;
  console::TestConsole con;
  const RequestOutcome r = WriteNetmailRequests(con, tagListOf({"ONE.ZIP"}),
                                                netmailConfig(dir.file("net")), "ALLFILES.EXE");
  EXPECT_EQ(r.kind, RequestOutcome::Kind::stop);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(twoLines(con), (Lines{"1 name was not requested; the names are in ALLFILES.TAG.",
                                  "Error while saving message..."}));
  // The line after it names the directory.
  EXPECT_EQ(rowsFrom(con, 3), "The netmail directory " + dir.file("net") + " does not exist.");
  EXPECT_EQ(dir.read("ALLFILES.TAG"), "ONE.ZIP\r\n");
  EXPECT_FALSE(dir.exists("net"));
}

TEST(NetmailRequest, ADirectoryThatCannotBeWrittenOrAFullDiskIsASaveError) {
  WorkDir dir;
  dir.makeDir("ro");
  std::filesystem::permissions(
      dir.file("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const auto run = test_support::runUnprivileged(dir.path(), [&] {
    console::TestConsole con;
    const RequestOutcome r = WriteNetmailRequests(con, tagListOf({"ONE.ZIP"}),
                                                  netmailConfig(dir.file("ro")), "ALLFILES.EXE");
    return std::tuple{r.kind, r.code, twoLines(con).second, rowsFrom(con, 3)};
  });
  if (run.skipped) GTEST_SKIP() << run.reason;
  ASSERT_TRUE(run.seen) << run.reason;
  EXPECT_EQ(std::get<0>(*run.seen), RequestOutcome::Kind::stop);
  EXPECT_EQ(std::get<1>(*run.seen), 1);
  EXPECT_EQ(std::get<2>(*run.seen), "Error while saving message...");
  EXPECT_EQ(std::get<3>(*run.seen),
            "The message could not be written in the netmail directory " + dir.file("ro") + ".");

  // A message that cannot be written whole is not stored, under a number or
  // in a temporary file.
  dir.makeDir("net");
  const int code = request_test::runWithFileLimit(200, [&] {
    console::TestConsole con;
    const RequestOutcome r = WriteNetmailRequests(con, tagListOf({"ONE.ZIP"}),
                                                  netmailConfig(dir.file("net")), "ALLFILES.EXE");
    return r.kind == RequestOutcome::Kind::stop &&
                   twoLines(con).second == "Error while saving message..."
               ? r.code
               : 99;
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("net")));
}

// A message the route gives up must not stay in its temporary file: one more
// with every run, under a random name no tosser looks at.
TEST(NetmailRequest, AMessageGivenUpLeavesNoTemporaryFile) {
  const struct {
    const char* what;
    const char* entry;  // what stands in the netmail directory
    bool directory;
  } cases[] = {
      // After 65535 the next number wraps to 0, which names no message.
      {.what = "the highest number taken", .entry = "65535.msg", .directory = false},
      // No message, but its name cannot be taken, every time it is tried.
      {.what = "a number that stays taken", .entry = "2.msg", .directory = true},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    const std::string entry = std::string("net/") + c.entry;
    if (c.directory) {
      dir.makeDir(entry);
    } else {
      dir.write(entry, std::string(190, '\0'));
    }
    console::TestConsole con;
    const RequestOutcome r = WriteNetmailRequests(con, tagListOf({"ONE.ZIP", "TWO.ZIP"}),
                                                  netmailConfig(dir.file("net")), "ALLFILES.EXE");
    EXPECT_EQ(r.kind, RequestOutcome::Kind::stop) << c.what;
    EXPECT_EQ(r.code, 1) << c.what;
    EXPECT_EQ(twoLines(con).second, "Error while saving message...") << c.what;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("net")))
      names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{c.entry}) << c.what;
  }
}

TEST(NetmailRequest, EverySubjectCarriesTheBbssPassword) {
  WorkDir dir;
  dir.makeDir("net");
  config::ListerConfig c = netmailConfig(dir.file("net"));
  c.password = "Secret-1";
  console::TestConsole con;
  ASSERT_TRUE(
      WriteNetmailRequests(con, tagListOf({"ONE.ZIP", "two.arj"}), c, "ALLFILES.EXE").isDone());
  EXPECT_EQ(stored(dir, 2).subject, "ONE.ZIP !Secret-1");
  EXPECT_EQ(stored(dir, 3).subject, "two.arj !Secret-1");
}

// The password counts against the subject's 71 characters; a name that no
// longer fits is never cut (cut, it asks for another file) but kept in the
// .TAG file, and the password is never shown.
TEST(NetmailRequest, ANameThatDoesNotFitWithThePasswordIsKeptInTheTagFile) {
  const std::string password(10, 'p');  // " !" and 10: 12 of the 71
  const struct {
    std::size_t length;
    bool fits;
  } cases[] = {{.length = 12, .fits = true},
               {.length = 59, .fits = true},
               {.length = 60, .fits = false},
               {.length = 71, .fits = false}};
  for (const auto& c : cases) {
    WorkDir dir;
    dir.makeDir("net");
    config::ListerConfig cfg = netmailConfig(dir.file("net"));
    cfg.password = password;
    const std::string name = std::string(c.length - 4, 'N') + ".ZIP";
    TagList names = tagListOf({"A.ZIP"});
    (void)names.add(name);
    (void)names.add("B.ZIP");
    console::TestConsole con;
    const RequestOutcome r = WriteNetmailRequests(con, names, cfg, "ALLFILES.EXE");
    EXPECT_EQ(con.dump().find(password), std::string::npos) << c.length;
    if (c.fits) {
      ASSERT_TRUE(r.isDone()) << c.length;
      EXPECT_EQ(stored(dir, 3).subject, name + " !" + password) << c.length;
      EXPECT_FALSE(dir.exists("ALLFILES.TAG")) << c.length;
      continue;
    }
    EXPECT_EQ(r.kind, RequestOutcome::Kind::stop) << c.length;
    EXPECT_EQ(r.code, 1) << c.length;
    EXPECT_EQ(stored(dir, 2).subject, "A.ZIP !" + password) << c.length;
    EXPECT_EQ(stored(dir, 3).subject, "B.ZIP !" + password) << c.length;
    EXPECT_FALSE(dir.exists("net/4.msg")) << c.length;
    EXPECT_EQ(dir.read("ALLFILES.TAG"), name + "\r\n") << c.length;
    // Two lines: what was saved, then (on a row of its own) why the rest was not.
    const std::string saved =
        "2 netmail file requests for 2:281/527 saved in " + dir.file("net") + " (2.msg to 3.msg)";
    const std::string why =
        "1 name does not fit a netmail subject of 71 characters with the password; the names are "
        "in ALLFILES.TAG.";
    const std::string shown = rowsFrom(con, 1);
    EXPECT_EQ(shown.substr(0, saved.size()), saved) << c.length;
    const std::size_t at = shown.find(why, saved.size());
    ASSERT_NE(at, std::string::npos) << shown;
    EXPECT_EQ(at % 80, 0u) << shown;
    EXPECT_EQ(shown.substr(at), why) << c.length;
  }
}

}  // namespace
}  // namespace request
