// The lister's keys in one table: each row the key as the key loop tests it,
// when it applies, its line in the help window, the name the manual page's
// KEYS section gives it, and what it does. The key loop (Lister::HandleKey)
// and the help window are both read from it; the table's order is the help
// window's. A new key is a new row here and its entry on the manual page.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace lister {

class Lister;

// How and when in the key loop's order a key is tested: the scan codes of the
// moves and F1 first, then the character upper-cased (a to z only), then the
// scan codes of Left, Right, Space and Esc. A key that brings both a scan
// code and a letter of the table is taken by the earlier group; a key not
// taken where it is tested (a condition unmet) can still be taken by a later
// group.
enum class KeyMatch { scanFirst, letter, scanLast };

// The mode a key belongs to: T marks files in the tag mode and R in the
// request mode (a mail route in VIVOVERA.CFG); the other one has no meaning
// and beeps.
enum class KeyMode { always, tagMode, requestMode };

struct KeyBinding {
  KeyMatch match;
  std::uint8_t code;  // the scan code, or the upper-case letter
  KeyMode mode = KeyMode::always;
  // What else the key needs at the moment, if anything (A: an area file); a
  // key without it is not taken. Its help line shows all the same.
  bool (*available)(const Lister&) = nullptr;
  std::string_view manualName;  // as the manual page names the key
  std::string_view help;        // its line in the help window
  // Does what the key does; false when the user confirmed the exit.
  bool (*handle)(Lister&, const console::Key&) = nullptr;
};

// Every key of the list, in the help window's order.
[[nodiscard]] std::span<const KeyBinding> keyTable();

// The row the key loop takes for `key` now (by the lister's mode and state),
// or nullptr: the key has no meaning now and beeps.
[[nodiscard]] const KeyBinding* bindingFor(const Lister& lister, const console::Key& key);

// The help window's lines for the mode, top first.
[[nodiscard]] std::vector<std::string_view> helpLines(bool requestMode);

}  // namespace lister
