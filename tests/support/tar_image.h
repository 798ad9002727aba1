// Tar archives built byte by byte for the tests, where Debian's tar cannot
// make what a stranger may send: members of any name length (a GNU long-name
// entry before a name of more than 100 bytes), and compressed tars that
// declare gigabytes of zeros in a few megabytes, made of gzip members (a
// stream of them is one gzip stream) of which the one of a mebibyte of zeros
// is made once and repeated.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/scratch_dir.h"

namespace test_support {

inline constexpr std::size_t kTarBlock = 512;

// Puts `field` into `header` at `offset`, over as many bytes as it has.
inline void putField(std::string& header, std::size_t offset, std::string_view field) {
  header.replace(offset, field.size(), field);
}

// A member's header: ustar's fields with GNU's magic; the size in octal, or
// in base 256 past what 11 octal digits hold.
[[nodiscard]] inline std::string tarHeader(std::string_view name, std::uint64_t size,
                                           char type = '0') {
  std::string h(kTarBlock, '\0');
  putField(h, 0, name.substr(0, 100));
  putField(h, 100, "0000644");
  putField(h, 108, "0000000");
  putField(h, 116, "0000000");
  if (size < (std::uint64_t{1} << 33)) {
    char octal[12];
    std::snprintf(octal, sizeof octal, "%011llo", static_cast<unsigned long long>(size));
    putField(h, 124, octal);
  } else {
    h[124] = static_cast<char>(0x80);
    for (int i = 0; i < 8; ++i) h[135 - i] = static_cast<char>((size >> (8 * i)) & 0xff);
  }
  putField(h, 136, "00000000000");
  h[156] = type;
  putField(h, 257, std::string_view("ustar  \0", 8));
  // The checksum counts its own field as blanks.
  putField(h, 148, "        ");
  unsigned sum = 0;
  for (const char c : h) sum += static_cast<unsigned char>(c);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%06o", sum);
  putField(h, 148, std::string_view(digits, 7));
  return h;
}

// Zero bytes up to the next block.
[[nodiscard]] inline std::string tarPadding(std::uint64_t size) {
  return std::string((kTarBlock - size % kTarBlock) % kTarBlock, '\0');
}

// The header(s) of a member of `size` bytes named `name`.
[[nodiscard]] inline std::string tarHeaders(std::string_view name, std::uint64_t size) {
  std::string out;
  if (name.size() > 100) {
    const std::string longName = std::string(name) + '\0';
    out +=
        tarHeader("././@LongLink", longName.size(), 'L') + longName + tarPadding(longName.size());
  }
  return out + tarHeader(name, size);
}

// A whole member: its header(s), its data, the padding.
[[nodiscard]] inline std::string tarMember(std::string_view name, std::string_view data) {
  return tarHeaders(name, data.size()) + std::string(data) + tarPadding(data.size());
}

// The two zero blocks that end an archive.
[[nodiscard]] inline std::string tarEnd() { return std::string(2 * kTarBlock, '\0'); }

// `bytes` as one gzip member, by the gzip program.
[[nodiscard]] inline std::string gzipped(std::string_view bytes) {
  ScratchDir dir("qb-gzip");
  const std::string plain = dir.path() + "/plain";
  if (!writeBytes(plain, bytes)) return {};
  const std::string packed = dir.path() + "/packed";
  if (std::system(("gzip -c -n '" + plain + "' > '" + packed + "'").c_str()) != 0) return {};
  return readBytes(packed);
}

// A compressed tar put together piece by piece: zeros() declares a member of
// any size and unpacks to it, at about a kilobyte per mebibyte.
class GzTar {
 public:
  static constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

  void zeros(std::string_view name, std::uint64_t size) {
    if (mibOfZeros_.empty()) mibOfZeros_ = gzipped(std::string(kMiB, '\0'));
    out_ += gzipped(tarHeaders(name, size));
    for (std::uint64_t i = 0; i < size / kMiB; ++i) out_ += mibOfZeros_;
    out_ += gzipped(std::string(size % kMiB, '\0') + tarPadding(size));
  }
  void member(std::string_view name, std::string_view data) { members(tarMember(name, data)); }
  // Members put together with tarMember, packed in one go.
  void members(std::string_view tar) { out_ += gzipped(tar); }
  [[nodiscard]] std::string finish() { return out_ + gzipped(tarEnd()); }

 private:
  std::string out_;
  std::string mibOfZeros_;
};

}  // namespace test_support
