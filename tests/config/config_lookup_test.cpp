// Where VIVOVERA.CFG and VIVOVERA.COL are found (the current directory, then
// $XDG_CONFIG_HOME/quobrix/, else ~/.config/quobrix/), which copy is used, and
// where saving the colours writes; and the places of a list's companion file.
#include "config/config_lookup.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "config/list_colours.h"
#include "config/lister_config.h"
#include "temp_dir.h"
#include "tests/support/env_var.h"
#include "tests/support/unprivileged.h"

namespace {

using config_test::TempDir;
using test_support::EnvVar;

// Changes the current directory for the life of the object. That directory belongs to the whole
// process, so a test that left it changed would alter the relative names of the tests after it.
// The tests declare the object after their TempDir, so it is destroyed first and the process has
// left the scratch directory by then.
class InDirectory {
 public:
  // The old directory has to be read in the initialiser list, before the body changes it.
  explicit InDirectory(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(old_); }
  // A copy would go back to the old directory a second time, at a moment of its own.
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  // An absolute path, as current_path() returns it, so the way back does not depend on where the
  // process stands.
  std::filesystem::path old_;
};

// The places a case puts its files in, under the scratch directory.
enum class Place { none, cwd, xdg, home };
// Gives the directory relative to the scratch root, with the trailing slash, so a file name can be
// appended directly. For none it is empty, which would mean the root itself, so the test skips
// none before writing.
std::string dirOf(Place p) {
  switch (p) {
    case Place::cwd:
      return "work/";
    case Place::xdg:
      return "xdg/quobrix/";
    case Place::home:
      return "home/.config/quobrix/";
    case Place::none:
      break;
  }
  return "";
}
// The number that marks a copy by its place: 1 for cwd, 2 for xdg, 3 for home. The numbers differ
// from each other, from the default foreground 7 and from the 14 saved later, so the value read
// tells which copy was used.
int foregroundOf(Place p) { return static_cast<int>(p); }

struct Case {
  const char* what;
  Place colourIn = Place::none;
  Place configIn = Place::none;  // a second copy, elsewhere, must lose
  // A second pair of files, put where the search should not take it because the place of colourIn
  // counts instead.
  Place alsoIn = Place::none;
  enum { xdgSet, xdgUnset, xdgRelative } xdg = xdgSet;
  // The spelling used for the copy in colourIn; the one in alsoIn is written in capitals.
  const char* colourName = "VIVOVERA.COL";
  Place used = Place::none;   // which copy is read; none: the defaults
  Place writes = Place::cwd;  // where C saves
  const char* writtenName = "VIVOVERA.COL";
};

// Each case lays out its files, sets the environment, looks both names up, loads them and then
// saves the colours to the path that was found. Saving uses that same path and no second lookup,
// so the case also shows that the path is fit for writing.
TEST(ConfigLookup, WhichCopyIsReadAndWhereTheColoursAreSaved) {
  const Case cases[] = {
      {.what = "only in the current directory", .colourIn = Place::cwd, .used = Place::cwd},
      {.what = "only in XDG_CONFIG_HOME",
       .colourIn = Place::xdg,
       .used = Place::xdg,
       .writes = Place::xdg},
      {.what = "the current directory wins over XDG_CONFIG_HOME",
       .colourIn = Place::cwd,
       .alsoIn = Place::xdg,
       .used = Place::cwd},
      {.what = "XDG_CONFIG_HOME unset: ~/.config",
       .colourIn = Place::home,
       .xdg = Case::xdgUnset,
       .used = Place::home,
       .writes = Place::home},
      {.what = "XDG_CONFIG_HOME set: ~/.config is not looked in",
       .colourIn = Place::home,
       .used = Place::none},
      {.what = "a relative XDG_CONFIG_HOME counts as unset",
       .colourIn = Place::home,
       .alsoIn = Place::xdg,
       .xdg = Case::xdgRelative,
       .used = Place::home,
       .writes = Place::home},
      {.what = "nowhere: defaults, saved into the current directory", .used = Place::none},
      {.what = "found in any case and saved into that same file",
       .colourIn = Place::xdg,
       .colourName = "vivovera.col",
       .used = Place::xdg,
       .writes = Place::xdg,
       .writtenName = "vivovera.col"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root;
    // All three directories exist in every case, so a copy is passed over because of the search
    // order and not for want of its directory.
    for (Place p : {Place::cwd, Place::xdg, Place::home}) root.makeDir(dirOf(p));
    for (Place p : {c.colourIn, c.alsoIn}) {
      if (p == Place::none) continue;
      const std::string n = std::to_string(foregroundOf(p));
      // For xdg this writes 2 as the foreground and 1 as the background.
      root.write(dirOf(p) + (p == c.colourIn ? c.colourName : "VIVOVERA.COL"), n + "\r\n1\r\n");
      root.write(dirOf(p) + "VIVOVERA.CFG", "Outbound:/out/" + n + "\r\n");
    }
    // HOME points into the scratch directory in every case, so the files of whoever runs the test
    // are not read or overwritten.
    const EnvVar home("HOME", root.file("home"));
    // Stays without a value for xdgUnset, which stands for a variable that is not set.
    std::optional<std::string> xdgValue;
    if (c.xdg == Case::xdgSet) xdgValue = root.file("xdg");
    if (c.xdg == Case::xdgRelative) xdgValue = "xdg";
    const EnvVar xdg("XDG_CONFIG_HOME", xdgValue);
    const InDirectory cwd(root.file("work"));

    std::string colourFile;
    ASSERT_EQ(config::configFilePath(config::kColourFileName, colourFile), dos::DosError::ok);
    config::ListColours colours;
    ASSERT_EQ(config::LoadColours(colours, colourFile), dos::DosError::ok);
    std::string configFile;
    ASSERT_EQ(config::configFilePath(config::kConfigFileName, configFile), dos::DosError::ok);
    config::ListerConfig cfg;
    ASSERT_EQ(config::LoadConfig("ALLFILES.EXE", cfg, configFile), dos::DosError::ok);
    if (c.used == Place::none) {
      EXPECT_EQ(colours, config::ListColours{});
      EXPECT_FALSE(cfg.outboundConfigured);
    } else {
      EXPECT_EQ(colours.foreground, foregroundOf(c.used));
      // The same marker as in the colour file, here as the last part of the path: /out/2 for the
      // copy in xdg.
      EXPECT_EQ(cfg.outboundPath, "/out/" + std::to_string(foregroundOf(c.used)));
    }

    // No file written above begins with 14, so after saving this value marks the file that was
    // written.
    colours.foreground = 14;
    ASSERT_EQ(config::SaveColours(colours, colourFile), dos::DosError::ok);
    EXPECT_EQ(root.read(dirOf(c.writes) + c.writtenName).substr(0, 4), "14\r\n");
    // Walks the whole scratch tree and counts the files that now begin with 14. Exactly one means
    // that no second copy arose in another place or under another spelling.
    std::size_t copies = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
      if (entry.is_regular_file() &&
          test_support::readBytes(entry.path().string()).substr(0, 4) == "14\r\n")
        ++copies;
    EXPECT_EQ(copies, 1u);
  }
}

// The current directory is the empty prefix and comes first. The list's own directory follows with
// its trailing slash, spelt as in the list's path, and is left out when it is the current
// directory, even if given as an absolute path.
TEST(ConfigLookup, CompanionPlacesAreTheCurrentDirectoryThenTheListsOwn) {
  TempDir root;
  root.makeDir("work");
  root.makeDir("lists");
  const InDirectory cwd(root.file("work"));
  struct Row {
    std::string list;
    std::vector<std::string> places;
  };
  for (const Row& r :
       {Row{"ALLFILES.EXE", {""}}, Row{"./ALLFILES.EXE", {""}},
        Row{root.file("work/ALLFILES.EXE"), {""}}, Row{"../lists/ALLFILES.EXE", {"", "../lists/"}},
        Row{root.file("lists/ALLFILES.EXE"), {"", root.file("lists/")}}}) {
    EXPECT_EQ(config::companionPlaces(r.list), r.places) << r.list;
  }
  root.write("lists/allfiles.inf", "x");
  // Filled beforehand to show that the search overwrites it, also with an empty string when
  // nothing is found.
  std::string found = "stale";
  // A.EXE does not exist in this test: only the directory part of the list's path counts. The
  // result is that prefix and the name as it is spelt on disk.
  EXPECT_EQ(config::findInPlaces("ALLFILES.INF", config::companionPlaces("../lists/A.EXE"), found),
            dos::DosError::ok);
  EXPECT_EQ(found, "../lists/allfiles.inf");
  EXPECT_EQ(config::findInPlaces("ALLFILES.INF", {""}, found), dos::DosError::ok);
  EXPECT_EQ(found, "") << "in no place";
}

TEST(ConfigLookup, AFileThereButNotOpenableEndsTheSearch) {
  // A directory under the name in the first place is no missing file: its code
  // and name come back, and the copy in the next place is not taken instead.
  TempDir root;
  root.makeDir("work/VIVOVERA.COL");
  root.makeDir("xdg/quobrix");
  root.write("xdg/quobrix/VIVOVERA.COL", "14\r\n1\r\n");
  const EnvVar xdg("XDG_CONFIG_HOME", root.file("xdg"));
  const InDirectory cwd(root.file("work"));
  std::string path;
  EXPECT_EQ(config::configFilePath(config::kColourFileName, path), dos::DosError::accessDenied);
  EXPECT_EQ(path, "VIVOVERA.COL");
  std::string found;
  // Asked for in lower case, so the directory is met through the search without regard to case,
  // and it stops the search there as well.
  EXPECT_EQ(config::findInPlaces("vivovera.col", {"", root.file("xdg/quobrix/")}, found),
            dos::DosError::accessDenied);
  EXPECT_EQ(found, "VIVOVERA.COL") << "named as it stands";
}

TEST(ConfigLookup, APlaceThatCannotBeEnteredIsPassedOver) {
  // HOME left to another user's directory (sudo -u ftn): the copy there cannot
  // be reached, so the defaults count and C saves into the current directory,
  // instead of the start failing on a file that may not even be there.
  TempDir root;
  root.makeDir("work");
  root.write("home/.config/quobrix/VIVOVERA.COL", "14\r\n1\r\n");
  // Without search permission on home nothing below it can be reached.
  std::filesystem::permissions(root.file("home"), std::filesystem::perms::none);
  const EnvVar home("HOME", root.file("home"));
  const EnvVar xdg("XDG_CONFIG_HOME", std::nullopt);
  const InDirectory cwd(root.file("work"));
  // The superuser passes permission checks, so the lookup has to run without those rights for the
  // closed directory to count. The code and the path are handed back together and checked outside.
  const auto run = test_support::runUnprivileged(root.path(), [] {
    std::string path;
    const dos::DosError err = config::configFilePath(config::kColourFileName, path);
    return std::tuple{err, path};
  });
  // Being unable to drop the rights skips the test; a run that gave no result fails it in the next
  // line.
  if (run.skipped) GTEST_SKIP() << run.reason;
  ASSERT_TRUE(run.seen) << run.reason;
  EXPECT_EQ(std::get<0>(*run.seen), dos::DosError::ok);
  // The bare name means the current directory, where the file does not exist yet and saving would
  // create it.
  EXPECT_EQ(std::get<1>(*run.seen), "VIVOVERA.COL");
}

}  // namespace
