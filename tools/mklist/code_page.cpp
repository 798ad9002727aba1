// UTF-8 to a DOS code page through iconv.
#include "tools/mklist/code_page.h"

#include <cerrno>
#include <cstdio>

#include "tools/mklist/failure.h"

namespace mklist {
namespace {

constexpr int kOffered[] = {437, 850, 852, 857, 860, 861, 863, 865, 866, 1125};

// The code point of the UTF-8 sequence at the start of `s`, or -1 when it is
// none.
long decodeUtf8(std::string_view s) {
  if (s.empty()) return -1;
  const auto b0 = static_cast<unsigned char>(s[0]);
  int length = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (length == 0 || s.size() < static_cast<std::size_t>(length)) return -1;
  long cp = length == 1 ? b0 : b0 & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
    if ((b >> 6) != 2) return -1;
    cp = (cp << 6) | (b & 0x3F);
  }
  static const long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

}  // namespace

bool isOfferedCodePage(int number) {
  for (const int n : kOffered) {
    if (n == number) return true;
  }
  return false;
}

CodePage::CodePage(int number) : number_(number), cd_(reinterpret_cast<iconv_t>(-1)) {
  if (!isOfferedCodePage(number)) {
    usageError("--codepage must be one of 437, 850, 852, 857, 860, 861, 863, 865, 866, 1125, not " +
               std::to_string(number));
  }
  const std::string name = "CP" + std::to_string(number);
  cd_ = iconv_open(name.c_str(), "UTF-8");
  if (cd_ == reinterpret_cast<iconv_t>(-1)) {
    usageError("the system cannot convert to code page " + std::to_string(number));
  }
}

CodePage::~CodePage() {
  if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
}

std::string CodePage::convert(std::string_view text, const std::string& where,
                              long firstLine) const {
  std::string out(text.size(), '\0');  // a code page byte per character: never longer
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* to = out.data();
  std::size_t toLeft = out.size();
  if (iconv(cd_, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
    const auto at = static_cast<std::size_t>(in - text.data());
    std::string place = where;
    if (firstLine > 0) {
      long line = firstLine;
      for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n' ? 1 : 0;
      place += ":" + std::to_string(line);
    }
    const long cp = errno == EILSEQ ? decodeUtf8(text.substr(at)) : -1;
    if (cp < 0) inputError(place + ": not UTF-8 text");
    char code[24];
    std::snprintf(code, sizeof code, "U+%04lX", cp);
    std::string shown(text.substr(at, cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4));
    inputError(place + ": the character " + code + " (" + shown + ") is not in code page " +
               std::to_string(number_));
  }
  out.resize(out.size() - toLeft);
  return out;
}

std::string CodePage::convertOr(std::string_view character, std::string_view fallback) const {
  try {
    return convert(character, "");
  } catch (const Failure&) {
    return std::string(fallback);
  }
}

}  // namespace mklist
