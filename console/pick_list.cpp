// The toolkit's pick list: items of one width in a single-line box whose top
// frame line is on row 7, a highlight moved by keys, letters and the mouse,
// optional marks, ended by Enter, Esc or a mouse button.
//
// Geometry. The box is centred across the screen. Inside its frame each item
// row holds, from left to right: the mark column (only when marking is
// allowed: 251 for a marked item, else a blank), the column of 16 in front of
// the highlighted item, the item text padded or cut to the item width, and the
// column of 17 behind it. The box is therefore width + 4 columns wide without
// marking and width + 5 with it; the item width is at most 78 and is narrowed
// further where needed so that the box keeps within the screen (76 without
// marking, 75 with it on 80 columns). The item rows are the screen's rows
// minus 15 (the rows counted at most 51, the most the lister uses), at least 1
// and at most the number of items; they start on row 8, and the bottom frame
// line follows them. The right frame column shows 24 on the first item row
// when items lie above the visible ones and 25 on the last item row when items
// lie below; with a single item row and items on both sides it shows 18.
//
// A new screen size lays the box out again by the same rules; the view then
// starts where it did, moved only as far as needed to keep the highlight in it
// and to fill the box.
//
// Mouse. The wheel moves the highlight like Up and Down. A left button click
// ends the list (PickEnd::leftButton); on an item row inside the box it first
// moves the highlight to that item. A click anywhere else, and the right
// button, end the list with the highlight where it is.
#include "console/pick_list.h"

#include <algorithm>
#include <optional>

#include "console/frame.h"
#include "text/ascii_case.h"
#include "text/pad_trim.h"

namespace console {
namespace {

constexpr int kTopRow = 7;
constexpr int kRowsNotForItems = 15;
constexpr int kMostRowsUsed = 51;
constexpr int kMostWidth = 78;

constexpr std::uint8_t kFrameAttr = makeAttr(14, 1);
constexpr std::uint8_t kItemAttr = makeAttr(7, 1);
constexpr std::uint8_t kHighlightAttr = makeAttr(15, 4);

constexpr std::uint8_t kPointRight = 16;
constexpr std::uint8_t kPointLeft = 17;
constexpr std::uint8_t kUpDown = 18;
constexpr std::uint8_t kUp = 24;
constexpr std::uint8_t kDown = 25;
constexpr std::uint8_t kMark = 251;
constexpr std::uint8_t kVertical = 179;

// The first character of `text` in A..Z, or 0 when it has none.
char firstCapital(std::string_view text) {
  for (const char c : text) {
    if (text::isUpperAscii(c)) return c;
  }
  return 0;
}

class PickList {
 public:
  PickList(Console& console, const std::vector<std::string>& items, int width, bool allowMarking,
           const std::function<void()>& redrawBelow, const std::vector<bool>& marked,
           const PickStart& start)
      : console_(console),
        items_(items),
        marking_(allowMarking),
        askedWidth_(width),
        redrawBelow_(redrawBelow),
        endsOn_(start.endsOn) {
    highlight_ = std::min(start.highlighted, items.size() - 1);
    layOut();
    result_.marks.assign(items.size(), false);
    if (marking_ && marked.size() == items.size()) result_.marks = marked;
  }

  PickResult run() {
    for (;;) {
      draw();
      const Key key = console_.readKey();
      if (isResize(key)) {
        if (redrawBelow_) redrawBelow_();
        layOut();
        continue;
      }
      if (endsOn_ && endsOn_(key)) {
        result_.end = PickEnd::key;
        result_.key = key;
        result_.highlighted = highlight_;
        return result_;
      }
      if (const std::optional<PickEnd> end = handle(key)) {
        result_.end = *end;
        result_.highlighted = highlight_;
        return result_;
      }
    }
  }

 private:
  // The box's place and size for the screen as it is now.
  void layOut() {
    const int cols = console_.screen().cols();
    const int markCols = marking_ ? 1 : 0;
    width_ = std::clamp(askedWidth_, 1, kMostWidth);
    width_ = std::max(1, std::min(width_, cols - 4 - markCols));
    boxWidth_ = width_ + 4 + markCols;
    left_ = (cols - boxWidth_) / 2 + 1;
    const int screenRows = std::min(console_.screen().rows(), kMostRowsUsed);
    const long long fit = std::max(screenRows - kRowsNotForItems, 1);
    rows_ =
        static_cast<std::size_t>(std::min<long long>(fit, static_cast<long long>(items_.size())));
    top_ = std::min(top_, items_.size() - rows_);
    moveTo(highlight_);
  }

  [[nodiscard]] std::size_t last() const { return items_.size() - 1; }
  [[nodiscard]] bool allFit() const { return rows_ >= items_.size(); }
  [[nodiscard]] int right() const { return left_ + boxWidth_ - 1; }
  [[nodiscard]] int firstItemRow() const { return kTopRow + 1; }

  // Handles one key; returns how the list ends, when it does.
  std::optional<PickEnd> handle(const Key& key) {
    switch (key.mouse) {
      case Mouse::wheelUp:
        up();
        return std::nullopt;
      case Mouse::wheelDown:
        down();
        return std::nullopt;
      case Mouse::leftButton:
        clickAt(key.mouseCol, key.mouseRow);
        draw();
        return PickEnd::leftButton;
      case Mouse::rightButton:
        return PickEnd::rightButton;
      case Mouse::none:
        break;
    }
    if (isEnter(key)) return PickEnd::enter;
    if (isEsc(key)) return PickEnd::esc;
    // Scan codes first, as the keyboard service gives them: a keypad digit
    // arrives with its arrow's scan code and moves like the arrow.
    switch (key.scan) {
      case scan::up:
        up();
        return std::nullopt;
      case scan::down:
        down();
        return std::nullopt;
      case scan::home:
        moveTo(0);
        return std::nullopt;
      case scan::end:
        moveTo(last());
        return std::nullopt;
      case scan::pgUp:
        pageUp();
        return std::nullopt;
      case scan::pgDn:
        pageDown();
        return std::nullopt;
      default:
        break;
    }
    if (key.ch == ' ') {
      if (marking_) result_.marks[highlight_] = !result_.marks[highlight_];
      return std::nullopt;
    }
    if (const char c = static_cast<char>(key.ch); text::isAsciiLetter(c)) {
      jumpToLetter(text::upperAscii(c));
    }
    return std::nullopt;
  }

  void up() {
    if (highlight_ > 0) {
      moveTo(highlight_ - 1);
    } else if (allFit()) {
      moveTo(last());
    }
  }

  void down() {
    if (highlight_ < last()) {
      moveTo(highlight_ + 1);
    } else if (allFit()) {
      moveTo(0);
    }
  }

  // A page moves the highlight and the view together, so the highlight keeps
  // its row in the box until the view meets the first or last item.
  void pageUp() {
    const std::size_t step = std::min(rows_, highlight_);
    top_ -= std::min(step, top_);
    moveTo(highlight_ - step);
  }

  void pageDown() {
    const std::size_t step = std::min(rows_, last() - highlight_);
    top_ = std::min(top_ + step, items_.size() - rows_);
    moveTo(highlight_ + step);
  }

  // The next item after the highlighted one, wrapping round, whose first
  // capital letter is `letter`; the highlighted item itself is tried last.
  void jumpToLetter(char letter) {
    const std::size_t n = items_.size();
    for (std::size_t step = 1; step <= n; ++step) {
      const std::size_t i = (highlight_ + step) % n;
      if (firstCapital(shown(i)) == letter) {
        moveTo(i);
        return;
      }
    }
  }

  void clickAt(int col, int row) {
    if (col <= left_ || col >= right()) return;
    const long long offset = static_cast<long long>(row) - firstItemRow();
    if (offset < 0 || offset >= static_cast<long long>(rows_)) return;
    moveTo(top_ + static_cast<std::size_t>(offset));
  }

  // Moves the highlight, scrolling the view just enough to show it.
  void moveTo(std::size_t index) {
    highlight_ = std::min(index, last());
    if (highlight_ < top_) top_ = highlight_;
    if (highlight_ >= top_ + rows_) top_ = highlight_ - rows_ + 1;
  }

  // The item text as shown: cut or padded to the item width.
  [[nodiscard]] std::string_view shown(std::size_t i) const {
    const std::string& s = items_[i];
    return std::string_view(s).substr(0, static_cast<std::size_t>(width_));
  }

  void draw() {
    Screen& screen = console_.screen();
    const int bottom = firstItemRow() + static_cast<int>(rows_);
    drawFrame(screen, left_, kTopRow, right(), bottom, 1, kFrameAttr, false);
    for (std::size_t r = 0; r < rows_; ++r) drawItem(r);

    const bool above = top_ > 0;
    const bool below = top_ + rows_ < items_.size();
    const int firstRow = firstItemRow();
    const int lastRow = firstRow + static_cast<int>(rows_) - 1;
    screen.put(right(), firstRow, Cell{kVertical, kFrameAttr, false});
    screen.put(right(), lastRow, Cell{kVertical, kFrameAttr, false});
    if (firstRow == lastRow && above && below) {
      screen.put(right(), firstRow, Cell{kUpDown, kFrameAttr, false});
    } else {
      if (above) screen.put(right(), firstRow, Cell{kUp, kFrameAttr, false});
      if (below) screen.put(right(), lastRow, Cell{kDown, kFrameAttr, false});
    }
  }

  void drawItem(std::size_t r) {
    Screen& screen = console_.screen();
    const std::size_t i = top_ + r;
    const int row = firstItemRow() + static_cast<int>(r);
    const bool lit = i == highlight_;
    const std::uint8_t attr = lit ? kHighlightAttr : kItemAttr;
    int col = left_ + 1;
    if (marking_) {
      screen.put(col++, row, Cell{result_.marks[i] ? kMark : std::uint8_t{' '}, kItemAttr, false});
    }
    screen.put(col++, row, Cell{lit ? kPointRight : std::uint8_t{' '}, attr, false});
    const std::string text = text::padRight(shown(i), static_cast<std::size_t>(width_));
    for (const char c : text)
      screen.put(col++, row, Cell{static_cast<std::uint8_t>(c), attr, false, true});
    screen.put(col, row, Cell{lit ? kPointLeft : std::uint8_t{' '}, attr, false});
  }

  Console& console_;
  const std::vector<std::string>& items_;
  bool marking_;
  int askedWidth_;
  const std::function<void()>& redrawBelow_;
  const std::function<bool(const Key&)>& endsOn_;
  int width_ = 1;
  int boxWidth_ = 5;
  int left_ = 1;
  std::size_t rows_ = 1;
  std::size_t top_ = 0;
  std::size_t highlight_ = 0;
  PickResult result_;
};

// Mouse reporting is on exactly while the list runs, on every way out.
class MouseReporting {
 public:
  explicit MouseReporting(Console& console) : console_(console) {
    console_.setMouseReporting(true);
  }
  ~MouseReporting() { console_.setMouseReporting(false); }
  MouseReporting(const MouseReporting&) = delete;
  MouseReporting& operator=(const MouseReporting&) = delete;

 private:
  Console& console_;
};

}  // namespace

PickResult pickList(Console& console, const std::vector<std::string>& items, int width,
                    bool allowMarking, const std::function<void()>& redrawBelow,
                    const std::vector<bool>& marked, const PickStart& start) {
  if (items.empty()) return PickResult{};
  MouseReporting mouse(console);
  return PickList(console, items, width, allowMarking, redrawBelow, marked, start).run();
}

}  // namespace console
