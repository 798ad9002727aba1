// The search in a list of another code page: text typed in UTF-8 is looked
// for as the code page's bytes, that code page's own letter pairs match either
// case (in 437 only a to z do), and the hit is marked in upper case by the same
// pairs, as the list's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driven_lister.h"
#include "text/code_page.h"

namespace {

using lister_test::DrivenLister;

// A character as the key decoder hands out UTF-8: its code point, and its
// code-page-437 byte where 437 has one.
console::Key typed(char32_t codePoint, std::uint8_t cp437Byte = 0) {
  console::Key k{0, cp437Byte};
  k.codePoint = codePoint;
  return k;
}

struct Case {
  const char* what;
  int codePage;
  std::string line;  // line 5 of the list, in the code page's bytes
  std::vector<console::Key> keys;
  int foundAt;       // the column the mark starts in; 0: a miss
  std::string mark;  // what the mark shows, in the code page's bytes
};

TEST(CodePageSearch, LetterPairsOfTheListsCodePage) {
  const Case cases[] = {
      {.what = "866: lower-case Cyrillic typed finds its upper-case line",
       .codePage = 866,
       .line = "L5 \x94\x80\x89\x8b\x9b.ZIP",  // ФАЙЛЫ.ZIP
       .keys = {typed(U'ф'), typed(U'а'), typed(U'й'), typed(U'л'), typed(U'ы')},
       .foundAt = 4,
       .mark = "\x94\x80\x89\x8b\x9b"},
      {.what = "866: upper case typed finds lower case, marked in upper case",
       .codePage = 866,
       .line = "L5 old \xa0\xe0\xe5\xa8\xa2 1994",  // архив
       .keys = {typed(U'Р'), typed(U'Х'), typed(U'и')},
       .foundAt = 9,
       .mark = "\x90\x95\x88"},  // РХИ
      {.what = "866: yo and Yo are a pair, Latin still is",
       .codePage = 866,
       .line = "L5 \xf0lka Tree",  // Ёlka
       .keys = {typed(U'ё'), lister_test::charKey('L')},
       .foundAt = 4,
       .mark = "\xf0L"},
      {.what = "850: accented Latin pairs",
       .codePage = 850,
       .line = "L5 PHOTOS \x90T\x90 \x80"
               "A",  // ÉTÉ ÇA
       .keys = {typed(U'é', 130), lister_test::charKey('t'), typed(U'é', 130),
                lister_test::charKey(' '), typed(U'ç', 135)},
       .foundAt = 11,
       .mark = "\x90T\x90 \x80"},
      {.what = "437: a to z only, an accented letter matches only itself",
       .codePage = 437,
       .line = "L5 PHOTOS \x90T\x90",  // ÉTÉ
       .keys = {typed(U'é', 130), lister_test::charKey('t')},
       .foundAt = 0,
       .mark = ""},
      {.what = "866: Latin look-alikes do not find Cyrillic letters",
       .codePage = 866,
       .line = "L5 \xa0\xe0\xe5\xa8\xa2",  // архив
       .keys = {lister_test::charKey('a'), lister_test::charKey('p'), lister_test::charKey('x')},
       .foundAt = 0,
       .mark = ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    for (int k = 1; k <= 40; ++k)
      text += (k == 5 ? c.line : "L" + std::to_string(k) + " x") + "\r\n";
    lister_test::ListSpec spec;
    spec.text = text;
    DrivenLister t(spec, 25);
    t.console.setListCodePage(*text::CodePage::load(c.codePage));
    t.console.pushKey(lister_test::charKey('s'));
    for (const console::Key& k : c.keys) t.console.pushKey(k);
    t.console.pushKey(lister_test::key(console::scan::enter, 13));
    if (c.foundAt == 0) t.whenWaiting([](console::TestConsole&) {}, lister_test::kEsc);
    t.run();
    if (c.foundAt == 0) {
      EXPECT_TRUE(t.waited()) << "the miss bar waits for a key";
      EXPECT_EQ(lister_test::rowOf(t.console, 2), "L1 x");
      continue;
    }
    EXPECT_EQ(t.console.screen().rowText(2).substr(0, 3), "L5 ") << "the hit's line on top";
    for (std::size_t i = 0; i < c.mark.size(); ++i) {
      const console::Cell cell = t.console.screen().at(c.foundAt + static_cast<int>(i), 2);
      EXPECT_EQ(cell.ch, static_cast<std::uint8_t>(c.mark[i])) << "column " << c.foundAt + i;
      EXPECT_EQ(cell.attr, 0xCE);
      EXPECT_TRUE(cell.listText);
    }
    EXPECT_TRUE(t.console.screen().at(1, 3).listText) << "the page is the list's text";
  }
}

}  // namespace
