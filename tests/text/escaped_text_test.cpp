// Control bytes in a line for standard error shown as escapes: a table of
// texts and what the terminal is given for them.
#include "text/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives escapeControls and quotedPath from two tables of one shape: a label for failures, the
// input and the exact output. Valid UTF-8 passes through, while control bytes and bytes that form
// no character become escapes, ESC as \e and others as \x with two lower-case digits.
struct Case {
  const char* what;
  std::string text;
  std::string shown;
};

// The text with a NUL gives its length, 7, or it would end at its first byte. Literals break after
// bytes such as \x9b because the digits of "31m" would join the hex escape. A lone lead byte is
// escaped by itself, so the ESC after it is still caught.
const Case kCases[] = {
    {"plain text stays", "quobrix: ALLFILES.EXE: no such file",
     "quobrix: ALLFILES.EXE: no such file"},
    {"a DOS path keeps its backslashes", "C:\\FD\\OUT\\0119020F.REQ", "C:\\FD\\OUT\\0119020F.REQ"},
    {"title and colour sequences", "\x1b]0;PWN\a\x1b[31mX.EXE", "\\e]0;PWN\\x07\\e[31mX.EXE"},
    {"every C0 control and DEL", std::string("\x00\x01\t\n\r\x1f\x7f", 7),
     "\\x00\\x01\\x09\\x0a\\x0d\\x1f\\x7f"},
    {"UTF-8 names stay", "Ärger-ß-€-𝄞.EXE", "Ärger-ß-€-𝄞.EXE"},
    {"C1 controls in UTF-8",
     "\xc2\x9b"
     "31m\xc2\x9d"
     "0;x\xc2\x85",
     "\\xc2\\x9b31m\\xc2\\x9d0;x\\xc2\\x85"},
    {"the first character after C1 stays", "\xc2\xa0", "\xc2\xa0"},
    {"a raw 8-bit CSI",
     "\x9b"
     "31m",
     "\\x9b31m"},
    {"a character cut short at the end", "A\xe2\x82", "A\\xe2\\x82"},
    {"an overlong ESC", "\xc0\x9b", "\\xc0\\x9b"},
    {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"a lead byte before a control", "\xe2\x1b[2J", "\\xe2\\e[2J"},
};

TEST(EscapeControls, ShowsControlBytesAsEscapes) {
  for (const Case& c : kCases) EXPECT_EQ(text::escapeControls(c.text), c.shown) << c.what;
}

// Quotes are the only change: a tab stays a raw tab inside them.
const Case kPaths[] = {
    {"a path without blanks", "/var/spool/ftn/outb", "/var/spool/ftn/outb"},
    {"a blank inside", "/home/me/my mail", "\"/home/me/my mail\""},
    {"a blank at the end", "/var/spool/ftn/outb ", "\"/var/spool/ftn/outb \""},
    {"a tab at the start", "\t/out", "\"\t/out\""},
    {"no path at all", "", "\"\""},
};

TEST(QuotedPath, QuotesAPathWithABlankOrATab) {
  for (const Case& c : kPaths) EXPECT_EQ(text::quotedPath(c.text), c.shown) << c.what;
}

}  // namespace
