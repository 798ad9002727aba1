// Finding bytes in a block many at a time: one bit per byte of the block for
// the bytes that equal one of two values, and the positions of the set bits in
// order. The long runs over the list (End, the search, the export) find line
// ends and search candidates this way instead of looking at every byte in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace list {

// Bytes looked at per mark word.
inline constexpr std::size_t kMarkWordBytes = 64;
// The mark words that cover `bytes` bytes.
[[nodiscard]] inline constexpr std::size_t markWordsFor(std::size_t bytes) {
  return (bytes + kMarkWordBytes - 1) / kMarkWordBytes;
}

// For each of `words` groups of 64 bytes from `data`: bit i of bits[w] is set
// when data[64 w + i] equals `a` or `b`. All 64 × words bytes must be readable.
void markBytes(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
               std::uint64_t* bits);
// The same, one byte at a time: the plain form the fast one must equal (it is
// also the form used where no vector instructions are known).
void markBytesPlain(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
                    std::uint64_t* bits);

// Bit i of bits[w] is set when data[64 w + i] equals `a` or `b` and the byte
// after it equals `c` or `d`: where a two-byte text may begin. All 64 × words
// + 1 bytes must be readable.
void markPairs(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
               std::uint8_t c, std::uint8_t d, std::uint64_t* bits);
void markPairsPlain(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
                    std::uint8_t c, std::uint8_t d, std::uint64_t* bits);

// Every form of markBytes and markPairs this build has and the processor can
// run, by name (the plain one first): the tests hold each against the plain one.
using MarkForm = void (*)(const std::uint8_t*, std::size_t, std::uint8_t, std::uint8_t,
                          std::uint64_t*);
std::vector<std::pair<const char*, MarkForm>> markForms();
using PairForm = void (*)(const std::uint8_t*, std::size_t, std::uint8_t, std::uint8_t,
                          std::uint8_t, std::uint8_t, std::uint64_t*);
std::vector<std::pair<const char*, PairForm>> pairForms();
#if defined(__SSE2__)
void markPairsSse2(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
                   std::uint8_t c, std::uint8_t d, std::uint64_t* bits);
void markBytesSse2(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
                   std::uint64_t* bits);
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
void markBytesAvx2(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
                   std::uint64_t* bits);
void markPairsAvx2(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
                   std::uint8_t c, std::uint8_t d, std::uint64_t* bits);
// One 64-byte compare per mark word (AVX-512 with its byte instructions).
void markBytesAvx512(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
                     std::uint64_t* bits);
#endif

// The same for any `count` bytes, reading none past them; the bits of the
// last word past `count` are 0.
void markBytesAny(const std::uint8_t* data, std::size_t count, std::uint8_t a, std::uint8_t b,
                  std::uint64_t* bits);

// Writes the positions (64 w + i) of the set bits of bits[0 .. words) in
// increasing order to `out` and returns their number. `out` must have room
// for that number plus 2 (two slots past the last are written over).
std::size_t bitPositions(const std::uint64_t* bits, std::size_t words, std::uint32_t* out);

}  // namespace list
