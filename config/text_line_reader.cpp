// Line reading for the configuration's text files; see text_line_reader.h.
#include "config/text_line_reader.h"

namespace config {

dos::DosError TextLineReader::open(std::string_view name) {
  pos_ = len_ = 0;
  consumed_ = 0;
  lineNumber_ = 0;
  ended_ = false;
  refusal_.clear();
  if (const dos::DosError e = file_.open(name, dos::Access::readOnly); e != dos::DosError::ok)
    return e;
  if (!file_.isRegularFile()) return refuse("is not a regular file");
  std::int64_t size = 0;
  if (const dos::DosError e = file_.size(size); e != dos::DosError::ok) return e;
  if (size > kMaxConfigBytes)
    return refuse("is larger than 1 MiB, more than a configuration file holds");
  return dos::DosError::ok;
}

dos::DosError TextLineReader::openIfThere(std::string_view name, bool& found) {
  if (const dos::DosError err = dos::fileExists(name, found); !found) return err;
  return open(name);
}

dos::DosError TextLineReader::close() {
  if (!file_.isOpen()) return dos::DosError::ok;
  return file_.close();
}

dos::DosError TextLineReader::refuse(std::string why) {
  refusal_ = std::move(why);
  if (file_.isOpen()) (void)file_.close();
  ended_ = true;
  return dos::DosError::accessDenied;
}

dos::DosError TextLineReader::fill(bool& haveByte) {
  haveByte = false;
  if (ended_) return dos::DosError::ok;
  if (pos_ < len_) {
    haveByte = true;
    return dos::DosError::ok;
  }
  std::size_t got = 0;
  const dos::DosError err = file_.read(buffer_.data(), buffer_.size(), got);
  if (err != dos::DosError::ok) return err;
  pos_ = 0;
  len_ = got;
  consumed_ += static_cast<std::int64_t>(got);
  // A file that grows while it is read is held to the same bound.
  if (consumed_ > kMaxConfigBytes)
    return refuse("is larger than 1 MiB, more than a configuration file holds");
  if (got == 0) {
    ended_ = true;
    return dos::DosError::ok;
  }
  haveByte = true;
  return dos::DosError::ok;
}

dos::DosError TextLineReader::readLine(std::string& line, std::size_t maxLength, bool& atEnd) {
  line.clear();
  atEnd = false;
  if (!refusal_.empty()) return dos::DosError::accessDenied;
  bool any = false;  // a byte of this line (or its end) was seen
  std::size_t length = 0;
  ++lineNumber_;
  for (;;) {
    bool have = false;
    if (const dos::DosError err = fill(have); err != dos::DosError::ok) return err;
    if (!have) break;
    const unsigned char c = buffer_[pos_];
    if (c == kCtrlZ) {
      ended_ = true;
      break;
    }
    ++pos_;
    any = true;
    if (c == '\n') return dos::DosError::ok;
    if (c == '\r') {
      // A CR ends the line; an LF right after it belongs to the same line end.
      if (const dos::DosError err = fill(have); err != dos::DosError::ok) return err;
      if (have && buffer_[pos_] == '\n') ++pos_;
      return dos::DosError::ok;
    }
    if (c == '\0') return refuse("line " + std::to_string(lineNumber_) + " holds a NUL byte");
    if (++length > kMaxConfigLine)
      return refuse("line " + std::to_string(lineNumber_) + " is longer than " +
                    std::to_string(kMaxConfigLine) + " bytes");
    if (line.size() < maxLength) line.push_back(static_cast<char>(c));
  }
  // The text ended: a last line without its end still counts as a line.
  atEnd = !any;
  return dos::DosError::ok;
}

}  // namespace config
