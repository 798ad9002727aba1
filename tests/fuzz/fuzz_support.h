// What the fuzz targets share: reading the parts of one input in order, the
// private scratch directory that is the current directory of the whole run,
// whole-file writes into it, and the check that ends the run on a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Takes the parts of one input from its front; past the end it gives zeros
// and empty texts, so every input is a complete case.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  [[nodiscard]] bool empty() const { return pos_ >= size_; }
  [[nodiscard]] std::size_t left() const { return empty() ? 0 : size_ - pos_; }
  [[nodiscard]] std::uint8_t byte();
  [[nodiscard]] std::uint16_t word();  // little-endian
  [[nodiscard]] std::uint32_t dword();
  [[nodiscard]] bool flag() { return (byte() & 1) != 0; }
  // At most `count` bytes.
  [[nodiscard]] std::string bytes(std::size_t count);
  // Everything not taken yet.
  [[nodiscard]] std::string rest();

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The scratch directory of this process, made on the first call and made the
// current directory for the rest of the run; removed with its files at exit.
const std::string& scratchDirectory();

// Makes the file `name` (relative to the scratch directory) hold exactly
// `bytes`. A failure ends the run: the target cannot test anything without it.
void writeScratchFile(const std::string& name, std::string_view bytes);
// Removes the file `name` of the scratch directory if it is there.
void removeScratchFile(const std::string& name);
// The bytes of the file `name`, or empty.
[[nodiscard]] std::string readScratchFile(const std::string& name);

// A fault: says what broke on standard error and aborts, which both libFuzzer
// and the corpus replay report as a failure.
[[noreturn]] void fail(std::string_view what);
inline void check(bool holds, std::string_view what) {
  if (!holds) fail(what);
}

}  // namespace fuzz

// The entry point every target defines (libFuzzer's signature).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
