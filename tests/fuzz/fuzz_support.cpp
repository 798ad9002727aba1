// The fuzz targets' shared helpers (see fuzz_support.h).
#include "tests/fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/support/scratch_dir.h"

namespace fuzz {

// Past the end it gives 0 and leaves pos_ where it is.
std::uint8_t FuzzInput::byte() { return empty() ? 0 : data_[pos_++]; }

std::uint16_t FuzzInput::word() {
  const std::uint8_t low = byte();
  // The low byte is taken in its own statement because C++ does not fix which operand of | is
  // evaluated first: bytes 34 12 (hex) give 0x1234, and a lone 34 gives 0x0034.
  return static_cast<std::uint16_t>(low | (byte() << 8));
}

std::uint32_t FuzzInput::dword() {
  const std::uint16_t low = word();
  return low | (static_cast<std::uint32_t>(word()) << 16);
}

std::string FuzzInput::bytes(std::size_t count) {
  // Clamping to what is left keeps pos_ from passing size_, which left() relies on in its
  // subtraction.
  const std::size_t n = std::min(count, left());
  std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n;
  return out;
}

std::string FuzzInput::rest() { return bytes(left()); }

const std::string& scratchDirectory() {
  // One directory for the whole run: making one per input would cost more than
  // most inputs and leave the run's speed to the file system.
  static const auto dir = [] {
    auto d = std::make_unique<test_support::ScratchDir>("qb-fuzz");
    // Targets open their files by bare names, so the working directory must be this one.
    if (::chdir(d->path().c_str()) != 0) fail("cannot enter the scratch directory");
    return d;
  }();
  return dir->path();
}

void writeScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = scratchDirectory() + "/" + name;
  // O_TRUNC drops a longer text left by an earlier input; directories within `name` must already
  // exist.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot create " + path + ": " + std::strerror(errno));
  std::size_t done = 0;
  // write may take only part of the bytes, so the rest is offered again; empty input skips the
  // loop and leaves an empty file.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) fail("cannot write " + path);
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

void removeScratchFile(const std::string& name) {
  (void)::unlink((scratchDirectory() + "/" + name).c_str());
}

std::string readScratchFile(const std::string& name) {
  return test_support::readBytes(scratchDirectory() + "/" + name);
}

void fail(std::string_view what) {
  // The precision bounds the print, as a string_view need not end in NUL.
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz
