// Marking bytes in a block: every vector form against a plain loop, for every
// byte value, one value, a letter in both cases or any two, and any length; the
// set bits as positions, for sparse and dense words.
#include "list/byte_marks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/list/random_list.h"

namespace {

using list::kMarkWordBytes;

// The reference the vector forms are held against: bit i % 64 of word i / 64 stands for byte i.
// data must hold at least count bytes; what lies beyond count is ignored, and a == b asks for a
// single value.
std::vector<std::uint64_t> plainMarks(const std::vector<std::uint8_t>& data, std::size_t count,
                                      std::uint8_t a, std::uint8_t b) {
  // Rounds up, so that a partly used last word is there too: 65 bytes need two words, 0 bytes
  // none.
  std::vector<std::uint64_t> bits((count + kMarkWordBytes - 1) / kMarkWordBytes, 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (data[i] == a || data[i] == b) bits[i / 64] |= std::uint64_t{1} << (i % 64);
  }
  return bits;
}

TEST(ByteMarks, EveryFormMarksExactlyTheBytesAsked) {
  list_test::Rng rng(11);
  for (int round = 0; round < 300; ++round) {
    const std::size_t words = 1 + rng.below(20);
    std::vector<std::uint8_t> data(words * kMarkWordBytes);
    // Few distinct values, so that marks are dense; sometimes any value.
    const bool any = rng.chance(50);
    // The narrow range is 250 to 255, all with the top bit set. a and b are drawn from the same
    // range as the data, so that they usually occur in it.
    for (auto& d : data) d = static_cast<std::uint8_t>(any ? rng.below(256) : 250 + rng.below(6));
    const auto a = static_cast<std::uint8_t>(any ? rng.below(256) : 250 + rng.below(6));
    const auto b =
        rng.chance(30) ? a : static_cast<std::uint8_t>(any ? rng.below(256) : 250 + rng.below(6));
    const auto expected = plainMarks(data, data.size(), a, b);

    for (const auto& [name, form] : list::markForms()) {
      std::vector<std::uint64_t> bits(words);
      // A form takes whole words only, so data holds exactly words * kMarkWordBytes bytes here.
      form(data.data(), words, a, b, bits.data());
      ASSERT_EQ(bits, expected) << name << ", round " << round;
    }
    std::vector<std::uint64_t> best(words);
    list::markBytes(data.data(), words, a, b, best.data());
    ASSERT_EQ(best, expected) << "round " << round;

    // Any length, nothing read or marked past it.
    const std::size_t count = rng.below(data.size() + 1);
    // A copy of exactly count bytes, so that a read past the end leaves the vector and a memory
    // checker can notice it.
    std::vector<std::uint8_t> exact(data.begin(), data.begin() + static_cast<long>(count));
    // Starts with every bit set, so that bits not cleared in the last word show up: with count 70,
    // bits 6 to 63 of word 1 must come back as 0.
    std::vector<std::uint64_t> anyBits((count + 63) / 64 + 1, ~std::uint64_t{0});
    list::markBytesAny(exact.data(), count, a, b, anyBits.data());
    anyBits.resize((count + 63) / 64);
    ASSERT_EQ(anyBits, plainMarks(data, count, a, b)) << "round " << round << ", " << count;
  }
}

TEST(ByteMarks, EveryByteValueIsToldApart) {
  std::vector<std::uint8_t> data(256);
  // Each value stands at its own index, so value v may mark only bit v % 64 of word v / 64; 200
  // marks bit 8 of word 3.
  for (int i = 0; i < 256; ++i) data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  for (int v = 0; v < 256; ++v) {
    const auto value = static_cast<std::uint8_t>(v);
    std::vector<std::uint64_t> expected(4, 0);
    expected[static_cast<std::size_t>(v / 64)] = std::uint64_t{1} << (v % 64);
    for (const auto& [name, form] : list::markForms()) {
      std::vector<std::uint64_t> bits(4);
      form(data.data(), 4, value, value, bits.data());
      ASSERT_EQ(bits, expected) << name << ", " << v;
      // A letter and its other case, as the search marks them.
      const auto other = static_cast<std::uint8_t>(value | 0x20);
      form(data.data(), 4, value, other, bits.data());
      std::vector<std::uint64_t> both = expected;
      // For 'A' (65) the marks are bits 1 and 33 of word 1. Where value already has bit 0x20,
      // other equals value and the OR changes nothing.
      both[other / 64] |= std::uint64_t{1} << (other % 64);
      ASSERT_EQ(bits, both) << name << ", " << v << " and " << int{other};
    }
  }
}

TEST(BitPositions, GivesEverySetBitInOrder) {
  list_test::Rng rng(5);
  for (int round = 0; round < 300; ++round) {
    // May be 0: then no position is expected and the count must be 0.
    const std::size_t words = rng.below(12);
    std::vector<std::uint64_t> bits(words);
    const unsigned density = static_cast<unsigned>(rng.below(101));
    std::vector<std::uint32_t> expected;
    for (std::size_t w = 0; w < words; ++w) {
      for (int i = 0; i < 64; ++i) {
        if (rng.chance(density)) {
          bits[w] |= std::uint64_t{1} << i;
          // Words and bits are walked upwards, so expected is in ascending order; bit 5 of word 2
          // gives 133.
          expected.push_back(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(i)));
        }
      }
    }
    // Room for every bit being set, plus two. The filler is larger than any real position (at most
    // 703), so an entry counted but not written fails the comparison.
    std::vector<std::uint32_t> out(words * 64 + 2, 0xDEAD);
    const std::size_t n = list::bitPositions(bits.data(), words, out.data());
    out.resize(n);
    ASSERT_EQ(out, expected) << "round " << round << ", density " << density;
  }
}

}  // namespace

namespace {

TEST(PairMarks, EveryFormMarksExactlyTheBytePairsAsked) {
  list_test::Rng rng(13);
  for (int round = 0; round < 300; ++round) {
    const std::size_t words = 1 + rng.below(20);
    // One byte more than the words cover: the last byte's pair reads it.
    std::vector<std::uint8_t> data(words * kMarkWordBytes + 1);
    const bool any = rng.chance(30);
    static const char kLetters[] = "aAbBcC";
    auto pick = [&] {
      return static_cast<std::uint8_t>(any ? rng.below(256) : kLetters[rng.below(6)]);
    };
    for (auto& byte : data) byte = pick();
    // Each side: one value, a letter and its other case, or any two.
    auto other = [&](std::uint8_t x) {
      const std::size_t kind = rng.below(3);
      return kind == 0 ? x : kind == 1 ? static_cast<std::uint8_t>(x | 0x20) : pick();
    };
    // Clearing bit 0x20 turns 'b' into 'B'; without it, x | 0x20 in other() would often give back
    // x itself and not a second value.
    const std::uint8_t a = static_cast<std::uint8_t>(pick() & ~0x20), b = other(a);
    const std::uint8_t c = static_cast<std::uint8_t>(pick() & ~0x20), d = other(c);
    std::vector<std::uint64_t> expected(words, 0);
    // A mark belongs to the pair's first byte, also where the pair spans two words: bytes 63 and
    // 64 mark bit 63 of word 0.
    for (std::size_t i = 0; i < words * kMarkWordBytes; ++i) {
      if ((data[i] == a || data[i] == b) && (data[i + 1] == c || data[i + 1] == d)) {
        expected[i / 64] |= std::uint64_t{1} << (i % 64);
      }
    }
    for (const auto& [name, form] : list::pairForms()) {
      std::vector<std::uint64_t> bits(words);
      form(data.data(), words, a, b, c, d, bits.data());
      ASSERT_EQ(bits, expected) << name << ", round " << round;
    }
    std::vector<std::uint64_t> best(words);
    list::markPairs(data.data(), words, a, b, c, d, best.data());
    ASSERT_EQ(best, expected) << "round " << round;
  }
}

}  // namespace
