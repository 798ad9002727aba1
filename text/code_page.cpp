// Code pages by the system's converter (see code_page.h).
#include "text/code_page.h"

#include <locale.h>
#include <wchar.h>
#include <wctype.h>

#include <iterator>
#include <string>

#include "text/converter.h"
#include "text/cp437.h"

namespace text {

namespace {

constexpr char32_t kUndefined = 0xFFFD;

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// What one byte is by the converter: a character, nothing, or the start of
// more (a byte a character of several begins with, or a shift after which the
// bytes stand for other characters).
struct ByteCharacter {
  enum class Kind { character, none, partOfMore } kind = Kind::none;
  char32_t codePoint = 0;
};

ByteCharacter convertByte(const Converter& toUtf32, std::uint8_t byte) {
  const char in = static_cast<char>(byte);
  const Conversion c = toUtf32.convert(std::string_view(&in, 1));
  if (c.stop == Conversion::Stop::incomplete || (c.ok() && c.text.empty()))
    return {ByteCharacter::Kind::partOfMore};
  if (!c.ok() || c.text.size() != 4) return {};
  const auto unit = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(c.text[i]));
  };
  return {ByteCharacter::Kind::character,
          static_cast<char32_t>(unit(0) | (unit(1) << 8) | (unit(2) << 16) | (unit(3) << 24))};
}

// Case and width of Unicode characters by a UTF-8 locale's tables, whatever
// locale the program runs in.
class UnicodeLocale {
 public:
  UnicodeLocale() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
    if (locale_ == nullptr) locale_ = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", nullptr);
  }
  ~UnicodeLocale() {
    if (locale_ != nullptr) freelocale(locale_);
  }
  UnicodeLocale(const UnicodeLocale&) = delete;
  UnicodeLocale& operator=(const UnicodeLocale&) = delete;
  [[nodiscard]] bool usable() const { return locale_ != nullptr; }
  [[nodiscard]] char32_t upper(char32_t c) const {
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale_));
  }
  [[nodiscard]] char32_t lower(char32_t c) const {
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale_));
  }
  // The columns a terminal gives the character (-1 for none it can show).
  [[nodiscard]] int width(char32_t c) const {
    const locale_t before = uselocale(locale_);
    const int columns = wcwidth(static_cast<wchar_t>(c));
    uselocale(before);
    return columns;
  }

 private:
  locale_t locale_;
};

struct Range {
  char32_t first;
  char32_t last;
};

bool inRanges(char32_t c, const Range* begin, const Range* end) {
  for (const Range* r = begin; r != end; ++r)
    if (c >= r->first && c <= r->last) return true;
  return false;
}

// Formatting characters (Unicode's Cf), some of which a terminal shows in a
// column and some in none; the bidirectional controls reorder what follows.
constexpr Range kFormatting[] = {
    {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD}, {0x070F, 0x070F},
    {0x08E2, 0x08E2}, {0x180E, 0x180E}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064},
    {0x2066, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
};

// Without a UTF-8 locale to ask: the blocks of the DOS code pages whose
// characters all take one column (Latin to the spacing modifiers, Greek and
// Cyrillic letters, box drawing, blocks and shapes).
constexpr Range kNarrowWithoutLocale[] = {
    {0x00A0, 0x02FF}, {0x0370, 0x0377}, {0x037A, 0x03FF}, {0x0400, 0x0482},
    {0x048A, 0x052F}, {0x2010, 0x2027}, {0x2030, 0x205E}, {0x20A0, 0x20BF},
    {0x2100, 0x218B}, {0x2190, 0x2311}, {0x2500, 0x25FF},
};

}  // namespace

bool oneCell(char32_t c) {
  if (isControl(c) || inRanges(c, std::begin(kFormatting), std::end(kFormatting))) return false;
  static const UnicodeLocale unicode;
  if (unicode.usable()) return unicode.width(c) == 1;
  return inRanges(c, std::begin(kNarrowWithoutLocale), std::end(kNarrowWithoutLocale));
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void CodePage::setGlyph(std::uint8_t byte, char32_t shown) {
  shown_[byte] = shown;
  std::string utf8;
  appendUtf8(utf8, shown);
  lengths_[byte] = static_cast<std::uint8_t>(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) glyphs_[byte][i] = utf8[i];
}

void CodePage::addAsciiCase() {
  for (int b = 0; b < 256; ++b) {
    upper_[b] = static_cast<std::uint8_t>(b >= 'a' && b <= 'z' ? b - 32 : b);
    lower_[b] = static_cast<std::uint8_t>(b >= 'A' && b <= 'Z' ? b + 32 : b);
  }
}

CodePage::CodePage() {
  // Every console, renderer and command line holds one: its tables are built
  // once and copied.
  static const CodePage kBuilt(437);
  *this = kBuilt;
}

CodePage::CodePage(int) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    setGlyph(byte, cp437CodePoint(byte));
    text_[b] = b < 128 ? static_cast<char32_t>(b) : cp437CodePoint(byte);
  }
  text_[255] = 0x00A0;
  addAsciiCase();
}

std::optional<CodePage> CodePage::load(int number, CodePageRefusal* why) {
  CodePageRefusal refusal = CodePageRefusal::notConverted;
  if (why == nullptr) why = &refusal;
  *why = CodePageRefusal::none;
  if (number == 437) return CodePage();
  *why = CodePageRefusal::notConverted;
  if (number <= 0) return std::nullopt;
  const std::optional<Converter> toUtf32 = Converter::open("UTF-32LE", codePageCharset(number));
  if (!toUtf32) return std::nullopt;
  CodePage page;
  page.number_ = number;
  bool any = false;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const ByteCharacter c = convertByte(*toUtf32, byte);
    if (c.kind == ByteCharacter::Kind::partOfMore) {
      *why = CodePageRefusal::multibyte;
      return std::nullopt;
    }
    // Bytes 0 to 127 keep the glyphs set above.
    if (b < 128) continue;
    const bool usable = c.kind == ByteCharacter::Kind::character && !isControl(c.codePoint);
    any = any || usable;
    page.text_[b] = usable ? c.codePoint : kUndefined;
    const char32_t shown = c.codePoint == 0x00A0 ? U' ' : c.codePoint;
    page.setGlyph(byte, usable && oneCell(shown) ? shown : kUndefined);
  }
  if (!any) return std::nullopt;  // not a code page of this kind

  const UnicodeLocale unicode;
  if (unicode.usable()) {
    for (int b = 128; b < 256; ++b) {
      const char32_t c = page.text_[b];
      const char32_t up = unicode.upper(c);
      if (up == c || unicode.lower(up) != c) continue;
      const std::optional<std::uint8_t> u = page.fromCodePoint(up);
      if (!u || *u < 128) continue;
      page.upper_[b] = *u;
      page.lower_[*u] = static_cast<std::uint8_t>(b);
    }
  }
  *why = CodePageRefusal::none;
  return page;
}

std::optional<std::uint8_t> CodePage::fromCodePoint(char32_t c) const {
  if (number_ == 437) return cp437FromCodePoint(c);
  if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
  if (c < 0x80 || c == kUndefined) return std::nullopt;
  for (int b = 128; b < 256; ++b)
    if (text_[b] == c) return static_cast<std::uint8_t>(b);
  return std::nullopt;
}

std::string CodePage::toUtf8(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (const char ch : bytes) appendUtf8(out, text_[static_cast<std::uint8_t>(ch)]);
  return out;
}

}  // namespace text
