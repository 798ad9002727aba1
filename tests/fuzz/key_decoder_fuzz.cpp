// Fuzz target: the bytes a terminal (or a paste, or a stranger on the line)
// sends, through the key decoder in pieces split where the input says.
//
// Input: a mode byte, then pieces: a length byte (0 to 16), a pause byte, and
// that many bytes. In the quick mode every pause between two bytes is shorter
// than the lone-ESC wait, as when a terminal sends a sequence in several
// writes: the keys must then be exactly those of the same bytes fed at once.
// In the slow mode pauses reach a second, so lone ESCs and cut sequences time
// out anywhere. In both, a key never comes out of nothing, the decoder never
// holds a key past its deadline, and every key is well formed.
#include <cstdint>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using console::Key;
using console::KeyDecoder;

void takeAll(KeyDecoder& d, std::vector<Key>& keys) {
  while (d.hasKey()) keys.push_back(d.takeKey());
}

void checkKey(const Key& k) {
  if (k.mouse != console::Mouse::none) {
    fuzz::check(k.scan == 0 && k.ch == 0, "a mouse event has no scan code or character");
    fuzz::check(k.mouseCol >= 1 && k.mouseRow >= 1, "a mouse event has its place");
  } else {
    fuzz::check(k.mouseCol == 0 && k.mouseRow == 0, "a key has no mouse place");
    fuzz::check(k.scan != 0 || k.ch != 0 || k.codePoint >= 0x80, "a key is not empty");
    fuzz::check(k.codePoint == 0 || (k.scan == 0 && k.codePoint >= 0x80 && k.codePoint <= 0x10FFFF),
                "a typed character is above ASCII and has no scan code");
  }
}

struct Piece {
  std::uint64_t pauseMs;
  std::string bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in(data, size);
  const bool slow = in.flag();
  std::vector<Piece> pieces;
  std::string all;
  while (!in.empty()) {
    const std::size_t length = in.byte() % 17;
    const std::uint8_t pause = in.byte();
    Piece p{slow ? std::uint64_t{pause} * 4 : pause % KeyDecoder::kEscWaitMs, in.bytes(length)};
    all += p.bytes;
    pieces.push_back(std::move(p));
  }

  KeyDecoder split;
  std::vector<Key> splitKeys;
  std::uint64_t now = 0;
  for (const Piece& p : pieces) {
    // In the quick mode the clock moves only with bytes, so no pause between
    // two bytes reaches the wait.
    if (slow || !p.bytes.empty()) now += p.pauseMs;
    split.advance(now);
    for (char c : p.bytes) split.feed(static_cast<std::uint8_t>(c), now);
    takeAll(split, splitKeys);
    fuzz::check(split.deadline() == 0 || split.deadline() > now, "no key held past its deadline");
  }
  now += 10 * KeyDecoder::kEscWaitMs;
  split.advance(now);
  takeAll(split, splitKeys);
  fuzz::check(split.deadline() == 0, "nothing waits once the wait is over");
  fuzz::check(splitKeys.size() <= all.size(), "no key out of nothing");
  for (const Key& k : splitKeys) checkKey(k);

  if (!slow) {
    KeyDecoder whole;
    std::vector<Key> wholeKeys;
    for (char c : all) {
      whole.feed(static_cast<std::uint8_t>(c), 0);
      takeAll(whole, wholeKeys);
    }
    whole.advance(10 * KeyDecoder::kEscWaitMs);
    takeAll(whole, wholeKeys);
    fuzz::check(wholeKeys == splitKeys, "the same keys however the bytes are split");
  }
  return 0;
}
