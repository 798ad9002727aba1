// Random and truncated message files through every reading operation: none may
// crash, hang or return more than its maximum. The cases come from a fixed seed,
// so a failure can be reproduced by its case number.
#include <gtest/gtest.h>

#include <random>

#include "msg_test_support.h"
#include "msgbase/fido_msg_base.h"
#include "msgbase/msg_base.h"

namespace msgbase {
namespace {

using msgtest::TempDir;
using msgtest::writeFile;

constexpr int kCases = 3000;

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : rng_(seed) {}
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  char byte() { return static_cast<char>(below(256)); }

  // Text made of the pieces that matter to the readers.
  std::string text(int pieces) {
    static const char* const kPieces[] = {
        "\r",
        "\n",
        "\x8D",
        "\x01",
        " ",
        "  ",
        "\x01INTL ",
        "\x01"
        "FMPT ",
        "\x01TOPT ",
        "INTL",
        "2:280/1",
        ":",
        "/",
        ".",
        ";",
        "\t",
        "-5",
        "65535",
        "99999999999",
        "word",
        "\xFF",
    };
    std::string s;
    for (int i = 0; i < pieces; ++i) {
      const int k = below(30);
      if (k < static_cast<int>(std::size(kPieces))) {
        s += kPieces[k];
      } else if (k < 28) {
        s += std::string(static_cast<std::size_t>(below(200)), static_cast<char>('a' + below(26)));
      } else {
        s += byte();
      }
    }
    return s;
  }

  std::string dateField() {
    static const char kChars[] = " 0123456789:-JanDecMonxyz\x01\xFF";
    std::string s;
    const int n = below(22);
    for (int i = 0; i < n; ++i) s += kChars[below(sizeof kChars - 1)];
    return s;
  }

  std::string message() {
    switch (below(4)) {
      case 0: {  // bytes of any kind
        std::string s(static_cast<std::size_t>(below(600)), '\0');
        for (char& c : s) c = byte();
        return s;
      }
      default: {  // a header with a text, cut anywhere or not at all
        std::string h(190, '\0');
        for (int i = 0; i < 20; ++i) h[static_cast<std::size_t>(below(190))] = byte();
        const std::string d = dateField();
        h.replace(144, d.size(), d);
        std::string s = h + text(below(40));
        if (below(2) == 0) s += '\0';
        if (below(3) == 0)
          s.resize(static_cast<std::size_t>(below(static_cast<int>(s.size()) + 1)));
        return s;
      }
    }
  }

 private:
  std::mt19937 rng_;
};

TEST(FuzzRead, RandomAndTruncatedMessageFiles) {
  TempDir t;
  Generator g(20261220);
  std::unique_ptr<MsgBase> base;
  ASSERT_TRUE(openMsgBase(base, "F" + t.dir()));
  for (int n = 0; n < kCases; ++n) {
    SCOPED_TRACE("case " + std::to_string(n));
    const std::string bytes = g.message();
    const std::uint32_t number = static_cast<std::uint32_t>(1 + g.below(5));
    writeFile(t.file(std::to_string(number) + ".MSG"), bytes);
    if (g.below(4) == 0) writeFile(t.file("LastRead"), g.text(3));

    base->setDefaultZone(static_cast<std::uint16_t>(g.below(3)));
    base->findFrom(number);
    base->readHeader();
    EXPECT_LE(base->getFromName().size(), 35u);
    EXPECT_LE(base->getToName().size(), 35u);
    EXPECT_LE(base->getSubject().size(), 71u);
    EXPECT_EQ(base->getDateText().size(), 8u);
    EXPECT_EQ(base->getTimeText().size(), 5u);
    (void)base->getCost();
    (void)base->getReplyTo();
    (void)base->getNextReply();
    (void)base->isPrivate();
    (void)base->isReceived();
    (void)base->isDeleted();
    FidoAddress a;
    base->getOrigin(a);
    base->getDestination(a);
    (void)base->parseDateField();
    const auto offset = static_cast<std::uint16_t>(g.below(70000));
    EXPECT_LE(base->readHeaderString(offset, 20).size(), 20u);
    (void)base->readHeaderWord(offset);
    (void)base->readHeaderByte(offset);

    // The text, line by line: each call must move on, so the lines end.
    const auto maximum = static_cast<std::uint16_t>(1 + g.below(130));
    std::size_t total = 0;
    int calls = 0;
    while (!base->atEndOfText() && calls <= static_cast<int>(bytes.size()) + 2) {
      const std::string line =
          g.below(2) == 0 ? base->readLine(maximum) : base->readTextLine(maximum);
      EXPECT_LE(line.size(), maximum);
      total += line.size();
      ++calls;
    }
    EXPECT_TRUE(base->atEndOfText());
    EXPECT_LE(total, bytes.size());

    // Characters from anywhere, even from before the text or a negative position.
    base->setTextPosition(g.below(3) == 0 ? -g.below(5) : g.below(700));
    base->skipLineStart();
    for (int i = 0; i < 50 && !base->atEndOfText(); ++i) (void)base->readChar();
    base->rewindText();
    (void)base->readLine(maximum);
    (void)base->lastLineWrapped();
    (void)base->getLastRead(static_cast<std::uint32_t>(g.below(10)));
    base->findNext();
    base->findPrevious();
  }
}

}  // namespace
}  // namespace msgbase
