// Reading the generator's input files.
#include "tools/mklist/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/mklist/failure.h"

namespace mklist {

std::string readWholeFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) fail(kIoError, "cannot open " + path + ": " + std::strerror(errno));
  std::string data;
  char buf[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, got);
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) fail(kIoError, "cannot read " + path + ": " + std::strerror(errno));
  return data;
}

}  // namespace mklist
