// Which lists the shelf holds: a directory tree of lists and of files that are
// none, walked in the byte order of the paths; the paths named by the user,
// in their order; and what cannot be read, with its reason.
#include "list/shelf_lists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/list/list_builder.h"
#include "tests/support/shell_run.h"

namespace {

using list_test::ScratchDir;
using list_test::writeFile;

// The list executable is returned as bytes, so that a test can place it under whatever name it
// needs.
std::string exeOf(const std::string& bbs) {
  list_test::ListSpec spec;
  spec.bbsName = bbs;
  spec.text = "FILE.ZIP a file\r\n";
  return list_test::buildListExe(spec);
}

// One line per list: its path as shown, its kind, the BBS name or title, or
// why it cannot be read.
std::vector<std::string> described(const std::vector<list::ShelfList>& lists) {
  std::vector<std::string> out;
  for (const list::ShelfList& l : lists) {
    std::string line = l.shownPath() + " ";
    // Asked first, so that the kind, header and title are used for readable lists alone. The error
    // number comes before the reason; where the reason is empty the line ends in a blank, as for
    // MISSING.TXT below.
    if (!l.readable()) {
      line += "unreadable " + std::to_string(dos::code(l.error)) + " " + l.reason;
    } else if (l.kind == list::ListKind::listExecutable) {
      line += "exe " + l.header.bbsName;
    } else {
      line += "text " + l.title;
    }
    out.push_back(line);
  }
  return out;
}

// The names go to the shell unquoted, so they must hold no blanks or special characters. A failed
// assertion returns from this helper but not from the calling test, which goes on.
void zip(const std::string& archive, const std::string& files) {
  const auto r = test_support::runShell("zip -q " + archive + " " + files);
  ASSERT_EQ(r.status, 0) << r.output;
}

// Files that are no list are passed over in silence here, even those that would be reported if
// named. A text is left out when an executable or archive of the same name stands beside it, as
// ALLFILES.TXT and LISTS.TXT show. The damaged archive does appear, with its reason.
TEST(ShelfLists, ADirectoryStandsForEveryListUnderIt) {
  ScratchDir dir;
  std::filesystem::create_directories("shelf/sub");
  std::filesystem::create_directories("shelf/.hidden");
  std::filesystem::create_directories("elsewhere");
  writeFile("shelf/ALLFILES.EXE", exeOf("Alpha BBS"));
  writeFile("shelf/ALLFILES.INF", "");
  writeFile("shelf/ALLFILES.TXT", "the export of ALLFILES.EXE\r\n");
  writeFile("shelf/allfiles.tag", "FILE.ZIP\r\n");
  writeFile("shelf/VIVOVERA.CFG", "");
  writeFile("shelf/sub/files.bbs", "FILE.ZIP a file\r\n");
  writeFile("shelf/sub/NEW.LST", "FILE.ZIP a file\r\n");
  writeFile("shelf/sub/README", "no list by its name");
  writeFile("shelf/PKUNZIP.EXE", "MZ\x01\x02");  // a program: no list header
  writeFile("shelf/.hidden/H.TXT", "hidden\r\n");
  writeFile("shelf/.H.TXT", "hidden\r\n");
  writeFile("elsewhere/OTHER.TXT", "beyond a link\r\n");
  writeFile("elsewhere/LINKED.TXT", "through a link\r\n");
  // The target is relative to the directory holding the link, hence the "..". The link to a
  // directory is not followed, so OTHER.TXT stays out, while the link to a file is taken.
  std::filesystem::create_directory_symlink("../elsewhere", "shelf/link");
  std::filesystem::create_symlink("../elsewhere/LINKED.TXT", "shelf/LINKED.TXT");
  writeFile("FILES.TXT", "FILE.ZIP in a zip\r\n");
  zip("shelf/LISTS.ZIP", "FILES.TXT");
  writeFile("shelf/LISTS.TXT", "the export of LISTS.ZIP\r\n");
  zip("shelf/NOLIST.ZIP", "shelf/sub/README");
  // The literal is split after \x04 because the "c" of "cut" is a hex digit and would be read as
  // part of the escape.
  writeFile("shelf/DAMAGED.ZIP", std::string("PK\x03\x04", 4) + "cut short");
  writeFile("B.EXE", exeOf("Beta BBS"));
  // The archive holds an executable and a text, and the shelf takes the executable alone.
  zip("shelf/sub/BETA.ZIP", "B.EXE FILES.TXT");

  // Capitals sort before small letters in byte order, so NEW.LST comes before files.bbs.
  EXPECT_EQ(
      described(list::findShelfLists({"shelf"}, 3)),
      (std::vector<std::string>{
          "shelf/ALLFILES.EXE exe Alpha BBS",
          "shelf/DAMAGED.ZIP unreadable 0 the archive cannot be read: Truncated ZIP file header",
          "shelf/LINKED.TXT text LINKED.TXT",
          "shelf/LISTS.ZIP{FILES.TXT} text FILES.TXT in LISTS.ZIP",
          "shelf/sub/BETA.ZIP{B.EXE} exe Beta BBS",
          "shelf/sub/NEW.LST text NEW.LST",
          "shelf/sub/files.bbs text files.bbs",
      }));
}

// A directory's lists are sorted among themselves but stay where the directory was named: d gives
// A.TXT and Z.TXT between NOTES and B.EXE, though Z.TXT was written first.
TEST(ShelfLists, PathsNamedComeInTheirOrderAndSayWhyTheyAreNoList) {
  ScratchDir dir;
  std::filesystem::create_directory("d");
  writeFile("d/Z.TXT", "z\r\n");
  writeFile("d/A.TXT", "a\r\n");
  writeFile("B.EXE", exeOf("Beta BBS"));
  writeFile("NOTES", "a file that is no archive is a plain-text list when named\r\n");
  writeFile("PROG.EXE", "MZ");
  writeFile("B.INF", "");
  writeFile("R", "no list");
  // The archive is empty of lists and not of members: R has no name that marks a list.
  zip("EMPTY.ZIP", "R");
  std::filesystem::create_directory("fifo-dir");
  // An ordinary open of a fifo for reading waits for a writer, and there is none here, so the
  // file's type has to be found out before it is read or the test would hang.
  ASSERT_EQ(::mkfifo("fifo-dir/PIPE.TXT", 0600), 0);
  EXPECT_EQ(described(list::findShelfLists({"NOTES", "d", "B.EXE", "MISSING.TXT", "PROG.EXE",
                                            "B.INF", "EMPTY.ZIP", "fifo-dir/PIPE.TXT", "fifo-dir"},
                                           2)),
            (std::vector<std::string>{
                "NOTES text NOTES",
                "d/A.TXT text A.TXT",
                "d/Z.TXT text Z.TXT",
                "B.EXE exe Beta BBS",
                "MISSING.TXT unreadable 2 ",
                "PROG.EXE unreadable 100 the file ends inside its DOS header",
                "B.INF unreadable 0 an area, tag or configuration file is no list",
                "EMPTY.ZIP unreadable 0 the archive holds no list (no list executable, no *.TXT, "
                "*.LST or FILES.BBS)",
                "fifo-dir/PIPE.TXT unreadable 0 is not a regular file",
            }))
      << "a fifo below a directory is passed over";
}

}  // namespace
