// The lister's start and C with the configuration files in the user's
// configuration directory: VIVOVERA.COL and VIVOVERA.CFG are read from there
// when the current directory has none, and C writes the colours back there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "driven_lister.h"
#include "tests/support/scratch_dir.h"

namespace {

using lister_test::DrivenLister;

TEST(ConfigPlaces, TheUserDirectorysFilesAreReadAndTheColoursSavedThere) {
  test_support::ScratchDir xdg("qb-xdg");
  xdg.write("quobrix/VIVOVERA.COL", "14\r\n1\r\n");
  xdg.write("quobrix/VIVOVERA.CFG", "Outbound /home/me/out\r\n");
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old != nullptr ? old : "";
  ::setenv("XDG_CONFIG_HOME", xdg.path().c_str(), 1);
  {
    lister_test::ListSpec spec;
    spec.text = "L1 x\r\nL2 x\r\n";
    DrivenLister t(spec, 25);
    EXPECT_TRUE(t.lister->config().outboundConfigured);
    EXPECT_EQ(t.console.screen().at(1, 2).attr, 0x1E) << "the list in yellow on blue";
    t.press({lister_test::key(console::scan::right, 0), lister_test::charKey('c')});
    EXPECT_EQ(xdg.read("quobrix/VIVOVERA.COL"), "15\r\n1\r\n");
    EXPECT_FALSE(std::filesystem::exists(t.dir.path() + "/VIVOVERA.COL"))
        << "none in the current directory";
  }
  if (old != nullptr) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
