// The generator's lines on standard error (see messages.h).
#include "tools/mklist/messages.h"

#include <cstdio>

#include "text/escaped_text.h"
#include "tools/mklist/failure.h"

namespace mklist {

// Prints warnings and errors after the program's name with control characters escaped; only
// warnings can be diverted, through warningSink.
void warn(const std::string& message) {
  if (warningSink != nullptr) {
    warningSink(message);
    return;
  }
  std::fprintf(stderr, "%s: warning: %s\n", programName.c_str(),
               text::escapeControls(message).c_str());
}

void printError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", programName.c_str(), text::escapeControls(message).c_str());
}

}  // namespace mklist
