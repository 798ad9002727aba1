#!/usr/bin/env python3
"""Writes the bundled demo listing: demo/allfiles.txt (code page 437, CR LF lines)
and demo/areas.txt (number|name|first-line for mklist). The BBS, its files and their
descriptions are invented. The output is fixed by the seed, so running this again
gives the same files; tools/demo only uses the committed result.

Usage: tools/make_demo_listing.py [DEMO_DIR]
"""

import os
import random
import sys
import textwrap

WIDTH = 80
DESC_COL = 34  # where descriptions start: name 12, blank, size 9, 2 blanks, date 8, 2 blanks
DESC_WIDTH = WIDTH - DESC_COL - 1

# Each area: name, then products: (name stem of at most 6 characters, extension,
# size range in KB, first description line, more lines the product may carry).
AREAS = [
    ("Sysop Utilities", [
        ("HBUSER", "ZIP", (40, 300), "User base editor and packer for the HBS system",
         ["Sorts, purges and re-indexes the user file", "Keeps the last-call dates"]),
        ("LOGTRM", "ZIP", (10, 60), "Trims log files to a given number of days",
         ["Works on any plain text log", "Configurable per file"]),
        ("WELCOM", "ARJ", (20, 120), "Random welcome screen changer for the logon",
         ["ANSI and plain text screens", "Picks by day of week or at random"]),
        ("STATGN", "ZIP", (60, 400), "Caller statistics: top uploaders, downloaders, posters",
         ["Writes ANSI bulletins and plain text", "Weekly and monthly charts"]),
        ("TIMBNK", "ZIP", (30, 150), "Time bank door: callers save unused minutes",
         ["Multinode aware", "Sysop can set limits per security level"]),
        ("EVENTS", "LZH", (15, 80), "Event scheduler for unattended maintenance",
         ["Runs batch files at fixed times", "Skips events when a caller is online"]),
    ]),
    ("FidoNet Mailers", [
        ("HARBML", "ZIP", (250, 900), "Harbour Mailer - front end mailer for DOS",
         ["EMSI, WaZOO and FTS-0001 sessions", "Zmodem, ZedZap and Janus",
          "Built-in event scheduler and outbound manager", "Shareware, 30 day trial"]),
        ("TIDEML", "ARJ", (300, 1100), "Tidewater Mail - mailer with full screen setup",
         ["Supports FOSSIL and internal serial drivers", "Handles up to 16 AKAs",
          "Includes a nodelist compiler"]),
        ("SKIPPR", "ZIP", (120, 500), "Skipper - small mailer for points",
         ["Fits in 200 KB of memory", "Polls the boss node on schedule",
          "Freeware for private use"]),
        ("MLCONF", "ZIP", (20, 90), "Configuration converter between mailers",
         ["Reads and writes the common address formats"]),
    ]),
    ("Tossers and Scanners", [
        ("GULLTS", "ZIP", (150, 600), "Gull Toss - echomail tosser, scanner and packer",
         ["Squish, JAM and *.MSG message bases", "Dupe checking with a 10000 entry ring",
          "Areafix and Filefix built in"]),
        ("ANCHOR", "ARJ", (90, 350), "Anchor - fast tosser for small systems",
         ["Tosses 500 messages a second on a 386", "Netmail routing by wildcards"]),
        ("PKTVW", "ZIP", (15, 60), "Packet viewer: shows the messages in a mail packet",
         ["Displays the packet header and kludge lines"]),
        ("ROUTER", "ZIP", (30, 120), "Netmail router with routing table compiler",
         ["Hub and host routing", "Handles crash, hold and direct flavours"]),
        ("AREAMG", "LZH", (40, 200), "Echo area manager: creates areas on first message",
         ["Writes the tosser's area file", "Removes areas without traffic"]),
    ]),
    ("Nodelists and Nodediffs", [
        ("NODELS", "ARC", (400, 900), "Weekly nodelist for zone 2, day number in the name",
         ["Apply the nodediffs to keep it current"]),
        ("NODEDF", "ARC", (20, 80), "Weekly nodediff for zone 2",
         ["Needs last week's nodelist"]),
        ("PNTLST", "ZIP", (50, 200), "Pointlist of the region, weekly",
         ["Boss format"]),
        ("NLCOMP", "ZIP", (60, 250), "Nodelist compiler with cost tables",
         ["Writes version 7 index files", "Phone number translation"]),
        ("NLSRCH", "ZIP", (20, 90), "Nodelist search utility",
         ["Find nodes by name, city, phone or flags"]),
    ]),
    ("Offline Readers", [
        ("BOWRDR", "ZIP", (200, 700), "Bowline Reader - offline mail reader for QWK packets",
         ["Threaded reading, quoting, tag lines", "Built-in archiver shell",
          "Spell checker with English and German dictionaries"]),
        ("PTMAIL", "ZIP", (150, 500), "Point mail editor for *.MSG bases",
         ["Full screen editor with reflow", "Address book and templates"]),
        ("TAGLNS", "TXT", (30, 300), "Tag line collection, sorted and deduplicated",
         ["Over 10000 lines of wisdom and nonsense"]),
        ("QWKDOR", "ZIP", (80, 250), "QWK mail door for multinode BBSes",
         ["Packs selected conferences", "Accepts REP replies"]),
    ]),
    ("Door Games", [
        ("KRAKEN", "ZIP", (250, 800), "Kraken's Reef - multiplayer sea adventure door",
         ["Trade, fight sea monsters and raid ports", "Interbbs league support",
          "ANSI graphics, DOOR.SYS and DORINFO1.DEF"]),
        ("LIGHTH", "ZIP", (100, 400), "Lighthouse Keeper - strategy door game",
         ["Keep the light burning through the storm", "Daily turns, high score list"]),
        ("STARMR", "ARJ", (200, 600), "Star Merchant - space trading door",
         ["Up to 200 players", "Sysop editor for the galaxy"]),
        ("BJACK", "ZIP", (40, 150), "Blackjack door with casino rules",
         ["Players bet their online minutes"]),
        ("DICEWR", "ZIP", (30, 100), "Dice Wars - two player dice battle door",
         ["Real-time multinode play"]),
        ("TRIVIA", "ZIP", (100, 500), "Trivia door with 5000 questions",
         ["Add your own question files", "Monthly winner bulletin"]),
    ]),
    ("BBS Door Utilities", [
        ("DRKIT", "ZIP", (80, 300), "Door toolkit for Turbo Pascal and C",
         ["FOSSIL and direct serial I/O", "Reads every common drop file",
          "Full source included"]),
        ("DROPCV", "ZIP", (15, 60), "Drop file converter",
         ["DOOR.SYS, DORINFO1.DEF, CHAIN.TXT and CALLINFO.BBS"]),
        ("DRLOCK", "ZIP", (10, 40), "Keeps one door from running on two nodes at once",
         []),
    ]),
    ("Archivers and Compression", [
        ("SQZR", "EXE", (90, 250), "Squeezer archiver, self-extracting",
         ["Better ratios than most on text", "Recovery records"]),
        ("ARCHSH", "ZIP", (100, 300), "Archive shell: view, extract and convert archives",
         ["Knows ZIP, ARJ, LZH, ARC and SQZ", "Mouse support"]),
        ("REPACK", "ZIP", (30, 120), "Converts uploads to the BBS's archive format",
         ["Checks for viruses before repacking", "Adds the BBS comment"]),
        ("ZIPCMT", "ZIP", (10, 40), "Adds or replaces ZIP archive comments in bulk",
         []),
    ]),
    ("Disk and File Utilities", [
        ("DSKMAP", "ZIP", (40, 150), "Shows which files use how much of the disk",
         ["Graphical bars in text mode", "Sorts by size, date or name"]),
        ("UNDEL", "ZIP", (30, 90), "Undelete utility for FAT disks",
         ["Works on floppies and hard disks"]),
        ("DUPFND", "ZIP", (20, 80), "Finds duplicate files across directories",
         ["Compares by size and checksum"]),
        ("DEFRGX", "ZIP", (80, 200), "Disk defragmenter with safe mode",
         ["Verifies every cluster it moves"]),
        ("SWEEPR", "LZH", (10, 50), "Runs a command in every subdirectory",
         []),
        ("FCOPY", "ZIP", (20, 70), "Fast copy with verify and progress bar",
         ["Copies whole trees, keeps dates"]),
    ]),
    ("Communications and Terminals", [
        ("WAVETM", "ZIP", (250, 800), "Wave Term - terminal program with scripts",
         ["Zmodem, Ymodem and Kermit", "ANSI, VT100 and Avatar emulation",
          "Dialing directory with 200 entries"]),
        ("FOSDRV", "ZIP", (20, 80), "FOSSIL driver for 16550 UARTs",
         ["Up to 115200 bps", "Supports 8 ports"]),
        ("MODMTS", "ZIP", (15, 60), "Modem tester: reports what your modem can do",
         ["Tries the init strings of 40 modems"]),
        ("ZMODEM", "ZIP", (60, 200), "External Zmodem protocol driver",
         ["Crash recovery and 8 KB blocks"]),
    ]),
    ("Programming - C and Pascal", [
        ("PASLIB", "ZIP", (100, 400), "Turbo Pascal library: windows, menus, files",
         ["Units with full source", "Examples and reference guide"]),
        ("CWINDO", "ZIP", (80, 300), "Text windows library for C compilers",
         ["Borland and Microsoft compilers", "Overlapping windows, pick lists"]),
        ("FIDOLB", "ZIP", (60, 200), "FidoNet programming library",
         ["Reads and writes *.MSG, packets and nodelists", "C source, public domain"]),
        ("SERIAL", "ZIP", (20, 90), "Interrupt driven serial I/O for C",
         ["Buffered, up to 4 ports"]),
    ]),
    ("Programming - Assembler", [
        ("ASMTUT", "ZIP", (100, 300), "Assembler tutorial for beginners, 20 chapters",
         ["From registers to TSR programs"]),
        ("TSRKIT", "ZIP", (30, 100), "Kit for writing small TSR programs",
         ["Hotkeys, DOS busy flag handling"]),
        ("INTLST", "ZIP", (600, 1500), "Interrupt list, with ports and memory map",
         ["Split in several parts, see the index file"]),
    ]),
    ("Text Files and Documents", [
        ("MODEMS", "TXT", (20, 120), "How modems talk: a guide for new callers",
         []),
        ("BBSHIS", "ZIP", (50, 200), "A short history of bulletin boards",
         ["From the first dial-up boards to the networks"]),
        ("NETQTE", "TXT", (10, 60), "Netiquette for echomail areas",
         ["Quoting, tag lines and staying on topic"]),
        ("CHILI", "TXT", (5, 30), "Collection of chili recipes from the COOKING echo",
         []),
        ("SAILNG", "ZIP", (40, 150), "Sailing knots and terms, illustrated in ASCII",
         []),
    ]),
    ("FidoNet Policy and Standards", [
        ("POLICY", "ZIP", (30, 80), "Network policy document, current version",
         ["Read this before applying for a node number"]),
        ("FTSDOC", "ZIP", (100, 300), "Technical standards: packets, messages, sessions",
         ["Collected documents with an index"]),
        ("NODEAP", "TXT", (5, 20), "How to apply for a node number in this net",
         []),
        ("ECHOLS", "ZIP", (30, 100), "List of echomail areas carried by the backbone",
         ["Updated monthly, with moderators"]),
    ]),
    ("GIF and PCX Graphics", [
        ("HARBOR", "GIF", (100, 600), "Harbour at dusk, 640x480 256 colours",
         []),
        ("LGHTHS", "GIF", (100, 500), "Lighthouse on the cliffs, 800x600",
         []),
        ("SHIPS", "ZIP", (300, 1200), "Tall ships collection, 12 pictures",
         ["Scanned from old postcards"]),
        ("PCXVW", "ZIP", (40, 150), "PCX and GIF viewer for VGA",
         ["Slide show mode, zoom"]),
        ("FRACTL", "ZIP", (100, 400), "Fractal generator with palette cycling",
         ["Mandelbrot and Julia sets", "Saves as GIF"]),
    ]),
    ("ANSI and ASCII Art", [
        ("ANSIPK", "ZIP", (50, 300), "ANSI art pack, monthly release",
         ["Logons, menus and bulletins by several artists"]),
        ("ANSIDR", "ZIP", (100, 300), "ANSI drawing program",
         ["Blocks, lines, colour fills, animation"]),
        ("ASCIIA", "TXT", (10, 60), "ASCII art: ships and sea creatures",
         []),
    ]),
    ("Music and Sound", [
        ("MODPLY", "ZIP", (80, 250), "MOD player for the PC speaker and sound cards",
         ["4 and 8 channel MODs", "Works with Sound Blaster and clones"]),
        ("SEASHN", "MOD", (100, 600), "Sea shanty in 4 channels",
         []),
        ("VOCEDT", "ZIP", (60, 200), "Sound file editor for VOC and WAV",
         ["Cut, paste, echo and fades"]),
        ("MIDIPK", "ZIP", (100, 400), "MIDI files of classical pieces",
         ["General MIDI, 40 files"]),
    ]),
    ("Games - Arcade and Puzzle", [
        ("TIDEPZ", "ZIP", (100, 400), "Tide Puzzle - sliding block puzzle with 100 levels",
         ["VGA graphics and sound"]),
        ("SUBHNT", "ZIP", (200, 700), "Submarine Hunt - arcade game",
         ["Shareware episode 1 of 3", "Joystick supported"]),
        ("MINESW", "ZIP", (30, 100), "Mine sweeping game in text mode",
         []),
        ("CHESSX", "ZIP", (100, 300), "Chess program with opening book",
         ["Plays at several levels", "Saves games in a standard notation"]),
        ("SOLITR", "ZIP", (50, 150), "Twelve solitaire card games",
         []),
    ]),
    ("Anti-Virus", [
        ("VSCAN", "ZIP", (200, 600), "Virus scanner, signature update included",
         ["Scans memory, boot sectors and archives", "Monthly updates on this BBS"]),
        ("VGUARD", "ZIP", (50, 150), "Resident virus guard",
         ["Watches for writes to programs and boot sectors"]),
        ("CHKSUM", "ZIP", (10, 40), "Integrity checker: records and compares checksums",
         []),
    ]),
    ("Windows 3.x", [
        ("WINCLK", "ZIP", (20, 80), "Clock and calendar for the desktop",
         []),
        ("WINTRM", "ZIP", (300, 900), "Terminal program for Windows 3.1",
         ["Zmodem, ANSI colour, scripts"]),
        ("ICONPK", "ZIP", (100, 400), "Icon collection, 500 icons",
         ["Nautical theme"]),
        ("WINMAL", "ZIP", (200, 700), "Offline mail reader for Windows",
         ["QWK and FidoNet points", "Needs Windows 3.1 and 4 MB"]),
    ]),
    ("New Uploads", [
        ("UPLD", "ZIP", (10, 900), "Uploaded file, awaiting sysop review",
         ["Description taken from the FILE_ID.DIZ"]),
    ]),
]

EXTRA_LINES = [
    "Shareware, register for the full version",
    "Freeware",
    "Requires DOS 3.3 or higher",
    "Needs 640 KB and a hard disk",
    "Runs under DESQview and OS/2",
    "English and German documentation",
    "Bug fix release, see WHATSNEW.TXT",
    "Includes source code",
    "Author: Jürgen Häberle",
    "Author: Benoît Lefèvre",
    "Author: Ana Muñoz",
    "FREQ-able from this system by name",
    "Replaces the previous version",
    "Tested on 8088 to 486",
]

# The version suffixes a product's file names take, 10 to 99.
VERSIONS = ["%d%d" % (major, minor) for major in range(1, 10) for minor in range(10)]

UPLOADERS = ["Pel Sander", "Ruth Okafor", "Kai Brennecke", "Tomasz Wrona", "Mia Lindqvist"]


def cp437(text):
    return text.encode("cp437")


def file_line(rng, name, kb_range, desc):
    size = rng.randint(kb_range[0] * 1024, kb_range[1] * 1024)
    year = rng.randint(89, 96)
    date = "%02d-%02d-%02d" % (rng.randint(1, 12), rng.randint(1, 28), year)
    return "%-12s %9d  %s  %s" % (name, size, date, desc), size


def box(lines):
    out = ["╔" + "═" * (WIDTH - 2) + "╗"]
    for text in lines:
        out.append("║" + text.center(WIDTH - 2) + "║")
    out.append("╚" + "═" * (WIDTH - 2) + "╝")
    return out


def build(rng):
    lines = []
    lines += box([
        "",
        "°±² The Quiet Harbour BBS ²±°",
        "Complete list of files, all areas",
        "",
        "Sysop: Marten Alder                      FidoNet 2:5099/77",
        "Node 1: +1-555-0147  V.34 33600          Node 2: +1-555-0148  ISDN",
        "Online 24 hours a day. New callers get 45 minutes and 2 MB a day.",
        "File requests outside the mail hour, up to 5 MB per session.",
        "",
    ])
    lines += [
        "",
        "  This list was made on 12-01-96. Files marked with * are new since the last",
        "  list. The newest versions of everything are in area 21, New Uploads.",
        "",
    ]
    areas = []
    total_files = 0
    total_bytes = 0
    used_names = set()
    for number, (area_name, products) in enumerate(AREAS, start=1):
        areas.append((number, area_name, len(lines) + 1))
        heading = " Area %d : %s" % (number, area_name)
        lines.append("─" * WIDTH)
        lines.append(heading)
        lines.append("─" * WIDTH)
        lines.append("Filename          Size  Date      Description")
        lines.append("")
        count = rng.randint(60, 120)
        entries = []
        for _ in range(count):
            stem, ext, kb, desc, more = rng.choice(products)
            if stem == "UPLD":
                stem = rng.choice(["SEA", "WAVE", "KNOT", "REEF", "BUOY", "GALE", "DOCK"]) + \
                    rng.choice(["UT", "GM", "TX", "PK", "ED"])
            # One file of each name on the whole BBS; a product whose versions are
            # used up gives no more files.
            names = [(stem + v)[:8] + "." + ext for v in VERSIONS]
            names = [n for n in names if n not in used_names]
            if not names:
                continue
            name = rng.choice(names[:30])
            used_names.add(name)
            texts = [desc] + rng.sample(more, rng.randint(0, len(more)))
            if rng.random() < 0.35:
                texts.append(rng.choice(EXTRA_LINES))
            entries.append((name, kb, texts))
        for name, kb, texts in sorted(entries):
            wrapped = [part for text in texts for part in textwrap.wrap(text, DESC_WIDTH)]
            line, size = file_line(rng, name, kb, wrapped[0])
            if rng.random() < 0.12:
                line = line[:12] + "*" + line[13:]
            if rng.random() < 0.03:  # a few files carry a long note, wrapped like the rest
                note = "Uploaded by %s, thanks for the upload, see the area bulletin" \
                       " for more" % rng.choice(UPLOADERS)
                wrapped += textwrap.wrap(note, DESC_WIDTH)
            lines.append(line)
            total_files += 1
            total_bytes += size
            for text in wrapped[1:]:
                lines.append(" " * DESC_COL + text)
        lines.append("")
        lines.append("%s: %d files" % (area_name, len(entries)))
        lines.append("")
    lines += box([
        "End of the list: %d files, %d bytes in %d areas" % (total_files, total_bytes,
                                                             len(AREAS)),
        "Thank you for calling The Quiet Harbour BBS",
    ])
    return lines, areas


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    demo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "demo")
    lines, areas = build(random.Random(1996))
    with open(os.path.join(demo, "allfiles.txt"), "wb") as f:
        for line in lines:
            f.write(cp437(line) + b"\r\n")
    with open(os.path.join(demo, "areas.txt"), "w", newline="\n") as f:
        f.write("# number|name|first line of the area in allfiles.txt\n")
        for number, name, first in areas:
            f.write("%d|%s|%d\n" % (number, name, first))
    # Every line fits the viewer's 80 columns: a longer one would show as
    # several rows with characters lost between them.
    too_long = [n for n, line in enumerate(lines, start=1) if len(cp437(line)) > WIDTH]
    if too_long:
        sys.exit("lines longer than %d characters: %s" % (WIDTH, too_long[:10]))
    print("%d lines, %d areas" % (len(lines), len(areas)))


if __name__ == "__main__":
    main()
