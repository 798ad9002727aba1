// Fuzz target: picking file names from pages a stranger's list puts on the
// screen. Random pages (rows of 80 bytes, any byte) go through TagFromPage, and
// now and then ViewTagList, round after round into one tag list, with a short
// key script for the pick list each time (marks, moves, letters, Enter, Esc,
// the mouse, window resizes). A model of the pick list, written from its rule
// rather than from the code that draws it, follows every key the list takes:
// at each key wait every cell of the box must be as the model has it (items,
// marks, highlight, colours, frame), and at the end the tag list must be what
// the model's marks give.
// The items offered are the page's candidates as worked out here from the
// rule apart from the program: a line not beginning with a blank, its text up
// to the first blank (there must be one), no control byte (below 32, or 127)
// in that word, at most 71 characters (taken whole, never cut), holding a full
// stop. The pick list is as wide as its longest item, 12 wide when none is
// longer. The tag list never holds more
// than 100 names nor two equal ones; the names it keeps keep their order, and
// new ones come at its end. The names already listed are shown marked (in the
// view all of them); Enter makes the page's names (the view's) as marked.
//
// Input: a rows byte (24 to 53 rows), then rounds until the input ends. A
// round: a round byte (bit 0: a new page, else the last one again; bit 1: the
// tag list viewed instead; bits 2 to 7: a stamp, which, when not 0, puts two
// characters of its own over the first two of every row that does not begin
// with a blank, so that one page offers new names round after round); for a
// new page a row count and that many rows, each a length byte, a fill byte
// and up to 80 bytes of text filled up to 80 with the fill byte (the rows not
// given are blank); then a key count and the key bytes (see pushKeyFor).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/fast_write.h"
#include "console/key_decoder.h"
#include "console/test_console.h"
#include "lister/tag_pick.h"
#include "request/page_candidates.h"
#include "request/tag_list.h"
#include "tests/fuzz/fuzz_support.h"
#include "text/pad_trim.h"

namespace {

using console::Key;
using console::Mouse;

constexpr std::size_t kRowWidth = 80;
constexpr std::size_t kMaxRounds = 40;
constexpr std::size_t kMaxKeys = 40;
constexpr std::size_t kMostNames = 100;
constexpr std::size_t kNameMax = 71;
constexpr std::size_t kNarrowestWidth = 12;
constexpr int kMinRows = 24;

// The rows of the screen a byte chooses: 24 (the fewest the lister takes) to
// 53 (more than the 51 it uses).
int rowsFromByte(std::uint8_t b) { return kMinRows + b % 30; }

// The last list row for a screen of `rows` rows (the lister uses at most 51).
int lastListRow(int rows) { return std::min(rows - 1, 50); }
// The page's list rows: screen rows 2 to the last list row.
int pageRowsFor(int rows) { return lastListRow(rows) - 1; }

bool isControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 32 || b == 127;
}

// The name a page line offers, or empty.
std::string referenceCandidate(const std::string& line) {
  if (line.empty() || line[0] == ' ') return {};
  const std::size_t blank = line.find(' ');
  if (blank == std::string::npos) return {};
  if (blank > kNameMax) return {};
  for (std::size_t i = 0; i < blank; ++i) {
    if (isControl(line[i])) return {};
  }
  std::string name = line.substr(0, blank);
  if (name.find('.') == std::string::npos) return {};
  return name;
}

// Whether a listed name is one the rule can give at all.
bool obeysTheRule(const std::string& name) {
  return !name.empty() && name.size() <= kNameMax && name.find('.') != std::string::npos &&
         name.find(' ') == std::string::npos && std::none_of(name.begin(), name.end(), isControl);
}

// The toolkit's pick list as its rule has it, for items as wide as the longest
// of them (12 at least, 71 at most) on 80 columns, written from the rule and
// not from the code that draws it:
//  - the box: a single-line frame, centred (the odd column to the right), its
//    top line on row 7; each item row holds, inside the frame, the mark column
//    (only while marking is allowed: 251 for a marked item), 16 before the
//    highlighted item, the item padded to the width, 17 after it; the highlighted
//    stretch from 16 to 17 white on red, the rest light grey on blue, the
//    frame yellow on blue; as many item rows as the screen's rows (counted up
//    to 51, the most the lister uses) minus 15, at least 1, at most the items;
//  - the right frame column: 24 on the first item row while items lie above
//    the box, 25 on the last while items lie below, 18 on a single item row
//    with items on both sides;
//  - keys as the keyboard service gives them, the scan code looked at first
//    (an arrow key with Num Lock's digit still moves; the toolkit reads an
//    extended key as its scan code + 128: Up 200, Down 208, Home 199, End 207,
//    PgUp 201, PgDn 209), then the character: 13 Enter, 27 Esc (either also as
//    the scan code alone, 28 or 1, of a key without a character), 32 Space,
//    a to z or A to Z a letter;
//  - Up and Down move by one item, going round the end only when all items
//    fit in the box; Home and End go to the first and last; PgUp and PgDn move
//    the highlight and the box's first item by a box of rows (as far as they
//    go), so that the highlight keeps its place in the box; a letter goes to
//    the next item after the highlighted one, round the end, whose first
//    capital letter (A to Z) it is, the highlighted item itself last; the
//    mouse wheel moves like Up and Down;
//  - the box always full, the highlight always in it; a move other than a page
//    scrolls the box as little as that needs, and so does a new screen size;
//  - Space marks or unmarks the highlighted item while marking is allowed;
//  - Enter (13), Esc (27), the left button (133) and the right button (132)
//    end it. Where the left button moves the highlight first is not seen once
//    the list has ended, and is left out.
class PickModel {
 public:
  // `marks`: the names marked as the list opens (those already listed).
  PickModel(std::vector<std::string> items, bool marking, int screenRows, std::vector<bool> marks)
      : items_(std::move(items)), marking_(marking), marks_(std::move(marks)) {
    for (const std::string& item : items_) width_ = std::max(width_, item.size());
    layOut(screenRows);
  }

  // The screen has `screenRows` rows now.
  void layOut(int screenRows) {
    boxRows_ = std::clamp(static_cast<long>(std::min(screenRows, 51)) - 15, 1L, count());
    settle(first_);
  }

  // Takes one key; returns the end key when the list ends, else 0.
  int take(const Key& k) {
    const Meaning m = meaningOf(k);
    const long last = count() - 1;
    switch (m.what) {
      case Meaning::end:
        return m.value;
      case Meaning::up:
        moveTo(highlight_ > 0 ? highlight_ - 1 : allFit() ? last : highlight_);
        break;
      case Meaning::down:
        moveTo(highlight_ < last ? highlight_ + 1 : allFit() ? 0 : highlight_);
        break;
      case Meaning::home:
        moveTo(0);
        break;
      case Meaning::last:
        moveTo(last);
        break;
      case Meaning::pageUp:
        highlight_ = std::max(highlight_ - boxRows_, 0L);
        settle(first_ - boxRows_);
        break;
      case Meaning::pageDown:
        highlight_ = std::min(highlight_ + boxRows_, last);
        settle(first_ + boxRows_);
        break;
      case Meaning::mark:
        if (marking_) marks_[static_cast<std::size_t>(highlight_)].flip();
        break;
      case Meaning::letter:
        for (long step = 1; step <= count(); ++step) {
          const long i = (highlight_ + step) % count();
          if (firstCapital(items_[static_cast<std::size_t>(i)]) == m.value) {
            moveTo(i);
            break;
          }
        }
        break;
      case Meaning::nothing:
        break;
    }
    return 0;
  }

  // The box as the screen must show it now, cell by cell.
  void expectShown(const console::Screen& screen) const {
    const int width = static_cast<int>(width_) + 4 + (marking_ ? 1 : 0);
    const int left = (80 - width) / 2 + 1;
    const int right = left + width - 1;
    const int top = 7;
    const int bottom = top + static_cast<int>(boxRows_) + 1;
    const std::uint8_t frame = console::makeAttr(14, 1);
    const std::uint8_t plain = console::makeAttr(7, 1);
    const std::uint8_t lit = console::makeAttr(15, 4);
    auto expect = [&](int col, int row, std::uint8_t ch, std::uint8_t attr, const char* what) {
      const console::Cell cell = screen.at(col, row);
      fuzz::check(cell.ch == ch && cell.attr == attr, what);
    };
    for (int col = left + 1; col < right; ++col) {
      expect(col, top, 196, frame, "the frame's top line");
      expect(col, bottom, 196, frame, "the frame's bottom line");
    }
    expect(left, top, 218, frame, "the frame's corners");
    expect(right, top, 191, frame, "the frame's corners");
    expect(left, bottom, 192, frame, "the frame's corners");
    expect(right, bottom, 217, frame, "the frame's corners");

    const bool above = first_ > 0;
    const bool below = first_ + boxRows_ < count();
    for (long r = 0; r < boxRows_; ++r) {
      const long i = first_ + r;
      const int row = top + 1 + static_cast<int>(r);
      const bool isLit = i == highlight_;
      int col = left;
      expect(col++, row, 179, frame, "the frame's left side");
      if (marking_) {
        expect(col++, row, marks_[static_cast<std::size_t>(i)] ? 251 : ' ', plain, "the marks");
      }
      const std::uint8_t attr = isLit ? lit : plain;
      expect(col++, row, isLit ? 16 : ' ', attr, "the highlight's pointers and colours");
      std::string text = items_[static_cast<std::size_t>(i)];
      text.resize(width_, ' ');
      for (const char c : text) {
        expect(col++, row, static_cast<std::uint8_t>(c), attr, "the item's text and colours");
      }
      expect(col++, row, isLit ? 17 : ' ', attr, "the highlight's pointers and colours");
      std::uint8_t side = 179;
      if (boxRows_ == 1 && above && below) {
        side = 18;
      } else if (r == 0 && above) {
        side = 24;
      } else if (r == boxRows_ - 1 && below) {
        side = 25;
      }
      expect(col, row, side, frame, "the frame tells of items above and below");
    }
  }

  [[nodiscard]] const std::vector<bool>& marks() const { return marks_; }

 private:
  struct Meaning {
    enum What { nothing, up, down, home, last, pageUp, pageDown, mark, letter, end } what;
    int value = 0;  // the end key, or the letter
  };

  static Meaning meaningOf(const Key& k) {
    switch (k.mouse) {
      case Mouse::leftButton:
        return {Meaning::end, 133};
      case Mouse::rightButton:
        return {Meaning::end, 132};
      case Mouse::wheelUp:
        return {Meaning::up};
      case Mouse::wheelDown:
        return {Meaning::down};
      case Mouse::none:
        break;
    }
    // The toolkit's bytes of the extended keys, their scan code + 128.
    static constexpr struct {
      int event;
      Meaning::What what;
    } kExtended[] = {{200, Meaning::up},   {208, Meaning::down},   {199, Meaning::home},
                     {207, Meaning::last}, {201, Meaning::pageUp}, {209, Meaning::pageDown}};
    for (const auto& e : kExtended) {
      if (k.scan + 128 == e.event) return {e.what};
    }
    if (k.ch == 13 || (k.ch == 0 && k.scan == 28)) return {Meaning::end, 13};
    if (k.ch == 27 || (k.ch == 0 && k.scan == 1)) return {Meaning::end, 27};
    if (k.ch == ' ') return {Meaning::mark};
    if (k.ch >= 'a' && k.ch <= 'z') return {Meaning::letter, k.ch - 'a' + 'A'};
    if (k.ch >= 'A' && k.ch <= 'Z') return {Meaning::letter, k.ch};
    return {Meaning::nothing};
  }

  static int firstCapital(const std::string& item) {
    for (const char c : item) {
      if (c >= 'A' && c <= 'Z') return c;
    }
    return 0;
  }

  [[nodiscard]] long count() const { return static_cast<long>(items_.size()); }
  [[nodiscard]] bool allFit() const { return count() <= boxRows_; }

  void moveTo(long i) {
    highlight_ = i;
    settle(first_);
  }

  // The box's first item `wanted`, or the nearest one that keeps the box full
  // and the highlight in it.
  void settle(long wanted) {
    const long lowest = std::max(highlight_ - boxRows_ + 1, 0L);
    const long highest = std::min(highlight_, count() - boxRows_);
    first_ = std::clamp(wanted, lowest, highest);
  }

  std::vector<std::string> items_;
  bool marking_;
  std::vector<bool> marks_;
  std::size_t width_ = kNarrowestWidth;
  long boxRows_ = 1;
  long first_ = 0;
  long highlight_ = 0;
};

// What one round must do, followed key by key.
struct RoundModel {
  enum class Phase { noWait, picking, fullBar, done };
  Phase phase = Phase::noWait;
  std::optional<PickModel> pick;
  int barRow = 0;  // the last list row the full bar stands on
  bool view = false;
  std::vector<std::string> candidates;
  std::vector<std::string>* tagList = nullptr;  // the model's own
  int bells = 0;

  // The pick list has ended with `end`: the view keeps its marked names; a
  // page's names not marked on any line go out, and the marked candidates
  // not listed yet go in, in order, until one would be the 101st.
  void ended(int end) {
    phase = Phase::done;
    if (end == 27) return;
    const std::vector<bool>& marks = pick->marks();
    if (view) {
      std::vector<std::string> kept;
      for (std::size_t i = 0; i < tagList->size(); ++i)
        if (marks[i]) kept.push_back((*tagList)[i]);
      *tagList = kept;
      return;
    }
    for (const std::string& name : candidates) {
      bool marked = false;
      for (std::size_t i = 0; i < candidates.size(); ++i)
        marked |= marks[i] && candidates[i] == name;
      if (!marked)
        tagList->erase(std::remove(tagList->begin(), tagList->end(), name), tagList->end());
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (!marks[i]) continue;
      const std::string& name = candidates[i];
      if (std::find(tagList->begin(), tagList->end(), name) != tagList->end()) continue;
      if (tagList->size() >= kMostNames) {
        ++bells;
        phase = Phase::fullBar;
        return;
      }
      tagList->push_back(name);
    }
  }
};

// The test console with the model looking at every key wait: before a key is
// taken the screen must show what the model expects, and the key taken moves
// the model on.
class WatchedConsole : public console::TestConsole {
 public:
  WatchedConsole(int rows, RoundModel& model) : TestConsole(rows), model_(model) {}

  Key readKey() override {
    switch (model_.phase) {
      case RoundModel::Phase::noWait:
      case RoundModel::Phase::done:
        fuzz::fail("a key read where nothing waits for one");
      case RoundModel::Phase::picking:
        model_.pick->expectShown(screen());
        fuzz::check(mouseReporting(), "the mouse reports while the pick list is shown");
        break;
      case RoundModel::Phase::fullBar:
        fuzz::check(
            screen().rowText(model_.barRow) == text::padRight(lister::kListFullBar, kRowWidth),
            "the full list's bar on the last list row");
        break;
    }
    const Key k = TestConsole::readKey();
    if (console::isResize(k)) {
      if (model_.phase == RoundModel::Phase::picking) model_.pick->layOut(screen().rows());
      model_.barRow = lastListRow(screen().rows());
      return k;
    }
    if (model_.phase == RoundModel::Phase::fullBar) {
      model_.phase = RoundModel::Phase::done;
    } else if (const int end = model_.pick->take(k); end != 0) {
      model_.ended(end);
    }
    return k;
  }

 private:
  RoundModel& model_;
};

// The key a script byte stands for. Some take the next byte as well: a left
// click its place (on an item row or beside the box), a resize the new rows.
// One byte marks every candidate from the highlight on (Space and Down, once
// per candidate), so that a short script can fill the tag list.
void pushKeyFor(WatchedConsole& console, fuzz::FuzzInput& in, std::size_t candidates) {
  namespace scan = console::scan;
  const std::uint8_t b = in.byte();
  switch (b) {
    case 0:
      console.pushKey({scan::up, 0});
      return;
    case 1:
      console.pushKey({scan::down, 0});
      return;
    case 2:
      console.pushKey({scan::home, 0});
      return;
    case 3:
      console.pushKey({scan::end, 0});
      return;
    case 4:
      console.pushKey({scan::pgUp, 0});
      return;
    case 5:
      console.pushKey({scan::pgDn, 0});
      return;
    case 6:
      console.pushKey({scan::space, ' '});
      return;
    case 7:
      console.pushKey({scan::enter, 13});
      return;
    case 8:
      console.pushKey({scan::esc, 27});
      return;
    case 9:
      console.pushKey({0, 0, Mouse::wheelUp, 40, 10});
      return;
    case 10:
      console.pushKey({0, 0, Mouse::wheelDown, 40, 10});
      return;
    case 11: {
      const std::uint8_t at = in.byte();
      console.pushKey({0, 0, Mouse::leftButton, (at & 0x80) != 0 ? 20 + (at & 0x3F) : 40,
                       6 + (at & 0x7F) % 48});
      return;
    }
    case 12:
      console.pushKey({0, 0, Mouse::rightButton, 40, 10});
      return;
    case 13:
      console.pushResize(80, rowsFromByte(in.byte()));
      return;
    case 14:
      for (std::size_t i = 0; i < candidates; ++i) {
        console.pushKey({scan::space, ' '});
        console.pushKey({scan::down, 0});
      }
      return;
    case 15:
      console.pushKey({scan::up, '8'});
      return;  // the keypad with Num Lock on
    case 16:
      console.pushKey({scan::down, '2'});
      return;
    default:
      console.pushKey(console::keyForChar(b));
      return;
  }
}

std::string rowFrom(fuzz::FuzzInput& in) {
  const std::size_t length = in.byte() % (kRowWidth + 1);
  const char fill = static_cast<char>(in.byte());
  std::string row = in.bytes(length);
  row.resize(kRowWidth, fill);
  return row;
}

void stamp(std::vector<std::string>& page, int s) {
  static constexpr char kStampChars[] = "ABCDEFGH";
  for (std::string& row : page) {
    if (row[0] == ' ') continue;
    row[0] = kStampChars[s / 8];
    row[1] = kStampChars[s % 8];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in(data, size);
  int rows = rowsFromByte(in.byte());
  request::TagList tagList;
  std::vector<std::string> model;  // the names the tag list must hold
  std::vector<std::string> page;

  for (std::size_t round = 0; round < kMaxRounds && !in.empty(); ++round) {
    const std::uint8_t how = in.byte();
    const auto pageRows = static_cast<std::size_t>(pageRowsFor(rows));
    if ((how & 1) != 0) {
      page.clear();
      const std::size_t given = std::min<std::size_t>(in.byte(), pageRows);
      for (std::size_t i = 0; i < given; ++i) page.push_back(rowFrom(in));
    }
    // The page the lister shows has a row for every list row.
    page.resize(pageRows, std::string(kRowWidth, ' '));
    if (const int s = how >> 2; s != 0) stamp(page, s);

    RoundModel expect;
    expect.view = (how & 2) != 0;
    expect.tagList = &model;
    for (const std::string& line : page) {
      std::string name = referenceCandidate(line);
      if (!name.empty()) expect.candidates.push_back(std::move(name));
    }
    fuzz::check(request::pageCandidates(page) == expect.candidates,
                "the page offers the names the rule gives, top row first");

    const std::vector<std::string>& items = expect.view ? model : expect.candidates;
    if (!items.empty()) {
      expect.phase = RoundModel::Phase::picking;
      std::vector<bool> marks(items.size(), true);
      for (std::size_t i = 0; i < items.size() && !expect.view; ++i)
        marks[i] = std::find(model.begin(), model.end(), items[i]) != model.end();
      expect.pick.emplace(items, true, rows, marks);
    }
    expect.barRow = lastListRow(rows);
    if (expect.candidates.empty() && !expect.view) expect.bells = 1;

    WatchedConsole console(rows, expect);
    console.followWindowSize(80, kMinRows);
    const std::size_t keyCount = std::min<std::size_t>(in.byte(), kMaxKeys);
    for (std::size_t i = 0; i < keyCount && !in.empty(); ++i) {
      pushKeyFor(console, in, expect.candidates.size());
    }
    // Whatever the script leaves waiting ends with Enter.
    console.onScriptEnd = [](console::TestConsole& c) { c.pushKey({console::scan::enter, 13}); };

    // The lister's page under the box, drawn again for a new window size.
    const auto drawPage = [&console, &page] {
      const int last = lastListRow(console.screen().rows());
      for (int r = 2; r <= last && static_cast<std::size_t>(r - 2) < page.size(); ++r) {
        console::writeAt(console.screen(), 1, r, 7, 1, page[static_cast<std::size_t>(r - 2)]);
      }
      return last;
    };
    (void)drawPage();

    const std::vector<std::string> before = tagList.names();
    if (expect.view) {
      lister::ViewTagList(console, tagList, drawPage);
    } else {
      lister::TagFromPage(console, page, tagList, drawPage);
    }
    rows = console.screen().rows();

    fuzz::check(expect.phase == RoundModel::Phase::done ||
                    (expect.phase == RoundModel::Phase::noWait && items.empty()),
                "the pick list and the full list's bar end where the model ends");
    fuzz::check(console.bells() == expect.bells, "a beep exactly for no names or a full list");
    fuzz::check(!console.mouseReporting(), "the mouse reports only while the pick list is shown");
    fuzz::check(tagList.names() == model, "the tag list holds the names as marked");
    const std::vector<std::string>& names = tagList.names();
    fuzz::check(names.size() <= kMostNames, "at most 100 names");
    std::vector<std::string> kept;
    for (const std::string& name : before)
      if (std::find(names.begin(), names.end(), name) != names.end()) kept.push_back(name);
    fuzz::check(std::equal(kept.begin(), kept.end(), names.begin()),
                "the names kept keep their order, before the new ones");
    for (std::size_t i = kept.size(); i < names.size(); ++i) {
      fuzz::check(obeysTheRule(names[i]), "every name added is a file name by the rule");
      fuzz::check(std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i),
                            names[i]) == names.begin() + static_cast<std::ptrdiff_t>(i),
                  "no name twice");
    }
  }
  return 0;
}
