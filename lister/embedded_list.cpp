// The list embedded in the executable, opened for the lister with its header
// (read in list_header.cpp).
#include "lister/lister.h"

namespace lister {

void Lister::openEmbeddedList() {
  ioCheck(page_.open(source_.pathToRead(exePath_)), dos::CheckSite::listOpen, exePath_);
  list::ListFile& list = page_.list();
  if (source_.plainText()) {
    // All of a plain-text list is its text; it has no header.
    header_ = list::ListHeader{};
    page_.setFirstLineOffset(0);
    return;
  }
  ioCheck(list::readListHeader(list, exePath_, header_));
  page_.setFirstLineOffset(list.position());
}

}  // namespace lister
