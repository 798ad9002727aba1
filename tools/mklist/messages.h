// The generator's lines on standard error: its warnings, and the message a
// failed run ends with, each after the program's name. Names from a file base
// may hold control bytes; they are shown escaped (text/escaped_text.h), so
// that no uploaded name can drive the terminal.
#pragma once

#include <string>

namespace mklist {

// Where warnings go instead of standard error, when set (the fuzz target
// keeps them); it gets the warning's text, not yet escaped.
using WarningSink = void (*)(const std::string& message);
inline WarningSink warningSink = nullptr;

// "mklist: warning: MESSAGE".
void warn(const std::string& message);

// "mklist: MESSAGE".
void printError(const std::string& message);

}  // namespace mklist
