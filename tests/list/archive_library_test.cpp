// libarchive loaded when a list needs it: the library the build names serves
// every function the list layer calls, and one that cannot serve them is
// refused with its reason.
#include "list/archive_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ArchiveLibrary, LoadsOrSaysWhyNot) {
  EXPECT_EQ(list::loadArchiveLibrary(), "") << "the library the build was made with";
  struct Case {
    const char* soname;
    const char* reason;  // a part of the reason
  };
  for (const Case& c : {
           Case{.soname = "libquobrix-nosuch.so.1", .reason = "libquobrix-nosuch.so.1"},
           Case{.soname = "libc.so.6", .reason = "libc.so.6 has no archive_read_new"},
       }) {
    const std::string fault = list::archiveLibraryFault(c.soname);
    EXPECT_NE(fault.find(c.reason), std::string::npos) << c.soname << ": " << fault;
  }
  EXPECT_EQ(list::archiveLibraryFault(QUOBRIX_LIBARCHIVE_SONAME), "");
}

}  // namespace
