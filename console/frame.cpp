// The toolkit's frames in the five styles, optionally with a blank inside, and
// the box that opens from its centre to its full size in a few short steps.
#include "console/frame.h"

#include <algorithm>

namespace console {
namespace {

// Code-page-437 characters of one style: corners top-left, top-right,
// bottom-left, bottom-right, then the horizontal and the vertical line.
struct FrameChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

constexpr FrameChars kStyles[] = {
    {' ', ' ', ' ', ' ', ' ', ' '},  // 0 blanks
    {218, 191, 192, 217, 196, 179},  // 1 single line
    {201, 187, 200, 188, 205, 186},  // 2 double line
    {214, 183, 211, 189, 196, 186},  // 3 double vertical, single horizontal
    {213, 184, 212, 190, 205, 179},  // 4 single vertical, double horizontal
};

// A style outside 0..4 draws the single line: the caller asked for a frame.
const FrameChars& charsFor(int style) {
  if (style < 0 || style > 4) return kStyles[1];
  return kStyles[style];
}

constexpr int kGrowSteps = 5;
constexpr int kGrowDelayMs = 10;

}  // namespace

void drawFrame(Screen& screen, int x1, int y1, int x2, int y2, int style, std::uint8_t attr,
               bool blankInside) {
  if (x2 < x1 || y2 < y1) return;
  const FrameChars& f = charsFor(style);
  auto put = [&](int col, int row, std::uint8_t ch) {
    screen.put(col, row, Cell{ch, attr, false});
  };

  // Only the part on the screen is visited, so a huge box costs no more than the screen.
  const int colFrom = std::max(x1 + 1, 1);
  const int colTo = std::min(x2 - 1, screen.cols());
  const int rowFrom = std::max(y1 + 1, 1);
  const int rowTo = std::min(y2 - 1, screen.rows());

  if (blankInside) {
    for (int r = rowFrom; r <= rowTo; ++r) {
      for (int c = colFrom; c <= colTo; ++c) put(c, r, ' ');
    }
  }
  for (int c = colFrom; c <= colTo; ++c) {
    put(c, y1, f.horizontal);
    put(c, y2, f.horizontal);
  }
  for (int r = rowFrom; r <= rowTo; ++r) {
    put(x1, r, f.vertical);
    put(x2, r, f.vertical);
  }
  put(x1, y1, f.topLeft);
  put(x2, y1, f.topRight);
  put(x1, y2, f.bottomLeft);
  put(x2, y2, f.bottomRight);
}

void growBox(Console& console, int x1, int y1, int x2, int y2, int style, std::uint8_t attr) {
  if (x2 < x1 || y2 < y1) return;
  // The centre in long long: the distances below must not overflow for any box.
  const long long cx = (static_cast<long long>(x1) + x2) / 2;
  const long long cy = (static_cast<long long>(y1) + y2) / 2;
  // Each step is a smaller box around the centre; every one lies within the
  // final box, which the last drawFrame then covers completely.
  for (int step = 1; step < kGrowSteps; ++step) {
    // Distances are rounded up, so a flat box has its full height from the first step.
    const auto at = [step](long long centre, long long edge) {
      const long long dist = edge >= centre ? edge - centre : centre - edge;
      const long long part = (dist * step + kGrowSteps - 1) / kGrowSteps;
      return static_cast<int>(edge >= centre ? centre + part : centre - part);
    };
    const int l = at(cx, x1);
    const int r = at(cx, x2);
    const int t = at(cy, y1);
    const int b = at(cy, y2);
    drawFrame(console.screen(), l, t, r, b, style, attr, true);
    console.delay(kGrowDelayMs);
  }
  drawFrame(console.screen(), x1, y1, x2, y2, style, attr, true);
}

}  // namespace console
