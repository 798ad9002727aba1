// Code pages: the glyphs of every byte against the system's iconv program, the
// bytes that keep their code-page-437 glyphs, a byte whose character takes no
// single cell shown as U+FFFD (a table of characters, and bytes of CP1258,
// CP4899, CP290 and 850), multibyte code pages refused, typed characters to
// bytes, the search's letter pairs, the UTF-8 form of a text, and code pages
// the system cannot convert.
#include "text/code_page.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <optional>
#include <string>

#include "text/converter.h"
#include "text/cp437.h"

namespace text {
namespace {

// What the iconv program makes of the bytes 128..255, one line per byte.
std::string iconvLines(int number) {
  std::string input;
  for (int b = 128; b < 256; ++b) {
    input += static_cast<char>(b);
    input += '\n';
  }
  char path[] = "/tmp/qb-cp-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return {};
  FILE* f = ::fdopen(fd, "wb");
  std::fwrite(input.data(), 1, input.size(), f);
  std::fclose(f);
  const std::string command =
      "iconv -c -f CP" + std::to_string(number) + " -t UTF-8 " + path + " 2>/dev/null";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  ::unlink(path);
  return out;
}

TEST(CodePage, GlyphsOfBytes128To255AreTheConvertersCharacters) {
  for (const int number : {850, 852, 857, 860, 861, 863, 865, 866, 1125}) {
    SCOPED_TRACE(number);
    const std::optional<CodePage> page = CodePage::load(number);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->number(), number);
    const std::string reference = iconvLines(number);
    ASSERT_FALSE(reference.empty()) << "the iconv program gave nothing";
    std::size_t at = 0;
    for (int b = 128; b < 256; ++b) {
      const std::size_t end = reference.find('\n', at);
      ASSERT_NE(end, std::string::npos);
      std::string expected = reference.substr(at, end - at);
      at = end + 1;
      // A byte the code page leaves undefined (iconv -c drops it) shows as
      // U+FFFD; a no-break space as a blank.
      // The soft hyphen formats text, and terminals give it one column or
      // none: it takes no cell of its own either.
      if (expected.empty() || expected == "\xc2\xad") expected = "\xef\xbf\xbd";
      if (expected == "\xc2\xa0") expected = " ";
      EXPECT_EQ(page->glyph(static_cast<std::uint8_t>(b)), expected) << "byte " << b;
    }
  }
}

TEST(CodePage, KnownBytesAndTheBytesThatKeepTheirPcGlyphs) {
  struct Row {
    int number;
    std::uint8_t byte;
    const char* glyph;
  };
  for (const Row& r :
       {Row{437, 0x80, "Ç"}, Row{866, 0x80, "А"}, Row{866, 0xE0, "р"}, Row{866, 0xF0, "Ё"},
        Row{866, 0xC4, "─"}, Row{1125, 0xF4, "Є"}, Row{850, 0x90, "É"}, Row{852, 0xA5, "ą"},
        Row{865, 0x9B, "ø"}, Row{866, 0x01, "☺"}, Row{866, 0x1B, "←"}, Row{866, 0x7F, "⌂"},
        Row{850, 0x00, " "}, Row{866, 'A', "A"}, Row{866, 0xFF, " "}}) {
    const std::optional<CodePage> page = CodePage::load(r.number);
    ASSERT_TRUE(page.has_value()) << r.number;
    EXPECT_EQ(page->glyph(r.byte), r.glyph) << r.number << " byte " << int{r.byte};
  }
  const CodePage cyrillic = *CodePage::load(866);
  for (int b = 0; b < 128; ++b) {
    EXPECT_EQ(cyrillic.glyph(static_cast<std::uint8_t>(b)),
              cp437Glyph(static_cast<std::uint8_t>(b)))
        << b;
  }
  const CodePage builtIn;
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(builtIn.glyph(static_cast<std::uint8_t>(b)),
              cp437Glyph(static_cast<std::uint8_t>(b)));
  }
}

TEST(CodePage, WhatTheSystemCannotConvertIsNone) {
  for (const int number : {0, -866, 999, 12, 65001, 1200}) {
    EXPECT_FALSE(CodePage::load(number).has_value()) << number;
  }
  EXPECT_TRUE(CodePage::load(437).has_value());
}

TEST(CodePage, ACharacterIsOneCellWhenItTakesOneColumnAndFormatsNothing) {
  struct Row {
    char32_t c;
    bool oneCell;
  };
  for (const Row& r : {
           Row{U'A', true},
           Row{U'é', true},
           Row{U'Ж', true},
           Row{U'─', true},
           Row{U'€', true},
           Row{U'Ω', true},
           Row{0xFF61 /* halfwidth katakana full stop */, true},
           Row{0x0007, false},
           Row{0x0085 /* a C1 control */, false},
           Row{0x0300 /* combining grave */, false},
           Row{0x0483 /* combining Cyrillic */, false},
           Row{0x200B /* zero-width space */, false},
           Row{0x200E /* left-to-right mark */, false},
           Row{0x202E /* right-to-left override */, false},
           Row{0x2066 /* isolate */, false},
           Row{0x00AD /* soft hyphen */, false},
           Row{0xFEFF, false},
           Row{0x30A2 /* fullwidth katakana */, false},
           Row{0x4E00, false},
           Row{0xFF21 /* fullwidth A */, false},
       }) {
    EXPECT_EQ(oneCell(r.c), r.oneCell) << "U+" << std::hex << static_cast<std::uint32_t>(r.c);
  }
}

TEST(CodePage, ABytesCharacterThatIsNoOneCellShowsAsTheReplacement) {
  struct Row {
    int number;
    std::uint8_t byte;
    const char* glyph;
    const char* utf8;  // the export's character: the code page's own
  };
  int seen = 0;
  for (const Row& r : {
           Row{1258, 0xCC, "\xef\xbf\xbd", "\xcc\x80"},  // U+0300, combining
           Row{1258, 0xC0, "À", "À"},
           Row{4899, 0xDC, "\xef\xbf\xbd", "\xe2\x80\xae"},  // U+202E, the bidi override
           Row{4899, 0xFD, "\xef\xbf\xbd", "\xe2\x80\x8e"},  // U+200E
           Row{4899, 0x9C, "€", "€"},
           Row{290, 0x81, "\xef\xbf\xbd", "\xe3\x82\xa2"},  // U+30A2, double width
           Row{850, 0xF0, "\xef\xbf\xbd", "\xc2\xad"},      // the soft hyphen
           Row{850, 0x90, "É", "É"},
       }) {
    const std::optional<CodePage> page = CodePage::load(r.number);
    if (!page) continue;  // this system's converter does not have it
    ++seen;
    EXPECT_EQ(page->glyph(r.byte), r.glyph) << r.number << " byte " << int{r.byte};
    EXPECT_EQ(page->toUtf8(std::string(1, static_cast<char>(r.byte))), r.utf8)
        << r.number << " byte " << int{r.byte};
  }
  EXPECT_GE(seen, 2);
}

TEST(CodePage, AMultibyteCodePageIsRefused) {
  struct Row {
    int number;
    CodePageRefusal why;
  };
  for (const Row& r : {Row{932, CodePageRefusal::multibyte}, Row{936, CodePageRefusal::multibyte},
                       Row{949, CodePageRefusal::multibyte}, Row{950, CodePageRefusal::multibyte},
                       Row{866, CodePageRefusal::none}, Row{1258, CodePageRefusal::none},
                       Row{437, CodePageRefusal::none}, Row{999, CodePageRefusal::notConverted}}) {
    CodePageRefusal why = CodePageRefusal::none;
    const std::optional<CodePage> page = CodePage::load(r.number, &why);
    if (r.why == CodePageRefusal::multibyte &&
        !Converter::open("UTF-8", codePageCharset(r.number))) {
      continue;  // this system's converter does not have it
    }
    EXPECT_EQ(why, r.why) << r.number;
    EXPECT_EQ(page.has_value(), r.why == CodePageRefusal::none) << r.number;
  }
}

TEST(CodePage, TypedCharactersBecomeTheCodePagesBytes) {
  struct Row {
    int number;
    char32_t typed;
    std::optional<std::uint8_t> byte;
  };
  for (const Row& r :
       {Row{866, U'а', 0xA0}, Row{866, U'Ж', 0x86}, Row{866, U'ё', 0xF1}, Row{866, U'a', 'a'},
        Row{866, U'é', std::nullopt}, Row{866, U'€', std::nullopt}, Row{866, U'\r', std::nullopt},
        Row{866, U'☺', std::nullopt}, Row{850, U'é', 0x82}, Row{1125, U'ї', 0xF9},
        Row{437, U'é', 130}, Row{437, U'а', std::nullopt}}) {
    EXPECT_EQ(CodePage::load(r.number)->fromCodePoint(r.typed), r.byte)
        << r.number << " U+" << std::hex << static_cast<std::uint32_t>(r.typed);
  }
}

TEST(CodePage, TheSearchsLetterPairs) {
  struct Row {
    int number;
    std::uint8_t lower;
    std::uint8_t upper;  // the same byte: no pair
  };
  for (const Row& r : {
           Row{437, 'q', 'Q'},
           Row{437, 0x82 /* é */, 0x82},  // a to z only in 437
           Row{866, 'q', 'Q'},
           Row{866, 0xA0 /* а */, 0x80},
           Row{866, 0xAF /* п */, 0x8F},
           Row{866, 0xE0 /* р */, 0x90},
           Row{866, 0xEF /* я */, 0x9F},
           Row{866, 0xF1 /* ё */, 0xF0},
           Row{866, 0xC4 /* ─ */, 0xC4},
           Row{1125, 0xF5 /* є */, 0xF4},
           Row{1125, 0xF3 /* ґ */, 0xF2},
           Row{850, 0x82 /* é */, 0x90},
           Row{850, 0x87 /* ç */, 0x80},
           Row{850, 0x91 /* æ */, 0x92},
           // The dotless i upper-cases to I, which turns back into i: no pair.
           Row{850, 0xD5 /* ı */, 0xD5},
           Row{850, 0xE1 /* ß */, 0xE1},
           Row{852, 0xA5 /* ą */, 0xA4},
       }) {
    const CodePage page = *CodePage::load(r.number);
    EXPECT_EQ(page.upper(r.lower), r.upper) << r.number << " byte " << int{r.lower};
    EXPECT_EQ(page.upper(r.upper), r.upper) << r.number << " byte " << int{r.upper};
    EXPECT_EQ(page.lowerOf(r.upper), r.lower) << r.number << " byte " << int{r.upper};
  }
  EXPECT_TRUE(CodePage().asciiCaseOnly());
  EXPECT_FALSE(CodePage::load(866)->asciiCaseOnly());
}

TEST(CodePage, TextAsUtf8) {
  const CodePage cyrillic = *CodePage::load(866);
  EXPECT_EQ(cyrillic.toUtf8("\x8f\xe0\xa8\xa2\xa5\xe2 1.zip\r\n\x1a\xff"),
            "Привет 1.zip\r\n\x1a\xc2\xa0");
  EXPECT_EQ(CodePage().toUtf8("\x82\xc4\x01\xff"), "é─\x01\xc2\xa0");
}

}  // namespace
}  // namespace text
