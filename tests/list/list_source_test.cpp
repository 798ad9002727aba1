// What a file holds, without the screen: a text list that begins like an
// archive's text signature, and an archive of one list read once.
#include "list/list_source.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/list/list_builder.h"
#include "tests/support/tar_image.h"

namespace {

using list_test::ScratchDir;
using list_test::writeFile;
using test_support::GzTar;
using test_support::readBytes;

// One member of a cpio archive in its portable ASCII form ("070707").
std::string cpioMember(const std::string& name, const std::string& data) {
  char header[77];
  std::snprintf(header, sizeof header, "070707%06o%06o%06o%06o%06o%06o%06o%011o%06o%011o", 0, 1,
                0100644, 0, 0, 1, 0, 0, static_cast<unsigned>(name.size() + 1),
                static_cast<unsigned>(data.size()));
  return std::string(header, 76) + name + '\0' + data;
}

std::string cpioArchive(const std::string& name, const std::string& data) {
  return cpioMember(name, data) + cpioMember("TRAILER!!!", "");
}

TEST(ListSource, ATextListThatBeginsLikeAnArchivesTextSignatureIsShownAsText) {
  const std::string cpio = cpioArchive("ALLFILES.TXT", "FILE1.ZIP  a file\r\n");
  struct Case {
    const char* what;
    std::string bytes;
    bool plainText;
    const char* refusal = "";  // the start of it, when the file is refused
  };
  const Case cases[] = {
      {.what = "cpio's portable signature",
       .bytes = "070707 files of the week\r\nFILE1.ZIP  a file\r\n",
       .plainText = true},
      {.what = "cpio's new signature", .bytes = "070701 new files\r\n", .plainText = true},
      {.what = "WARC's signature", .bytes = "WARC/1.0\r\nFILE1.ZIP  a file\r\n", .plainText = true},
      {.what = "a cpio archive", .bytes = cpio, .plainText = false},
      {.what = "a cpio archive cut inside its first member's data",
       .bytes = cpio.substr(0, 76 + 13 + 5),
       .plainText = false,
       .refusal = "quobrix: LIST: ALLFILES.TXT: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    writeFile("LIST", c.bytes);
    const list::FoundList found = list::findList("LIST");
    if (*c.refusal != '\0') {
      ASSERT_TRUE(found.refused);
      EXPECT_EQ(found.refused->line.rfind(c.refusal, 0), 0u) << found.refused->line;
      continue;
    }
    ASSERT_FALSE(found.refused) << found.refused->line;
    EXPECT_EQ(found.inArchive(), !c.plainText);
    EXPECT_EQ(found.source.plainText(), c.plainText);
  }
}

// Counts the times it is told anything: a reading of the archive took place.
class CountingWatch : public list::ArchiveWatch {
 public:
  bool goOn(const list::ArchiveProgress&) override {
    ++calls;
    return true;
  }
  int calls = 0;
};

// The list of an archive of one list is copied in the reading that finds it;
// a list chosen among several that this reading did not copy is copied in a
// second one.
TEST(ListSource, AnArchiveIsUnpackedOnceWhereTheListTakenWasCopiedOnTheWay) {
  struct Case {
    const char* what;
    std::vector<std::string> lists;
    std::size_t chosen;
    bool readAgain;
  };
  const Case cases[] = {
      {.what = "one list", .lists = {"ALLFILES.TXT"}, .chosen = 0, .readAgain = false},
      {.what = "the first of two",
       .lists = {"ONE.TXT", "TWO.TXT"},
       .chosen = 0,
       .readAgain = false},
      {.what = "the second of two",
       .lists = {"ONE.TXT", "TWO.TXT"},
       .chosen = 1,
       .readAgain = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    GzTar tar;
    tar.zeros("ZEROS.BIN", 4 * GzTar::kMiB);
    for (const std::string& name : c.lists) tar.member(name, name + "\r\n");
    writeFile("LISTS.TGZ", tar.finish());
    CountingWatch looking;
    list::FoundList found = list::findList("LISTS.TGZ", {}, &looking);
    ASSERT_FALSE(found.refused) << found.refused->line;
    EXPECT_GT(looking.calls, 64) << "told of every block of the zeros";
    CountingWatch copying;
    list::ListSource source;
    const std::optional<list::ListSourceError> refused =
        list::openMember(found, c.chosen, source, &copying);
    ASSERT_FALSE(refused) << refused->line;
    EXPECT_EQ(copying.calls > 0, c.readAgain) << copying.calls;
    EXPECT_EQ(readBytes(source.readPath), c.lists[c.chosen] + "\r\n");
  }
}

}  // namespace
