// The export's name as a table of lists: the list's name without its
// extension, followed by ".TXT", always beside the list (an archive's whole
// archive extension goes).
#include <gtest/gtest.h>

#include "list/opened_list.h"

namespace {

TEST(ExportName, TheListsNameWithoutItsExtensionAndTxtBesideIt) {
  struct Case {
    const char* list;
    bool archive = false;
    const char* exportName;
  };
  const Case cases[] = {
      {.list = "ALLFILES.EXE", .exportName = "ALLFILES.TXT"},
      {.list = "allfiles.exe", .exportName = "allfiles.TXT"},
      {.list = "/home/me/dl/NEW.EXE", .exportName = "/home/me/dl/NEW.TXT"},
      {.list = "C:\\DL\\ALLFILES.EXE", .exportName = "C:\\DL\\ALLFILES.TXT"},
      {.list = "all.new.exe", .exportName = "all.new.TXT"},
      // Without an extension the name is kept whole, and the file stays in
      // the list's directory.
      {.list = "ab", .exportName = "ab.TXT"},
      {.list = "LIST", .exportName = "LIST.TXT"},
      {.list = "lists/ab", .exportName = "lists/ab.TXT"},
      {.list = "lists/newfiles", .exportName = "lists/newfiles.TXT"},
      {.list = "lists.d/newfiles", .exportName = "lists.d/newfiles.TXT"},
      {.list = "/dev/stdin", .exportName = "/dev/stdin.TXT"},
      {.list = "dl/.hidden", .exportName = "dl/.hidden.TXT"},
      // A plain-text list's own name: the export would be the list itself,
      // which the export refuses.
      {.list = "ALLFILES.TXT", .exportName = "ALLFILES.TXT"},
      {.list = "lists.tar.exe", .exportName = "lists.tar.TXT"},
      {.list = "ALLFILES.ZIP", .archive = true, .exportName = "ALLFILES.TXT"},
      {.list = "/dl/bbs/lists.tar.gz", .archive = true, .exportName = "/dl/bbs/lists.TXT"},
      {.list = "dl\\LISTS.TAR.BZ2", .archive = true, .exportName = "dl\\LISTS.TXT"},
      {.list = "lists.tgz", .archive = true, .exportName = "lists.TXT"},
      {.list = "a.b.7z", .archive = true, .exportName = "a.b.TXT"},
      {.list = "lists", .archive = true, .exportName = "lists.TXT"},
      {.list = "old.tar", .archive = true, .exportName = "old.TXT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list::exportFileName(c.list, c.archive), c.exportName) << c.list;
  }
}

}  // namespace
