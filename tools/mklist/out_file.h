// A file the generator writes in one go, counting what it wrote; a failure
// anywhere ends the run as an I/O error naming the path.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace mklist {

class OutFile {
 public:
  // Creates (or empties) the file at `path`.
  explicit OutFile(std::string path);
  ~OutFile();
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  void write(std::string_view data);
  // Closes the file; a failure here (a full disk) is a write failure too.
  void close();
  [[nodiscard]] std::int64_t written() const { return written_; }

 private:
  std::string path_;
  std::FILE* f_ = nullptr;
  std::int64_t written_ = 0;
};

}  // namespace mklist
