// The export in UTF-8 (/x --utf8): the list's bytes written as the characters
// of its code page, with the same lines as the byte-for-byte export, which
// stays byte for byte in every code page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_fixture.h"
#include "lister/export_list.h"
#include "lister/program.h"
#include "text/code_page.h"

namespace {

using lister_test::ScratchDir;

TEST(Utf8Export, TheCodePagesCharactersInTheLinesOfTheByteExport) {
  // A line of 300 Cyrillic bytes is cut at 255 bytes, not 255 UTF-8 bytes.
  const std::string longLine(300, '\xe4');  // ф
  const std::string list = "\x94\x80\x89\x8b\x9b.ZIP \xa0\xe0\xe5\xa8\xa2\r\n" + longLine +
                           "\r\n\xc9\xcd\xbb \x01\r\n\x1a"
                           "after";
  struct Case {
    const char* what;
    int codePage;
    std::vector<std::string> args;
    std::string file;
    // The list's text alone in FILES.BBS, its lines ended by LF.
    bool plainText = false;
  };
  std::string cut;
  std::string sigmas;  // byte 0xE4 in 437
  for (int i = 0; i < 255; ++i) {
    cut += "ф";
    sigmas += "Σ";
  }
  const Case cases[] = {
      {"866 in UTF-8", 866, {"/x", "--utf8"}, "ФАЙЛЫ.ZIP архив\r\n" + cut + "\r\n╔═╗ \x01\r\n"},
      {"any case of the switch",
       866,
       {"/X", "--UTF8"},
       "ФАЙЛЫ.ZIP архив\r\n" + cut + "\r\n╔═╗ \x01\r\n"},
      {"437 in UTF-8", 437, {"/x", "--utf8"}, "öÇëï¢.ZIP áασ¿ó\r\n" + sigmas + "\r\n╔═╗ \x01\r\n"},
      {"a plain-text list of LF lines, in UTF-8 with CR LF",
       866,
       {"/x", "--utf8"},
       "ФАЙЛЫ.ZIP архив\r\n" + cut + "\r\n╔═╗ \x01\r\n",
       true},
      {"without the switch: byte for byte",
       866,
       {"/x"},
       list.substr(0, list.find('\x1a'))
           .replace(list.find(longLine), 300, longLine.substr(0, 255))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    lister_test::ListSpec spec;
    spec.text = list;
    if (c.plainText) {
      std::string lf;
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (list.compare(i, 2, "\r\n") != 0) lf += list[i];
      }
      lister_test::writeFile("FILES.BBS", lf);
    } else {
      lister_test::writeFile("ALLFILES.EXE", lister_test::buildListExe(spec));
    }
    console::TestConsole console;
    console.setListCodePage(*text::CodePage::load(c.codePage));
    std::string report;
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), c.plainText ? "FILES.BBS" : "ALLFILES.EXE");
    EXPECT_EQ(lister::RunProgram(console, lister::parseCommandLine(args, nullptr).line, report), 0)
        << report;
    EXPECT_EQ(lister_test::readFile(c.plainText ? "FILES.TXT" : "ALLFILES.TXT"), c.file);
  }
}

}  // namespace
