// Reading and checking the command line (see command_line.h).
#include "tools/mklist/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mklist/failure.h"

namespace mklist {
namespace {

// Turns argv into one Options value whose settings fit together, or ends the run. parseCommandLine
// drives it: applyArguments walks the arguments once, storing each option as it comes and handing
// back the loose ones, and the check functions then look for combinations that contradict each
// other. The checks read only the finished Options, so they have to come after the whole walk and
// after the listing is stored. A refusal is thrown by usageError as a Failure with status 2, so
// the caller gets either Options that passed every check here or none; --help leaves through
// std::exit in the middle of the walk instead.
const char kUsage[] =
    "Usage: mklist [options] --out FILE.EXE --file-base AREAS\n"
    "       mklist [options] --out FILE.EXE LISTING.TXT\n"
    "       mklist [options] --out FILE.EXE --generate LINES [--areas-every K]\n"
    "\n"
    "Builds a list executable: a small DOS program whose image is followed by the\n"
    "list header and the list text, and the area file FILE.INF beside it.\n"
    "\n"
    "File base:\n"
    "  --file-base AREAS     the list made from a file base: AREAS has one line per\n"
    "                        area, its name, a tab, its directory (relative to AREAS;\n"
    "                        # starts a comment line); areas are numbered and listed\n"
    "                        in that order. Each directory's FILES.BBS (any case)\n"
    "                        describes its files: 'NAME.EXT [n] description', the\n"
    "                        download counter [n] optional; lines starting with\n"
    "                        blanks, | or + go on with the description; lines\n"
    "                        starting with - or ; are comments. Each file's line\n"
    "                        shows its size and date (MM-DD-YY) from the disk;\n"
    "                        described files come in FILES.BBS's order, a missing\n"
    "                        one marked 'missing', then the files it does not\n"
    "                        describe by name, without a description; long lines\n"
    "                        are wrapped, and a name longer than 12 characters\n"
    "                        stands on a line of its own. A file whose name is no\n"
    "                        UTF-8, holds control characters or cannot be written\n"
    "                        in the code page is left out with a warning; so is\n"
    "                        every symbolic link (the area's directory, FILES.BBS,\n"
    "                        a file). Text is read as UTF-8 unless:\n"
    "  --input-codepage N    read the areas file and FILES.BBS in code page N (as\n"
    "                        --codepage offers) instead of UTF-8\n"
    "  --follow-links        follow symbolic links in the file base: the list then\n"
    "                        shows the size and date of what a link points to, and\n"
    "                        a linked FILES.BBS is read\n"
    "  --described-only      leave out the files FILES.BBS does not describe\n"
    "  --since YYYY-MM-DD    a new-files list (kind 2 unless --kind is given): only\n"
    "                        files dated that day or later; areas without any are\n"
    "                        left out, and so are missing files\n"
    "  --days N              the same for the files of the last N days (0: today)\n"
    "  --codepage N          the list's code page: 437 (default), 850, 852, 857, 860,\n"
    "                        861, 863, 865, 866 or 1125. Text is converted from\n"
    "                        UTF-8 (a listing and the header texts too, when it is\n"
    "                        given); a character the code page lacks is an error\n"
    "                        naming its file and line\n"
    "\n"
    "Header:\n"
    "  --bbs TEXT            BBS name            --sysop TEXT   sysop name\n"
    "  --phone TEXT          phone number\n"
    "  --info1/--info2/--info3 TEXT   the three information lines\n"
    "  --kind N              1 all-files (default), 2 new-files; 0-255 written as given\n"
    "  Texts are bytes as given (code page 437) unless --codepage or --file-base\n"
    "  is given (then UTF-8), written whole up to 255 bytes (the format's limit);\n"
    "  longer ones are cut.\n"
    "\n"
    "Areas (without either option the .INF holds no record):\n"
    "  --areas FILE          lines 'number|name|first-line-number' (lines counted from 1;\n"
    "                        blank lines and lines starting with # are skipped)\n"
    "  --area-marker TEXT    every listing line starting with TEXT is an area heading;\n"
    "                        its name is the rest of the line; a leading number there\n"
    "                        is the area number, otherwise areas are numbered on\n"
    "  Area names are cut to 40 bytes; area numbers are signed 16-bit.\n"
    "\n"
    "Output:\n"
    "  --out FILE            the list executable to write (required); it and the\n"
    "                        area file are written under temporary names beside\n"
    "                        them and put in place when both are whole, so a run\n"
    "                        that fails leaves the old ones; neither is written\n"
    "                        through a symbolic link\n"
    "  --inf FILE            the area file (default: the first 8 characters of the\n"
    "                        executable's name without extension, then .INF, beside it)\n"
    "  --no-inf              write no area file\n"
    "  --raw                 write the listing bytes as given (default: LF-only line\n"
    "                        ends become CR LF)\n"
    "\n"
    "Long lines (the viewer shows 80 characters of a line per row; a longer line shows\n"
    "as several rows with two characters lost between them):\n"
    "  Every listing line longer than 80 characters is named on standard error.\n"
    "  --wrap                wrap such lines instead: the line is broken at a blank\n"
    "                        (or at column 80 when there is none) and goes on in\n"
    "                        continuation lines, indented to where the line's last\n"
    "                        column of text begins (the first character after the\n"
    "                        last two blanks in its first 80), else by 2; --areas\n"
    "                        line numbers still count the lines as given\n"
    "  --wrap-indent N       indent continuation lines by N blanks (0-60); implies --wrap\n"
    "  --image-pages N       pad the DOS image to N 512-byte pages (list start N*512)\n"
    "  --image-bytes N       pad the DOS image to exactly N bytes\n"
    "\n"
    "Generator:\n"
    "  --generate LINES      write a synthetic list of LINES lines instead of a listing\n"
    "  --areas-every K       an area heading every K lines (default 500; 0 = none);\n"
    "                        area numbers run 1..32767 and then start again at 1\n"
    "  --seed N              seed of the synthetic list (default 1); the synthetic list\n"
    "                        has a few lines longer than 80 characters on purpose\n"
    "\n"
    "Other:\n"
    "  --settings FILE       key=value lines with the long option names as keys\n"
    "                        (bbs=..., kind=2, area-marker=..., raw=yes, listing=FILE);\n"
    "                        paths in it are relative to its directory; options after\n"
    "                        it override it. A value in double quotes is kept exactly.\n"
    "  --verbose             print where the list starts and what was written\n"
    "  --help                this text\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 bad usage or\n"
    "input.\n";

// Works on a copy of kUsage, putting the name the program was started by into the synopsis lines.
// It doesn't return, so applyArguments needs no branch after calling it.
[[noreturn]] void printUsage() {
  std::string usage = kUsage;
  // The search is for "mklist [options]" and not the bare word, so only synopsis lines change;
  // rewording those lines in kUsage means changing this string too.
  for (std::size_t at = 0; (at = usage.find("mklist [options]", at)) != std::string::npos;) {
    // The 6 is the length of "mklist"; " [options]" stays in place behind the new name.
    usage.replace(at, 6, programName);
    // Stepping over the inserted name is what ends the loop. With quobrix-mklist (14 characters)
    // the replaced text again holds "mklist [options]" 8 characters further on, and a search from
    // the old position would find it forever.
    at += programName.size();
  }
  std::fputs(usage.c_str(), stdout);
  std::exit(0);
}

// Applies the options in order and returns the rest: the listings given.
std::vector<std::string> applyArguments(Options& o, int argc, char** argv) {
  std::vector<std::string> positional;
  // Starts at 1 because argv[0] is the program's name. The body moves i on as well, when an option
  // takes the next argument as its value.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Acts as soon as it is reached: a bad option before it is still reported, and whatever
    // follows it is never looked at.
    if (arg == "--help" || arg == "-h") printUsage();
    if (arg == "--") {
      // Everything after a bare -- is a listing name, even one that starts with a dash, as in "--
      // -LIST.TXT".
      for (++i; i < argc; ++i) positional.emplace_back(argv[i]);
      break;
    }
    // Past this test the argument has two dashes and at least one character more, so the name cut
    // from it below starts inside the argument.
    if (arg.size() < 3 || arg.substr(0, 2) != "--") {
      // A single dash with letters, such as -x or -raw, is refused here and not taken for a file
      // name. A lone - and an empty argument go through as listings.
      if (!arg.empty() && arg[0] == '-' && arg != "-")
        usageError("unknown option " + std::string(arg));
      positional.emplace_back(arg);
      continue;
    }
    std::string_view name = arg.substr(2);
    std::string value;
    const auto eq = name.find('=');
    // Splits at the first =, so the value may hold more of them: --bbs=A=B gives the name bbs and
    // the value A=B. The value is taken first, since the next statement cuts it off name.
    if (eq != std::string_view::npos) {
      value = std::string(name.substr(eq + 1));
      name = name.substr(0, eq);
    } else if (isFlag(name)) {
      // A bare flag gets the same "yes" a settings file writes, and leaves the next argument
      // alone: in "--raw LIST.TXT" the file is still the listing.
      value = "yes";
    } else {
      // Tested before i moves on, because argv[argc] is a null pointer and a std::string can't be
      // assigned from one. The next argument is taken whatever it looks like, even if it starts
      // with dashes.
      if (i + 1 >= argc) usageError("option --" + std::string(name) + " needs a value");
      value = argv[++i];
    }
    // Applied at once and in the order given, which is what lets options after --settings override
    // the file's.
    if (!applyOption(o, name, value, std::string())) {
      usageError("unknown option --" + std::string(name));
    }
  }
  return positional;
}

// A file base makes its own areas and lines; a new-files list needs one.
void checkFileBase(const Options& o) {
  if (!o.fileBase.empty()) {
    // A generate of 0 or more means the option was given, so --generate 0 counts as a source too.
    if (!o.listing.empty() || o.generate >= 0) {
      usageError("give either a listing, --generate or --file-base, not two of them");
    }
    if (!o.areasFile.empty() || o.haveAreaMarker || o.wrap || o.raw) {
      usageError(
          "--file-base makes its own areas and lines; --areas, --area-marker, --wrap and "
          "--raw do not apply");
    }
  } else if (!o.since.empty() || o.days >= 0 || o.describedOnly || o.followLinks ||
             o.inputCodePage != 0) {
    // Each of these only affects how a file base is read, so without one they are refused and not
    // silently ignored. Here --days 0 counts as given, since it means today, while 0 for
    // inputCodePage means not given.
    usageError(
        "--since, --days, --described-only, --follow-links and --input-codepage need "
        "--file-base");
  }
  // Matters only with a file base; without one, either option has already ended the run above.
  if (!o.since.empty() && o.days >= 0) usageError("give either --since or --days, not both");
}

// The synthetic list makes its own lines and areas.
void checkGenerate(const Options& o) {
  // Tests whether --codepage was given and not its number, so naming the default 437 is refused as
  // well.
  if (o.generate >= 0 && o.codePageGiven) {
    usageError("--generate writes its own lines; --codepage does not apply to it");
  }
  // With the clashes refused earlier, this leaves exactly one source: a listing, --generate or
  // --file-base.
  if (o.generate < 0 && o.listing.empty() && o.fileBase.empty()) usageError("no listing given");
  if (o.generate >= 0 && (!o.areasFile.empty() || o.haveAreaMarker)) {
    usageError("--generate makes its own areas; --areas and --area-marker do not apply");
  }
  if (o.generate >= 0 && o.wrap) {
    usageError("--generate writes its own lines; --wrap does not apply to it");
  }
}

}  // namespace

Options parseCommandLine(int argc, char** argv) {
  Options o;
  const std::vector<std::string> positional = applyArguments(o, argc, argv);
  if (positional.size() > 1) usageError("more than one listing given");
  // A listing on the command line replaces one already in the options, such as a settings file's
  // listing=FILE, wherever the two stood. Without one, the stored listing stays.
  if (positional.size() == 1) o.listing = positional[0];
  // Comes before the checks of the source, so a run without any arguments is told about --out
  // first.
  if (o.out.empty()) usageError("no output file given (--out FILE.EXE)");
  // checkFileBase compares the sources only when there is a file base, so this pair needs its own
  // test.
  if (o.generate >= 0 && !o.listing.empty()) {
    usageError("give either a listing or --generate, not both");
  }
  checkFileBase(o);
  checkGenerate(o);
  // Concerns a plain listing only: with --file-base or --generate, either option alone was refused
  // above.
  if (!o.areasFile.empty() && o.haveAreaMarker) {
    usageError("give either --areas or --area-marker, not both");
  }
  // A new-files list is kind 2 unless --kind says otherwise.
  if (isNewFilesList(o) && !o.kindGiven) o.kind = 2;
  return o;
}

}  // namespace mklist
