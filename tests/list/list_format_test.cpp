// The list's formats against bytes written out by hand, and each read back
// from what it writes: the DOS header and the list start it declares (with the
// generator's program image), the list header (its strings cut as read, and
// where bytes that run out stop it), and the 49-byte area record.
#include "list/list_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list/overview_store.h"
#include "tests/list/list_builder.h"

namespace {

using list_test::infRecord;

// Bytes written out by hand: "\x01\x02" and the like.
std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Builds just the six leading bytes, each field low byte first, and leaves the rest zero. The
// parameters come in the opposite order to the bytes: the last page's size is stored at offset 2,
// before the page count at offset 4.
std::array<std::uint8_t, list::kDosHeaderSize> dosHeader(std::uint16_t pages,
                                                         std::uint16_t lastPage) {
  std::array<std::uint8_t, list::kDosHeaderSize> h{};
  h[0] = 'M';
  h[1] = 'Z';
  h[2] = static_cast<std::uint8_t>(lastPage & 0xFF);
  h[3] = static_cast<std::uint8_t>(lastPage >> 8);
  h[4] = static_cast<std::uint8_t>(pages & 0xFF);
  h[5] = static_cast<std::uint8_t>(pages >> 8);
  return h;
}

TEST(ListStart, FromTheDosHeader) {
  struct Case {
    std::uint16_t pages, lastPage;
    std::int64_t start;
  };
  // Pages are 512 bytes, and a last page of 0 means that it is full: 140 pages and 0 give 140 *
  // 512 = 71680, while 140 and 100 give 139 * 512 + 100 = 71268. With no pages the start is 0
  // whatever the last page says, where the plain formula would give -412 for 100.
  for (const Case c :
       {Case{140, 0, 71680}, Case{140, 100, 71268}, Case{1, 28, 28}, Case{65535, 0, 65535LL * 512},
        Case{65535, 511, 65534LL * 512 + 511}, Case{0, 0, 0}, Case{0, 100, 0}}) {
    EXPECT_EQ(list::listStartFromDosHeader(dosHeader(c.pages, c.lastPage)), c.start)
        << c.pages << " pages, last page " << c.lastPage;
  }
}

// The reverse of the test above: a list start is split into a page count and a last page size,
// written as a header, and read back to the same start.
TEST(ListStart, TheImageSizeForAListStartDeclaresIt) {
  struct Case {
    std::int64_t start;
    std::uint16_t pages, lastPage;
  };
  // The cases sit around the page boundary: 511 is one page with 511 bytes, 512 is one full page
  // and so stores 0, and 513 opens a second page that holds 1 byte. The last case is the greatest
  // start that a 16-bit page count can declare.
  for (const Case c :
       {Case{84, 1, 84}, Case{511, 1, 511}, Case{512, 1, 0}, Case{513, 2, 1}, Case{1000, 2, 488},
        Case{1024, 2, 0}, Case{71268, 140, 100}, Case{65535LL * 512, 65535, 0}}) {
    const list::ImageSize size = list::imageSizeFor(c.start);
    EXPECT_EQ(size.pages, c.pages) << c.start;
    EXPECT_EQ(size.lastPageBytes, c.lastPage) << c.start;
    const list::DosHeader h = list::dosHeaderFor(size);
    // The bytes are compared as well as the round trip, since a writer and a reader that swapped
    // the two fields alike would still agree with each other.
    EXPECT_EQ(std::vector<std::uint8_t>(h.begin(), h.begin() + 6),
              bytesOf(std::string("MZ") + static_cast<char>(c.lastPage & 0xFF) +
                      static_cast<char>(c.lastPage >> 8) + static_cast<char>(c.pages & 0xFF) +
                      static_cast<char>(c.pages >> 8)))
        << c.start;
    EXPECT_EQ(list::listStartFromDosHeader(h), c.start);
  }
}

// The image is header, program, then zero bytes up to the size asked for. Its header must declare
// just that size, because the list is looked for where the declared image ends.
TEST(ListStart, TheGeneratorsImageHoldsItsHeaderAndProgramAndEndsAtTheListStart) {
  // The header of a 1000-byte image as DOS reads it, then the program.
  const std::string header = {'M',    'Z',    '\xe8', '\x01', '\x02', '\x00', '\x00', '\x00',
                              '\x02', '\x00', '\x20', '\x00', '\xff', '\xff', '\x00', '\x00',
                              '\x60', '\x01', '\x00', '\x00', '\x00', '\x00', '\x00', '\x00',
                              '\x1c', '\x00', '\x00', '\x00', '\x00', '\x00', '\x00', '\x00'};
  // The code bytes contain a zero, so they are given as a list of characters; a string made from a
  // plain literal would end at that zero.
  const std::string program = std::string{'\x0e', '\x1f', '\xba', '\x0e', '\x00', '\xb4', '\x09',
                                          '\xcd', '\x21', '\xb8', '\x01', '\x4c', '\xcd', '\x21'} +
                              "This list needs the Quobrix viewer.\r\n$";
  // 32 bytes of header and 52 of program make 84, the smallest start among the cases of the test
  // before.
  EXPECT_EQ(list::minimalImageSize(), header.size() + program.size());
  // The smallest size leaves no room for filling, 1000 ends inside a page, and 4096 is eight full
  // pages, so its last page size is stored as 0.
  for (const std::size_t bytes : {list::minimalImageSize(), std::size_t{1000}, std::size_t{4096}}) {
    const std::string image = list::listImage(bytes);
    ASSERT_EQ(image.size(), bytes);
    EXPECT_EQ(image.substr(header.size(), program.size()), program) << bytes;
    // At the smallest size this substr begins right at the end of the image, which is allowed and
    // gives an empty string to match the zero-length filling.
    EXPECT_EQ(image.substr(header.size() + program.size()),
              std::string(bytes - header.size() - program.size(), '\0'))
        << bytes;
    list::DosHeader h{};
    std::copy_n(image.begin(), h.size(), h.begin());
    EXPECT_EQ(list::listStartFromDosHeader(h), static_cast<std::int64_t>(bytes));
  }
  // The whole header is compared at 1000 bytes alone, because the size fields change with the
  // image: here 2 pages and 0x01e8 = 488 bytes in the last, 512 + 488 = 1000.
  EXPECT_EQ(list::listImage(1000).substr(0, header.size()), header);
}

// An empty string still takes its length byte. The sysop's name is left unset here and shows as
// the 0 after 'B'.
TEST(ListHeaderBytes, WrittenAsLengthPrefixedStringsAndTheKindByte) {
  list::ListHeader h;
  h.bbsName = "B";
  h.phoneNumber = "PH";
  h.infoLines = {"i1", "", "three"};
  h.listKind = 2;
  // name, sysop, phone, three information lines, the kind
  const std::vector<std::uint8_t> expected = {1, 'B', 0,   2,   'P', 'H', 2,   'i', '1',
                                              0, 5,   't', 'h', 'r', 'e', 'e', 2};
  EXPECT_EQ(bytesOf(list::encodeListHeader(h)), expected);
  h.sysopName = std::string(300, 's');  // written to the format's 255 bytes
  const std::string bytes = list::encodeListHeader(h);
  // The 17 bytes from before already count the sysop's length byte, so the longer name adds its
  // 255 characters and nothing else. That length byte is at index 2, after the 1 and the 'B' of
  // the name.
  EXPECT_EQ(bytes.size(), 17u + 255u);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[2]), 255u);
}

// The writer keeps up to 255 bytes of a string, but the reader keeps 49 of the names and the phone
// number and 65 of an information line. The lengths 49 and 50, 65 and 66 stand on both sides of
// those limits, and 255 is the most that a length byte can say.
TEST(ListHeaderBytes, ReadBackAsWrittenTheStringsCutToWhatIsKept) {
  const std::string n255(255, 'n');
  const std::string i255(255, 'i');
  for (const list::ListHeader& h : {
           list::ListHeader{"", "", "", {"", "", ""}, 0},
           list::ListHeader{"Test BBS", "Sy Sop", "1-555", {"one", "two", "three"}, 1},
           list::ListHeader{std::string(49, 'a'),
                            std::string(50, 'b'),
                            n255,
                            {std::string(65, 'c'), std::string(66, 'd'), i255},
                            255},
           list::ListHeader{std::string("\0\r\n\x1a\xff", 5), "x", "", {"", "\r\n", ""}, 7},
       }) {
    const std::string bytes = list::encodeListHeader(h) + "TEXT";
    const list::DecodedListHeader d =
        list::decodeListHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(d.cut, list::DecodedListHeader::Cut::none);
    // The size counts the bytes as stored and not as kept: a phone number of 255 characters takes
    // 256 bytes though 49 are returned. Counting the kept ones would place the text too early.
    EXPECT_EQ(d.size, bytes.size() - 4) << "the text follows";
    EXPECT_EQ(d.header.bbsName, h.bbsName.substr(0, 49));
    EXPECT_EQ(d.header.sysopName, h.sysopName.substr(0, 49));
    EXPECT_EQ(d.header.phoneNumber, h.phoneNumber.substr(0, 49));
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(d.header.infoLines[i], h.infoLines[i].substr(0, 65));
    EXPECT_EQ(d.header.listKind, h.listKind);
  }
}

TEST(ListHeaderBytes, BytesThatRunOutSayWhere) {
  list::ListHeader h;
  h.bbsName = "AB";
  h.infoLines[2] = "XYZ";
  // 02 'A' 'B' | 00 | 00 | 00 | 00 | 03 'X' 'Y' 'Z' | kind
  const std::string bytes = list::encodeListHeader(h);
  // The byte counts in the cases below are positions in this layout, so a change of length must
  // stop the test here.
  ASSERT_EQ(bytes.size(), 12u);
  using Cut = list::DecodedListHeader::Cut;
  struct Case {
    std::size_t count;
    Cut cut;
  };
  // A count names how many bytes are there, so the decoder stops at the byte of that index. With 1
  // the length 2 is read and its text is missing; with 7 the last string's length byte at index 7
  // is missing; with 11 all strings are whole and the kind is not there.
  for (const Case c :
       {Case{0, Cut::inLength}, Case{1, Cut::inText}, Case{2, Cut::inText}, Case{3, Cut::inLength},
        Case{6, Cut::inLength}, Case{7, Cut::inLength}, Case{8, Cut::inText}, Case{10, Cut::inText},
        Case{11, Cut::inKind}, Case{12, Cut::none}}) {
    const list::DecodedListHeader d =
        list::decodeListHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), c.count);
    EXPECT_EQ(d.cut, c.cut) << c.count << " bytes";
  }
}

// A record written out: the number and the length byte, the name filled to
// 40 bytes with zeros, the offset, the two bytes never read.
std::string recordBytes(const std::string& front, std::string name, const std::string& offset) {
  // The resize fills a short name and would also cut a long one, which keeps the offset at its
  // fixed place. With three bytes in front and four of offset, the record comes to 3 + 40 + 4 + 2
  // = 49.
  name.resize(40, '\0');
  return front + name + offset + std::string(2, '\0');
}

TEST(OverviewRecord, WrittenFieldByFieldLittleEndian) {
  struct Case {
    list::OverviewEntry entry;
    std::string bytes;
  };
  // 71862 is 0x000118B6, hence b6 18 01 00. The negative values are stored in two's complement, -2
  // as fe ff. A name of 45 characters is written with the length 0x28 = 40 and comes back with 40.
  for (const Case& c : {
           Case{{7, "AB", 71862},
                recordBytes({'\x07', '\x00', '\x02'}, "AB", {'\xb6', '\x18', '\x01', '\x00'})},
           Case{{-2, "", -1},
                recordBytes({'\xfe', '\xff', '\x00'}, "", {'\xff', '\xff', '\xff', '\xff'})},
           Case{{1, std::string(45, 'n'), 0x01020304},
                recordBytes({'\x01', '\x00', '\x28'}, std::string(40, 'n'),
                            {'\x04', '\x03', '\x02', '\x01'})},
       }) {
    const list::OverviewRecord r = list::encodeOverviewRecord(c.entry);
    EXPECT_EQ(std::string(r.begin(), r.end()), c.bytes) << c.entry.areaName;
    const list::OverviewEntry back = list::parseOverviewRecord(r);
    EXPECT_EQ(back.areaNumber, c.entry.areaNumber);
    EXPECT_EQ(back.areaName, c.entry.areaName.substr(0, 40));
    EXPECT_EQ(back.listOffset, c.entry.listOffset);
  }
}

// The bytes must not be longer than a record, since the copy is bounded by the source and not by
// the array. Shorter input leaves zeros at the end.
list::OverviewEntry parse(const std::string& bytes) {
  std::array<std::uint8_t, list::kOverviewRecordSize> r{};
  std::copy(bytes.begin(), bytes.end(), r.begin());
  return list::parseOverviewRecord(r);
}

TEST(OverviewRecord, FieldsAndText) {
  struct Case {
    std::int16_t number;
    std::string name;
    std::int32_t offset;
    std::string text;
  };
  const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
  // The number is set right in three columns and cut to its first three characters, so 1234 shows
  // as 123 and -32768 as -32. A blank and the name follow, 40 characters in all, which leaves 36
  // for the name. Control bytes and NUL pass through unchanged.
  for (const Case& c :
       {Case{7, "Utilities", 71862, "  7 Utilities"}, Case{1234, "Games", 1, "123 Games"},
        Case{-5, "Net", -1, " -5 Net"}, Case{-32768, "", 0x7FFFFFFF, "-32 "},
        Case{0, forty, 5, "  0 " + forty.substr(0, 36)},
        Case{12, std::string("\x00\xff\x1b", 3), 9, std::string(" 12 \x00\xff\x1b", 7)}}) {
    const list::OverviewEntry e = parse(infRecord(c.number, c.name, c.offset));
    EXPECT_EQ(e.areaNumber, c.number);
    EXPECT_EQ(e.areaName, c.name);
    EXPECT_EQ(e.listOffset, c.offset);
    EXPECT_EQ(list::overviewText(e), c.text) << c.name;
  }
}

// The length byte is limited to the field's 40 bytes, and the offset is read from its fixed place.
// Believing 250 would run past the end of the 49-byte record.
TEST(OverviewRecord, ALengthByteAboveFortyKeepsFortyBytes) {
  std::string r = infRecord(3, std::string(40, 'n'), 77);
  r[2] = static_cast<char>(250);
  const list::OverviewEntry e = parse(r);
  EXPECT_EQ(e.areaName, std::string(40, 'n'));
  EXPECT_EQ(e.listOffset, 77);
}

}  // namespace
