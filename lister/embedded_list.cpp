// The list embedded in the executable: opening it with its header (read in
// list_header.cpp), and reading its text line by line into rows.
#include "lister/lister.h"

namespace lister {

void Lister::OpenEmbeddedList() {
  ioCheck(list.open(exePath, listBufferSize), dos::CheckSite::listOpen, exePath);
  header = readListHeader(list, exePath);
  firstLineOffset = list.position();
}

std::int64_t Lister::readListLine(std::int64_t p, std::string& row) {
  list.seek(p);
  ioCheck(list.readLine(row), dos::CheckSite::lineRead, exePath, kListFileShrunk);
  return list.position();
}

void Lister::readNextLine(int b) {
  ioCheck(list.readLine(buffer(b)), dos::CheckSite::pageLineRead, exePath, kListFileShrunk);
  ++N;
  offsets.set(N, list.position());
}

}  // namespace lister
