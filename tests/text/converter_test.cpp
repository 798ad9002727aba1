// The system's converter: texts converted whole, where and why a conversion
// stops, output that outgrows its first buffer, a shift state begun and ended
// in every call, and charsets the system does not have.
#include "text/converter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace text {
namespace {

using Stop = Conversion::Stop;

// `converted` counts input bytes, not characters: six Cyrillic letters of two bytes and six ASCII
// characters make 18. On a stop, `text` and `converted` cover only what came before the offending
// character. 0xFF can never begin UTF-8, so it is refused, whereas 0xD0 opens a two-byte character
// whose second byte is absent, so that text is incomplete.
TEST(Converter, ConvertsAWholeTextOrSaysWhereAndWhyItStopped) {
  const struct {
    const char* what;
    std::string to, from, input;
    std::string text;
    std::size_t converted;
    Stop stop;
  } cases[] = {
      {.what = "UTF-8 into a code page",
       .to = "CP866",
       .from = "UTF-8",
       .input = "Привет 1.zip",
       .text = "\x8f\xe0\xa8\xa2\xa5\xe2 1.zip",
       .converted = 18,
       .stop = Stop::done},
      {.what = "nothing to convert",
       .to = "CP866",
       .from = "UTF-8",
       .input = "",
       .text = "",
       .converted = 0,
       .stop = Stop::done},
      {.what = "a character the code page lacks",
       .to = "CP866",
       .from = "UTF-8",
       .input = "ok \xe2\x82\xac no",
       .text = "ok ",
       .converted = 3,
       .stop = Stop::refused},
      {.what = "bytes that are no UTF-8",
       .to = "CP866",
       .from = "UTF-8",
       .input = "a\xff\xfe",
       .text = "a",
       .converted = 1,
       .stop = Stop::refused},
      {.what = "a text ending inside a character",
       .to = "CP437",
       .from = "UTF-8",
       .input = "ab\xd0",
       .text = "ab",
       .converted = 2,
       .stop = Stop::incomplete},
      {.what = "a code page's byte as UTF-32",
       .to = "UTF-32LE",
       .from = "CP866",
       .input = "\x80",
       .text = std::string("\x10\x04\0\0", 4),
       .converted = 1,
       .stop = Stop::done},
      {.what = "four times the input: the output grows",
       .to = "UTF-32LE",
       .from = "UTF-8",
       .input = std::string(100, 'a'),
       .text =
           [] {
             std::string t;
             // The length 4 keeps the three NULs that a plain literal would lose; 100 rounds give
             // 400 bytes from 100 of input.
             for (int i = 0; i < 100; ++i) t += std::string("a\0\0\0", 4);
             return t;
           }(),
       .converted = 100,
       .stop = Stop::done},
      {.what = "a shift state is left at the end",
       .to = "ISO-2022-JP",
       .from = "UTF-8",
       .input = "\xe6\x97\xa5",
       .text = "\x1b$BF|\x1b(B",
       .converted = 3,
       .stop = Stop::done},
  };
  for (const auto& c : cases) {
    // A fresh converter for each row keeps a refused or incomplete conversion from influencing the
    // next one.
    const std::optional<Converter> converter = Converter::open(c.to, c.from);
    ASSERT_TRUE(converter.has_value()) << c.what;
    const Conversion result = converter->convert(c.input);
    EXPECT_EQ(result.text, c.text) << c.what;
    EXPECT_EQ(result.converted, c.converted) << c.what;
    EXPECT_EQ(result.stop, c.stop) << c.what;
    EXPECT_EQ(result.ok(), c.stop == Stop::done) << c.what;
  }
}

// A call that stopped in a shift state leaves nothing for the next one.
TEST(Converter, EveryCallStartsFromTheInitialState) {
  // The same converter serves both calls, since the point is what the first leaves behind.
  std::optional<Converter> jis = Converter::open("ISO-2022-JP", "UTF-8");
  ASSERT_TRUE(jis.has_value());
  // The first character switches the output to two-byte JIS, then the euro sign, which the charset
  // lacks, stops the call before any switch back to ASCII.
  EXPECT_EQ(jis->convert("\xe6\x97\xa5\xe2\x82\xac").stop, Stop::refused);  // shifted, then €
  // Had the shift survived, the leading escape ESC $ B would be absent here, as the converter
  // would believe it already written.
  EXPECT_EQ(jis->convert("\xe6\x97\xa5").text, "\x1b$BF|\x1b(B");
  // A converter moved keeps working; the one moved from owns nothing.
  Converter moved = std::move(*jis);
  EXPECT_EQ(moved.convert("x").text, "x");
}

// An unknown name is tried once as the target and once as the source, because either must make
// open fail. The last line shows that a name built by codePageCharset does open.
TEST(Converter, CharsetsTheSystemLacksOpenNone) {
  EXPECT_EQ(codePageCharset(866), "CP866");
  EXPECT_EQ(codePageCharset(1125), "CP1125");
  EXPECT_FALSE(Converter::open("CP999", "UTF-8").has_value());
  EXPECT_FALSE(Converter::open("UTF-8", "NO-SUCH-CHARSET").has_value());
  EXPECT_TRUE(Converter::open(codePageCharset(437), "UTF-8").has_value());
}

}  // namespace
}  // namespace text
