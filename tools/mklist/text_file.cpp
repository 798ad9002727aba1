// Reading the generator's input files.
#include "tools/mklist/text_file.h"

#include <cstdio>

#include "tools/mklist/failure.h"

namespace mklist {

// Reads in binary mode, so line ends arrive unchanged. A read of 0 bytes can mean the end or an
// error, so ferror decides, asked before fclose.
std::string readWholeFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) ioFailure("cannot open", path);
  std::string data;
  char buf[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, got);
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) ioFailure("cannot read", path);
  return data;
}

}  // namespace mklist
