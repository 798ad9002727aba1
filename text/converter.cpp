// Conversions through iconv (see converter.h).
#include "text/converter.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace text {

namespace {

const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

}  // namespace

std::string codePageCharset(int number) { return "CP" + std::to_string(number); }

std::optional<Converter> Converter::open(const std::string& to, const std::string& from) {
  const iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == kClosed) return std::nullopt;
  return Converter(cd);
}

Converter::~Converter() {
  if (cd_ != kClosed) iconv_close(cd_);
}

Converter::Converter(Converter&& other) noexcept : cd_(std::exchange(other.cd_, kClosed)) {}

Converter& Converter::operator=(Converter&& other) noexcept {
  std::swap(cd_, other.cd_);
  return *this;
}

Conversion Converter::convert(std::string_view input) const {
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // the initial shift state
  // A code page has a byte per character, so the input's size is room enough
  // for text going into one; wider targets grow the output below.
  std::string out(std::max<std::size_t>(input.size(), 16), '\0');
  std::size_t used = 0;
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  Conversion result;
  // The text, then (without input) the way back to the initial shift state.
  for (bool ending = false;;) {
    char* to = out.data() + used;
    std::size_t toLeft = out.size() - used;
    const std::size_t rc =
        iconv(cd_, ending ? nullptr : &in, ending ? nullptr : &inLeft, &to, &toLeft);
    const int error = errno;
    used = out.size() - toLeft;
    if (rc != kFailed) {
      if (ending) break;
      ending = true;
    } else if (error == E2BIG) {
      out.resize(out.size() * 2);
    } else {
      result.stop = error == EINVAL ? Conversion::Stop::incomplete : Conversion::Stop::refused;
      break;
    }
  }
  out.resize(used);
  result.text = std::move(out);
  result.converted = input.size() - inLeft;
  return result;
}

}  // namespace text
