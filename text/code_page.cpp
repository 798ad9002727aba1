// Code pages by the system's converter (see code_page.h).
#include "text/code_page.h"

#include <locale.h>
#include <wctype.h>

#include <string>

#include "text/converter.h"
#include "text/cp437.h"

namespace text {

namespace {

constexpr char32_t kUndefined = 0xFFFD;

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The character of one byte by the converter; none when it has none.
std::optional<char32_t> convertByte(const Converter& toUtf32, std::uint8_t byte) {
  const char in = static_cast<char>(byte);
  const Conversion c = toUtf32.convert(std::string_view(&in, 1));
  if (!c.ok() || c.text.size() != 4) return std::nullopt;
  const auto unit = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(c.text[i]));
  };
  return static_cast<char32_t>(unit(0) | (unit(1) << 8) | (unit(2) << 16) | (unit(3) << 24));
}

// Upper and lower case of Unicode letters, whatever locale the program runs in.
class UnicodeCase {
 public:
  UnicodeCase() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
    if (locale_ == nullptr) locale_ = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", nullptr);
  }
  ~UnicodeCase() {
    if (locale_ != nullptr) freelocale(locale_);
  }
  UnicodeCase(const UnicodeCase&) = delete;
  UnicodeCase& operator=(const UnicodeCase&) = delete;
  [[nodiscard]] bool usable() const { return locale_ != nullptr; }
  [[nodiscard]] char32_t upper(char32_t c) const {
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale_));
  }
  [[nodiscard]] char32_t lower(char32_t c) const {
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale_));
  }

 private:
  locale_t locale_;
};

}  // namespace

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

std::optional<CodePage> CodePage::load(int number) {
  if (number == 437) return CodePage();
  if (number <= 0) return std::nullopt;
  const std::optional<Converter> toUtf32 = Converter::open("UTF-32LE", codePageCharset(number));
  if (!toUtf32) return std::nullopt;
  CodePage page;
  page.number_ = number;
  bool any = false;
  for (int b = 128; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const std::optional<char32_t> c = convertByte(*toUtf32, byte);
    const bool usable = c.has_value() && !isControl(*c);
    any = any || usable;
    page.text_[b] = usable ? *c : kUndefined;
    page.setGlyph(byte, !usable ? kUndefined : *c == 0x00A0 ? U' ' : *c);
  }
  if (!any) return std::nullopt;  // not a code page of this kind

  const UnicodeCase unicode;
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
