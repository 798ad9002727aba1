// Writing the generator's output files (see out_file.h).
#include "tools/mklist/out_file.h"

#include <utility>

#include "tools/mklist/failure.h"

namespace mklist {

OutFile::OutFile(std::string path) : path_(std::move(path)) {
  f_ = std::fopen(path_.c_str(), "wb");
  if (f_ == nullptr) ioFailure("cannot create", path_);
}

OutFile::~OutFile() {
  if (f_ != nullptr) std::fclose(f_);
}

void OutFile::write(std::string_view data) {
  if (!data.empty() && std::fwrite(data.data(), 1, data.size(), f_) != data.size()) {
    ioFailure("cannot write", path_);
  }
  written_ += static_cast<std::int64_t>(data.size());
}

void OutFile::close() {
  const int rc = std::fclose(f_);
  f_ = nullptr;
  if (rc != 0) ioFailure("cannot write", path_);
}

}  // namespace mklist
