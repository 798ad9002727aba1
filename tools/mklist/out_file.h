// A file the generator writes: made under a temporary name beside its place
// (in the same directory, so that a rename puts it there), counting its bytes,
// and put in place only when everything of the run is written. Until then the
// temporary file goes with the object, and with the program on a signal it
// can catch (SIGTERM, SIGINT, SIGHUP), so that a run that fails (a full disk,
// a file-size limit, a signal) leaves the old files as they were and nothing
// beside them. A failure anywhere ends the run as an I/O error naming the
// file's place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace mklist {

class OutFile {
 public:
  // Starts the file for `path`. A place that is a symbolic link is refused
  // (nothing is written through a link), and so is a directory.
  explicit OutFile(std::string path);
  // Removes the temporary file unless it was put in place.
  ~OutFile();
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  void write(std::string_view data);
  // Ends the writing; a failure here (a full disk) is a write failure too.
  void close();
  [[nodiscard]] std::int64_t written() const { return written_; }

  // Renames each closed file over its place, in order, with the signals above
  // held back meanwhile, so that none is taken between two of them.
  static void putInPlace(std::initializer_list<OutFile*> files);

 private:
  // Removes the temporary file, if it is still there.
  void discard();

  std::string path_;
  std::string temporary_;
  int slot_ = -1;  // its place in what a signal removes
  std::FILE* f_ = nullptr;
  std::int64_t written_ = 0;
};

}  // namespace mklist
