// Whatever arrives from the keyboard (a cat on the keys, a paste of binary junk)
// leaves the lister running: it never crashes and never reports a run-time
// error. The junk holds no Y, so the exit question never ends the run; SIGTERM
// does at the end, and the terminal is given back.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <random>

#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

class RandomKeys : public testing::TestWithParam<unsigned> {};

TEST_P(RandomKeys, NeverCrashTheLister) {
  ScratchDir dir;
  ListImage image;
  image.bbsName = "Monkey BBS";
  image.text = numberedLines(100);
  dir.write("ALLFILES.EXE", image.bytes());
  dir.write("ALLFILES.INF",
            infBytes({{1, "Utilities", static_cast<std::int32_t>(image.offsetOfLine(1))},
                      {2, "Games", static_cast<std::int32_t>(image.offsetOfLine(40))},
                      {3, "Beyond the end", 1 << 30}}));
  PtySession s(listerRun(dir.path().string(), {"ALLFILES.EXE"}));
  ASSERT_TRUE(s.waitForText("<Press a key to continue>"));

  std::mt19937 rng(GetParam());
  std::string junk;
  while (junk.size() < 20000) {
    const char c = static_cast<char>(rng() & 0xFF);
    if (c != 'y' && c != 'Y') junk += c;
  }
  for (std::size_t at = 0; at < junk.size() && !s.exited(); at += 64) {
    s.send(std::string_view(junk).substr(at, 64));
  }
  // The terminal's input queue empty for a while: bytes the kernel still holds
  // on their way to it would otherwise arrive after the terminal is given back
  // and be echoed onto the screen, escape sequences and all.
  constexpr auto kQuiet = std::chrono::milliseconds(500);
  auto quietSince = std::chrono::steady_clock::now();
  ASSERT_TRUE(s.waitFor(
      [&] {
        const auto now = std::chrono::steady_clock::now();
        if (s.unreadInput() != 0) quietSince = now;
        return s.exited() || now - quietSince >= kQuiet;
      },
      "all junk read"));
  ASSERT_FALSE(s.exited()) << s.dump();
  s.signal(SIGTERM);
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.termSignal(), SIGTERM) << s.dump();
  EXPECT_EQ(s.errorOutput(), "");
  ASSERT_TRUE(waitForRestoredTerminal(s));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeys, testing::Values(3U, 4U, 10U));

}  // namespace
}  // namespace e2e
