// The list embedded in the executable: opening it with its header (read in
// list_header.cpp), and reading its text line by line into rows.
#include "lister/lister.h"

namespace lister {

void Lister::openEmbeddedList() {
  ioCheck(page_.open(source_.pathToRead(exePath_)), dos::CheckSite::listOpen, exePath_);
  ListFile& list = page_.list();
  if (source_.plainText()) {
    // All of a plain-text list is its text; it has no header.
    header_ = ListHeader{};
    page_.setFirstLineOffset(0);
    return;
  }
  header_ = readListHeader(list, exePath_);
  page_.setFirstLineOffset(list.position());
}

std::int64_t Page::readListLine(std::int64_t p, std::string& row) {
  list_.seek(p);
  ioCheck(list_.readLine(row), dos::CheckSite::lineRead, path_, kListFileShrunk);
  return list_.position();
}

void Page::readNextLine(int b) {
  ioCheck(list_.readLine(bufferAt(b)), dos::CheckSite::pageLineRead, path_, kListFileShrunk);
  ++N_;
  offsets_.set(N_, list_.position());
}

}  // namespace lister
