// The list embedded in the executable, opened for the lister: its header read
// (a plain-text list has none), its first-line offset given to the page.
#include "lister/lister.h"

namespace lister {

void Lister::openEmbeddedList() {
  ioCheck(page_.open(source_.pathToRead(exePath_)), dos::CheckSite::listOpen, exePath_);
  ioCheck(list::readListStart(page_.list(), source_.kind, exePath_, header_));
  page_.setFirstLineOffset(page_.list().position());
}

}  // namespace lister
