// What the two lister targets share: keys taken from input bytes, the lister
// run key by key on the test console with its page checked after every key,
// and the run-time errors a reader may end with.
#pragma once

#include <cstdint>
#include <string>

#include "console/key.h"
#include "console/test_console.h"
#include "lister/lister.h"

namespace fuzz {

// The key a script byte stands for: the lister's and the pick list's keys
// (arrows, pages, Home, End, F1, Space, Esc, Enter, Backspace, keypad digits,
// mouse buttons and wheel) for the low values, otherwise the byte typed as a
// character, so that letters reach the key loop and text the search prompt.
[[nodiscard]] console::Key keyFromByte(std::uint8_t b);

// The console rows a byte chooses: 24 (the fewest the lister takes) to 53 (more
// than the 51 it uses).
[[nodiscard]] int rowsFromByte(std::uint8_t b);

// Checks what must hold between two keys: R + 1 page buffers of exactly 80
// characters, N at least 1, and the read position at the start of line N
// (or both at the end of the list).
void checkPage(const lister::Lister& lister);

// Whether a run-time error is one a reader may end with: a failed open (2, 3,
// 5), a read past the end (100), a failed write (101) or no memory (203).
[[nodiscard]] bool isDesignedRunTimeError(const lister::RunTimeError& e);

// Starts the lister (the overview must have been loaded) and hands it the
// console's scripted keys one by one, checking the page after each, until the
// script or the lister ends. A feature that waits for a key the script does
// not hold ends the run too.
void runKeyLoop(lister::Lister& lister, console::TestConsole& console);

}  // namespace fuzz
