// What a file holds, without the screen: the export name of a list kept in an
// archive.
#include "list/list_source.h"

#include <gtest/gtest.h>

namespace {

TEST(ListSource, TheExportOfAListInAnArchiveGoesBesideTheArchiveByItsName) {
  struct Case {
    const char* archive;
    const char* exportName;
  };
  const Case cases[] = {
      {.archive = "ALLFILES.ZIP", .exportName = "ALLFILES.TXT"},
      {.archive = "/dl/bbs/lists.tar.gz", .exportName = "/dl/bbs/lists.TXT"},
      {.archive = "dl\\LISTS.TAR.BZ2", .exportName = "dl\\LISTS.TXT"},
      {.archive = "lists.tgz", .exportName = "lists.TXT"},
      {.archive = "a.b.7z", .exportName = "a.b.TXT"},
      {.archive = "lists", .exportName = "lists.TXT"},
      {.archive = "old.tar", .exportName = "old.TXT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list::archiveExportName(c.archive), c.exportName) << c.archive;
  }
}

}  // namespace
