// The quobrix binary: `quobrix LIST.EXE [parameters]` runs the lister (or, with
// /x, the text export) on the list executable LIST.EXE in the terminal. This is
// the program's outer edge: it checks the terminal, runs the program, and after
// the terminal has been given back reports a run-time error on standard error.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "lister/program.h"

#if __has_include("console/terminal_console.h")
#include "console/terminal_console.h"
#define QUOBRIX_HAVE_TERMINAL 1
#endif

namespace {

constexpr const char* kUsage =
    "Usage: quobrix LIST.EXE [/x]\n"
    "\n"
    "Shows the file list carried by the list executable LIST.EXE full-screen.\n"
    "  /x   export the list to LIST.TXT beside LIST.EXE instead\n"
    "The area overview LIST.INF is looked for in the current directory.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(kUsage, stdout);
    return 2;
  }
  if (args.front() == "-h" || args.front() == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const std::string exePath = args.front();
  args.erase(args.begin());

#ifdef QUOBRIX_HAVE_TERMINAL
#error "wire the terminal console"
#else
  std::fputs("quobrix: this build has no terminal console\n", stderr);
  return 1;
#endif
}
