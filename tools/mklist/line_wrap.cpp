// Long lines broken into continuation lines, or named (see line_wrap.h).
#include "tools/mklist/line_wrap.h"

#include <string>

#include "list/list_format.h"
#include "tools/mklist/listing_lines.h"
#include "tools/mklist/messages.h"

namespace mklist {
namespace {

// Where the continuation lines of `line` begin: the first character after its
// last two blanks within a row, when that leaves 20 columns or more; else 2.
std::size_t continuationIndent(std::string_view line) {
  const std::string_view row = line.substr(0, list::kRowWidth);
  std::size_t indent = 0;
  for (std::size_t i = 2; i < row.size(); ++i) {
    if (row[i] != ' ' && row[i - 1] == ' ' && row[i - 2] == ' ') indent = i;
  }
  return indent == 0 || indent > list::kRowWidth - 20 ? 2 : indent;
}

}  // namespace

std::size_t appendWrapped(std::string& out, std::string_view line, std::size_t indent) {
  std::size_t lines = 0;
  std::size_t lead = 0;  // blanks in front of this piece
  while (true) {
    const std::size_t room = list::kRowWidth - lead;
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

std::string wrapLongLines(const std::string& text, const std::vector<std::size_t>& starts,
                          int fixedIndent, std::vector<long long>& newLine) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  newLine.clear();
  long long next = 1;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    newLine.push_back(next);
    const std::string_view line = lineAt(text, starts, i);
    const bool ended = i + 1 < starts.size() || line.size() < text.size() - starts[i];
    if (line.size() <= list::kRowWidth) {
      out.append(line);
      if (ended) out += "\r\n";
      ++next;
      continue;
    }
    const std::size_t indent =
        fixedIndent >= 0 ? static_cast<std::size_t>(fixedIndent) : continuationIndent(line);
    next += static_cast<long long>(appendWrapped(out, line, indent));
    if (!ended) out.resize(out.size() - 2);  // the text's last line had no CR LF
  }
  return out;
}

void warnLongLines(const std::string& text, const std::vector<std::size_t>& starts,
                   const std::string& listing) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t length = lineAt(text, starts, i).size();
    if (length <= list::kRowWidth) continue;
    ++count;
    warn(listing + ":" + std::to_string(i + 1) + ": a line of " + std::to_string(length) +
         " characters; the viewer shows " + std::to_string(list::kRowWidth) + " per row");
  }
  if (count > 0) {
    warn(std::to_string(count) + (count == 1 ? " line" : " lines") + " longer than " +
         std::to_string(list::kRowWidth) +
         " characters (--wrap wraps them into continuation lines)");
  }
}

}  // namespace mklist
