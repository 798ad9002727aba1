// Marking bytes by vector compares where the machine has them (SSE2, part of
// every x86-64, and AVX2 or AVX-512 where the processor has them, chosen when
// first needed), one byte at a time elsewhere; and the set bits as positions (see
// byte_marks.h).
#include "list/byte_marks.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace list {

// Turns blocks of bytes into 64-bit mark words, and mark words into lists of positions. markBytes
// and markPairs take the widest form the processor can run, as told by two answers that are worked
// out once and then kept; apart from those no state is shared. The forms of one operation fill the
// same bits and differ only in how many bytes a compare takes. markBytesAny adds the padding and
// masking that a length off the 64-byte grid needs, and bitPositions then reads the finished
// words.
void markBytesPlain(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
                    std::uint64_t* bits) {
  for (std::size_t w = 0; w < words; ++w) {
    const std::uint8_t* group = data + w * kMarkWordBytes;
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < kMarkWordBytes; ++i) {
      // The compare is widened before the shift because a bool would be promoted to int, and
      // shifting that by 32 or more is undefined. With `a` = 10, a 10 at group[3] sets bit 3, so m
      // gains 8.
      m |= static_cast<std::uint64_t>(group[i] == a || group[i] == b) << i;
    }
    bits[w] = m;
  }
}

// Every pair is marked in the word of its first byte, so a pair that lies across two groups is
// found once, in the earlier one.
void markPairsPlain(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
                    std::uint8_t c, std::uint8_t d, std::uint64_t* bits) {
  for (std::size_t w = 0; w < words; ++w) {
    const std::uint8_t* group = data + w * kMarkWordBytes;
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < kMarkWordBytes; ++i) {
      const bool first = group[i] == a || group[i] == b;
      // At i = 63 this reads group[64], the first byte of the next group; for the last group that
      // is the one extra byte the caller must have readable.
      const bool second = group[i + 1] == c || group[i + 1] == d;
      m |= static_cast<std::uint64_t>(first && second) << i;
    }
    bits[w] = m;
  }
}

#if defined(__SSE2__)

namespace {

// The 16 bits of one 16-byte compare, widened for shifting into a word.
inline std::uint64_t maskOf(__m128i hit) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hit)));
}

// One word of marks from 64 bytes; `hit` compares 16 bytes at a time.
template <typename Hit>
inline std::uint64_t markWord(const std::uint8_t* group, Hit hit) {
  const auto* v = reinterpret_cast<const __m128i*>(group);
  // Sixteen-byte piece n fills bits 16n to 16n + 15, so that bit i still stands for byte i: byte
  // 37 is byte 5 of piece 2 and lands on bit 32 + 5. The loads are unaligned ones, so `group` may
  // start at any address.
  return maskOf(hit(_mm_loadu_si128(v))) | (maskOf(hit(_mm_loadu_si128(v + 1))) << 16) |
         (maskOf(hit(_mm_loadu_si128(v + 2))) << 32) | (maskOf(hit(_mm_loadu_si128(v + 3))) << 48);
}

}  // namespace

// Picks one of three loops before it starts, so the choice costs nothing per word. The equal case
// has to be tested first, for the reason given at the case bit below.
void markBytesSse2(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
                   std::uint64_t* bits) {
  const __m128i va = _mm_set1_epi8(static_cast<char>(a));
  const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
  // One value (the line ends, a search byte that is no letter) takes one
  // compare per byte; a letter in either case one too, after the case bit is
  // set; any other two values two.
  if (a == b) {
    for (std::size_t w = 0; w < words; ++w) {
      bits[w] =
          markWord(data + w * kMarkWordBytes, [&](__m128i x) { return _mm_cmpeq_epi8(x, va); });
    }
  } else if ((a | 0x20) == b) {
    // Here `a` lacks bit 0x20 and `b` is `a` with it set, so x | 0x20 equals `b` for exactly these
    // two values: 0x41 and 0x61 both become 0x61. Had a == b == 0x2E come this way, 0x0E would be
    // marked too. The same two letters given the other way round, 0x61 then 0x41, go to the
    // two-compare loop and give the same bits.
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (std::size_t w = 0; w < words; ++w) {
      bits[w] = markWord(data + w * kMarkWordBytes,
                         [&](__m128i x) { return _mm_cmpeq_epi8(_mm_or_si128(x, caseBit), vb); });
    }
  } else {
    for (std::size_t w = 0; w < words; ++w) {
      bits[w] = markWord(data + w * kMarkWordBytes, [&](__m128i x) {
        return _mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb));
      });
    }
  }
}

void markPairsSse2(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
                   std::uint8_t c, std::uint8_t d, std::uint64_t* bits) {
  const __m128i va = _mm_set1_epi8(static_cast<char>(a));
  const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
  const __m128i vc = _mm_set1_epi8(static_cast<char>(c));
  const __m128i vd = _mm_set1_epi8(static_cast<char>(d));
  for (std::size_t w = 0; w < words; ++w) {
    const std::uint8_t* group = data + w * kMarkWordBytes;
    std::uint64_t word = 0;
    for (int quarter = 0; quarter < 4; ++quarter) {
      const auto* at = reinterpret_cast<const __m128i*>(group + 16 * quarter);
      // The same 16 bytes moved on by one, so that byte j of `y` follows byte j of `x` and a plain
      // AND joins the two conditions. In the last quarter this load covers group[49] to group[64],
      // one byte past the group.
      const auto* after = reinterpret_cast<const __m128i*>(group + 16 * quarter + 1);
      const __m128i x = _mm_loadu_si128(at);
      const __m128i y = _mm_loadu_si128(after);
      const __m128i first = _mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb));
      const __m128i second = _mm_or_si128(_mm_cmpeq_epi8(y, vc), _mm_cmpeq_epi8(y, vd));
      word |= maskOf(_mm_and_si128(first, second)) << (16 * quarter);
    }
    bits[w] = word;
  }
}

#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Needs GCC or Clang as well as x86-64, since the target attribute and the processor checks below
// are extensions of those compilers. The attribute lets the AVX2 and AVX-512 forms be built in a
// program otherwise compiled for plain x86-64, so they may only be called after the matching
// check.
#define QUOBRIX_MARKS_AVX2 1

namespace {

// One word of marks from 64 bytes, 32 at a time: the bytes equal to `va`, or
// to `vb` (with `two`), or equal to `vb` once the case bit is set (with `fold`).
[[gnu::target("avx2")]] inline std::uint64_t markWord32(const std::uint8_t* group, __m256i va,
                                                        __m256i vb, bool two, bool fold) {
  const auto* v = reinterpret_cast<const __m256i*>(group);
  std::uint64_t word = 0;
  for (int half = 0; half < 2; ++half) {
    __m256i x = _mm256_loadu_si256(v + half);
    __m256i hit;
    if (fold) {
      hit = _mm256_cmpeq_epi8(_mm256_or_si256(x, _mm256_set1_epi8(0x20)), vb);
    } else if (two) {
      hit = _mm256_or_si256(_mm256_cmpeq_epi8(x, va), _mm256_cmpeq_epi8(x, vb));
    } else {
      hit = _mm256_cmpeq_epi8(x, va);
    }
    // The mask comes back as a signed int whose bit 31 is the mark of byte 31. Without the step
    // through uint32_t a mark there would be sign-extended and set all 32 bits of the upper half.
    word |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hit)))
            << (32 * half);
  }
  return word;
}

// The flags are template constants, so once markWord32 is inlined its tests can be settled at
// compile time and not once per half word.
template <bool Two, bool Fold>
[[gnu::target("avx2")]] void markAllAvx2(const std::uint8_t* data, std::size_t words,
                                         std::uint8_t a, std::uint8_t b, std::uint64_t* bits) {
  const __m256i va = _mm256_set1_epi8(static_cast<char>(a));
  const __m256i vb = _mm256_set1_epi8(static_cast<char>(b));
  for (std::size_t w = 0; w < words; ++w) {
    bits[w] = markWord32(data + w * kMarkWordBytes, va, vb, Two, Fold);
  }
}

}  // namespace

[[gnu::target("avx2")]] void markBytesAvx2(const std::uint8_t* data, std::size_t words,
                                           std::uint8_t a, std::uint8_t b, std::uint64_t* bits) {
  // Equality goes first: for equal values that already have bit 0x20 the fold test would also
  // hold, and folding would mark a second, wrong value.
  if (a == b) {
    markAllAvx2<false, false>(data, words, a, b, bits);
  } else if ((a | 0x20) == b) {
    markAllAvx2<false, true>(data, words, a, b, bits);
  } else {
    markAllAvx2<true, false>(data, words, a, b, bits);
  }
}

namespace {

// The bytes of `x` equal to `a` or `b`: after setting the case bit when they
// are a letter in its two cases (one compare), else by two compares.
template <bool Fold>
[[gnu::target("avx2")]] inline __m256i eitherOf(__m256i x, __m256i a, __m256i b) {
  if constexpr (Fold) {
    // `a` is not looked at here; the caller must have made sure that `b` is `a` with the case bit
    // set and that the two differ.
    return _mm256_cmpeq_epi8(_mm256_or_si256(x, _mm256_set1_epi8(0x20)), b);
  } else {
    return _mm256_or_si256(_mm256_cmpeq_epi8(x, a), _mm256_cmpeq_epi8(x, b));
  }
}

// Each of the two places in the pair folds or not on its own, which gives four versions of the
// loop.
template <bool FoldFirst, bool FoldSecond>
[[gnu::target("avx2")]] void markPairsAvx2With(const std::uint8_t* data, std::size_t words,
                                               std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                               std::uint8_t d, std::uint64_t* bits) {
  const __m256i va = _mm256_set1_epi8(static_cast<char>(a));
  const __m256i vb = _mm256_set1_epi8(static_cast<char>(b));
  const __m256i vc = _mm256_set1_epi8(static_cast<char>(c));
  const __m256i vd = _mm256_set1_epi8(static_cast<char>(d));
  for (std::size_t w = 0; w < words; ++w) {
    const std::uint8_t* group = data + w * kMarkWordBytes;
    std::uint64_t word = 0;
    for (int half = 0; half < 2; ++half) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + 32 * half));
      // For the upper half this reads group[33] to group[64], which is why one byte past the last
      // group must be readable.
      const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + 32 * half + 1));
      const __m256i both =
          _mm256_and_si256(eitherOf<FoldFirst>(x, va, vb), eitherOf<FoldSecond>(y, vc, vd));
      word |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(both)))
              << (32 * half);
    }
    bits[w] = word;
  }
}

}  // namespace

[[gnu::target("avx2")]] void markPairsAvx2(const std::uint8_t* data, std::size_t words,
                                           std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                           std::uint8_t d, std::uint64_t* bits) {
  // The a != b part keeps out equal values that have bit 0x20 set: with 0x2E twice, folding would
  // also accept 0x0E. Such a pair takes the two-compare form, where the second compare merely
  // repeats the first.
  const bool foldFirst = a != b && (a | 0x20) == b;
  const bool foldSecond = c != d && (c | 0x20) == d;
  if (foldFirst && foldSecond) {
    markPairsAvx2With<true, true>(data, words, a, b, c, d, bits);
  } else if (foldFirst) {
    markPairsAvx2With<true, false>(data, words, a, b, c, d, bits);
  } else if (foldSecond) {
    markPairsAvx2With<false, true>(data, words, a, b, c, d, bits);
  } else {
    markPairsAvx2With<false, false>(data, words, a, b, c, d, bits);
  }
}

namespace {

bool haveAvx2() {
  // Asked once, at the first call; the initialisation of a local static is safe when several
  // threads arrive together.
  static const bool yes = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return yes;
}

// One compare of 64 bytes gives a whole mark word.
template <bool Two, bool Fold>
[[gnu::target("avx512f,avx512bw")]] void markAllAvx512(const std::uint8_t* data, std::size_t words,
                                                       std::uint8_t a, std::uint8_t b,
                                                       std::uint64_t* bits) {
  const __m512i va = _mm512_set1_epi8(static_cast<char>(a));
  const __m512i vb = _mm512_set1_epi8(static_cast<char>(b));
  const __m512i caseBit = _mm512_set1_epi8(0x20);
  for (std::size_t w = 0; w < words; ++w) {
    const __m512i x = _mm512_loadu_si512(data + w * kMarkWordBytes);
    if constexpr (Fold) {
      // The compare yields a 64-bit mask with bit i for byte i, so it is stored as it is, with no
      // halves to join.
      bits[w] = _mm512_cmpeq_epi8_mask(_mm512_or_si512(x, caseBit), vb);
    } else if constexpr (Two) {
      bits[w] = _mm512_cmpeq_epi8_mask(x, va) | _mm512_cmpeq_epi8_mask(x, vb);
    } else {
      bits[w] = _mm512_cmpeq_epi8_mask(x, va);
    }
  }
}

bool haveAvx512() {
  static const bool yes = [] {
    __builtin_cpu_init();
    // Both are needed: the 512-bit load and OR belong to the foundation set, the byte compares
    // into a mask to the byte and word set.
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
  }();
  return yes;
}

}  // namespace

// Carries no target attribute itself, as the AVX-512 instructions are all in the templates it
// calls.
void markBytesAvx512(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
                     std::uint64_t* bits) {
  if (a == b) {
    markAllAvx512<false, false>(data, words, a, b, bits);
  } else if ((a | 0x20) == b) {
    markAllAvx512<false, true>(data, words, a, b, bits);
  } else {
    markAllAvx512<true, false>(data, words, a, b, bits);
  }
}

#endif

// Tries the widest form first and falls through to the one fixed when the program was built.
void markBytes(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
               std::uint64_t* bits) {
#if defined(QUOBRIX_MARKS_AVX2)
  if (haveAvx512()) {
    markBytesAvx512(data, words, a, b, bits);
    return;
  }
  if (haveAvx2()) {
    markBytesAvx2(data, words, a, b, bits);
    return;
  }
#endif
#if defined(__SSE2__)
  markBytesSse2(data, words, a, b, bits);
#else
  markBytesPlain(data, words, a, b, bits);
#endif
}

// There is no AVX-512 form for pairs, so the choice starts at AVX2.
void markPairs(const std::uint8_t* data, std::size_t words, std::uint8_t a, std::uint8_t b,
               std::uint8_t c, std::uint8_t d, std::uint64_t* bits) {
#if defined(QUOBRIX_MARKS_AVX2)
  if (haveAvx2()) {
    markPairsAvx2(data, words, a, b, c, d, bits);
    return;
  }
#endif
#if defined(__SSE2__)
  markPairsSse2(data, words, a, b, c, d, bits);
#else
  markPairsPlain(data, words, a, b, c, d, bits);
#endif
}

std::vector<std::pair<const char*, PairForm>> pairForms() {
  std::vector<std::pair<const char*, PairForm>> forms = {{"plain", markPairsPlain}};
#if defined(__SSE2__)
  forms.emplace_back("SSE2", markPairsSse2);
#endif
#if defined(QUOBRIX_MARKS_AVX2)
  // Listed only when the processor has it, because calling the form elsewhere would end in an
  // illegal instruction.
  if (haveAvx2()) forms.emplace_back("AVX2", markPairsAvx2);
#endif
  return forms;
}

std::vector<std::pair<const char*, MarkForm>> markForms() {
  std::vector<std::pair<const char*, MarkForm>> forms = {{"plain", markBytesPlain}};
#if defined(__SSE2__)
  forms.emplace_back("SSE2", markBytesSse2);
#endif
#if defined(QUOBRIX_MARKS_AVX2)
  if (haveAvx2()) forms.emplace_back("AVX2", markBytesAvx2);
  if (haveAvx512()) forms.emplace_back("AVX-512", markBytesAvx512);
#endif
  return forms;
}

// `bits` needs markWordsFor(count) words. For count = 130 two whole words go through markBytes,
// and the last 2 bytes make bits[2].
void markBytesAny(const std::uint8_t* data, std::size_t count, std::uint8_t a, std::uint8_t b,
                  std::uint64_t* bits) {
  const std::size_t whole = count / kMarkWordBytes;
  markBytes(data, whole, a, b, bits);
  const std::size_t rest = count % kMarkWordBytes;
  // With nothing left over bits[whole] is not written, so the caller's array may end there; a
  // count of 0 writes nothing at all.
  if (rest == 0) return;
  // The rest is copied into a full group so that no byte past `count` is read.
  std::uint8_t tail[kMarkWordBytes] = {};
  std::memcpy(tail, data + whole * kMarkWordBytes, rest);
  markBytesPlain(tail, 1, a, b, bits + whole);
  // The zero padding would be marked if `a` or `b` were 0, so the bits from `rest` up are cleared;
  // for rest = 2 the mask is 3. `rest` is 1 to 63 here, which keeps the shift in range.
  bits[whole] &= (std::uint64_t{1} << rest) - 1;
}

std::size_t bitPositions(const std::uint64_t* bits, std::size_t words, std::uint32_t* out) {
  // Most words of a list hold zero, one or two marks (a line end every 60 to
  // 80 bytes): the first two are written whether or not they exist, and the
  // count says how many are real, so that the common case takes no branch
  // that the processor could guess wrong.
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  std::uint32_t* o = out;
  for (std::size_t w = 0; w < words; ++w) {
    const std::uint64_t m = bits[w];
    // Positions are 32 bits wide, so they hold true for up to 2^26 words, which is 4 GiB of data.
    const auto base = static_cast<std::uint32_t>(w * kMarkWordBytes);
    // m & (m - 1) drops the lowest set bit, and leaves 0 when m is 0 or has one bit.
    const std::uint64_t second = m & (m - 1);
    // kTop keeps the count of an empty word at 63, within the word, and cannot change that of
    // another, since bit 63 is the last to be reached. For m = 0b10110 the two writes give base +
    // 1 and base + 2, and the loop below adds base + 4.
    o[0] = base + static_cast<std::uint32_t>(std::countr_zero(m | kTop));
    o[1] = base + static_cast<std::uint32_t>(std::countr_zero(second | kTop));
    // Moves on by the number of real positions among the two, so the next word writes over the
    // others. After an empty last word both slots past the end have been written, hence the room
    // for two more.
    o += static_cast<int>(m != 0) + static_cast<int>(second != 0);
    for (std::uint64_t rest = second & (second - 1); rest != 0; rest &= rest - 1) {
      *o++ = base + static_cast<std::uint32_t>(std::countr_zero(rest));
    }
  }
  return static_cast<std::size_t>(o - out);
}

}  // namespace list
