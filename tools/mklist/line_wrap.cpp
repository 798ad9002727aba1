// Breaking long lines into continuation lines.
#include "tools/mklist/line_wrap.h"

namespace mklist {

std::size_t appendWrapped(std::string& out, std::string_view line, std::size_t indent) {
  std::size_t lines = 0;
  std::size_t lead = 0;  // blanks in front of this piece
  while (true) {
    const std::size_t room = kRowWidth - lead;
    std::string_view piece = line;
    std::string_view rest;
    if (line.size() > room) {
      std::size_t cut = room;
      if (line[room] != ' ') {
        // A blank in front of the piece's first word is no place to break.
        const std::size_t blank = line.substr(0, room).find_last_of(' ');
        if (blank != std::string_view::npos && blank > line.find_first_not_of(' ')) cut = blank;
      }
      piece = line.substr(0, cut);
      rest = line.substr(cut);
      while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    out.append(lead, ' ');
    out.append(piece);
    out += "\r\n";
    ++lines;
    if (rest.empty()) return lines;
    line = rest;
    lead = indent;
  }
}

}  // namespace mklist
