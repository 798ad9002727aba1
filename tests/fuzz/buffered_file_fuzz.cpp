// Fuzz target: sequences of BufferedFile operations taken from the input,
// checked against a plain byte string that models the file. Whatever the
// buffer holds, reads give the bytes written last (zeros where nothing was
// written), positions move as asked, and once the buffer is written back the
// file on disk holds the model's bytes.
//
// Input: a buffer size byte, an initial file length and its bytes, then
// operations of a few bytes each.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "msgbase/buffered_file.h"
#include "msgbase/shared_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr const char* kName = "buffered.bin";
constexpr std::uint32_t kFarest = 70000;

std::uint32_t diskSize() {
  struct stat st {};
  if (::stat(kName, &st) != 0) return 0;
  return static_cast<std::uint32_t>(st.st_size);
}

// The file as the model knows it. Bytes beyond `data` up to `maybeEnd` may
// have become part of the file as zeros: positioning past the end inside the
// buffer makes them valid without their being written.
struct Model {
  std::string data;
  std::size_t maybeEnd = 0;
  std::uint32_t pos = 0;
  bool open = false;

  // Everything of ours is on disk: the disk holds `data`, then at most the
  // zeros that may have been added; the model takes the disk's length.
  void agreeWithDisk() {
    const std::string disk = fuzz::readScratchFile(kName);
    fuzz::check(disk.size() >= data.size(), "every byte written reaches the disk");
    fuzz::check(disk.size() <= std::max(maybeEnd, data.size()), "no bytes beyond those moved to");
    fuzz::check(disk.compare(0, data.size(), data) == 0, "the disk holds the bytes written");
    fuzz::check(disk.find_first_not_of('\0', data.size()) == std::string::npos,
                "bytes never written are zeros");
    data = disk;
    maybeEnd = data.size();
  }
};

std::string pattern(std::size_t count, std::uint8_t seed) {
  std::string s(count, '\0');
  for (std::size_t i = 0; i < count; ++i) s[i] = static_cast<char>(seed + i * 7);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)fuzz::scratchDirectory();
  fuzz::FuzzInput in(data, size);
  const std::uint8_t sizeByte = in.byte();
  const std::uint16_t bufferSize = sizeByte >= 250 ? 4000 : 1 + sizeByte % 64;
  const std::uint32_t span = 3u * bufferSize + 8;
  Model m;
  m.data = in.bytes(in.byte() % 200);
  m.maybeEnd = m.data.size();
  fuzz::writeScratchFile(kName, m.data);

  msgbase::SharedFileAccess access;
  msgbase::BufferedFile file(bufferSize, access);
  fuzz::check(file.hasBuffer(), "the buffer is had");

  while (!in.empty()) {
    const std::uint8_t op = in.byte() % 10;
    if (!m.open && op != 0 && op != 7 && op != 8) {
      std::uint8_t b = 0;
      std::uint16_t got = 1;
      fuzz::check(!file.read(&b, 1, got) && got == 0, "no read from a closed file");
      fuzz::check(!file.write(&b, 1), "no write to a closed file");
      fuzz::check(!file.seek(0), "no positioning of a closed file");
      continue;
    }
    switch (op) {
      case 0:  // open, closing first what is open
        fuzz::check(file.open(kName, msgbase::kOpenReadWriteDenyNone), "the file opens");
        m.agreeWithDisk();
        m.open = true;
        m.pos = 0;
        break;
      case 1:
        fuzz::check(file.close(), "the file closes");
        m.agreeWithDisk();
        m.open = false;
        break;
      case 2: {
        const auto count = static_cast<std::uint16_t>(in.word() % span);
        std::string got(count, '\x55');
        std::uint16_t n = 0;
        fuzz::check(file.read(got.data(), count, n), "a read succeeds");
        fuzz::check(n <= count, "no more bytes than asked for");
        const std::size_t have = m.pos < m.data.size() ? m.data.size() - m.pos : 0;
        fuzz::check(n >= std::min<std::size_t>(count, have), "every byte there is read");
        for (std::size_t i = 0; i < n; ++i) {
          const std::size_t at = m.pos + i;
          if (at < m.data.size()) {
            fuzz::check(got[i] == m.data[at], "a read gives the bytes written last");
          } else {
            fuzz::check(got[i] == '\0' && at < m.maybeEnd, "past the bytes written only zeros");
          }
        }
        m.pos += n;
        break;
      }
      case 3:
      case 9: {
        if (op == 9) {  // append, as a message is written
          m.pos = static_cast<std::uint32_t>(m.data.size());
          fuzz::check(file.seek(m.pos), "a seek succeeds");
        }
        const std::uint8_t kind = in.byte();
        const std::size_t count = kind < 16 ? 1 + std::size_t{in.word()} % 5000 : in.byte() % span;
        std::string bytes = in.bytes(count);
        bytes += pattern(count - bytes.size(), kind);
        fuzz::check(file.write(bytes.data(), static_cast<std::uint16_t>(count)),
                    "a write succeeds");
        if (count > 0) {  // nothing written leaves the file as it is
          if (m.pos > m.data.size()) m.data.resize(m.pos, '\0');
          m.data.replace(m.pos, std::min(count, m.data.size() - m.pos), bytes);
        }
        m.pos += static_cast<std::uint32_t>(count);
        m.maybeEnd = std::max(m.maybeEnd, m.data.size());
        break;
      }
      case 4: {
        const std::uint8_t how = in.byte();
        const std::uint16_t v = in.word();
        std::uint32_t to = 0;
        if (how < 128) {
          to = static_cast<std::uint32_t>(
              std::max<std::int64_t>(0, std::int64_t{m.pos} + v % (2 * span) - span));
        } else if (how < 240) {
          to = static_cast<std::uint32_t>(v % (m.data.size() + 2 * span));
        } else {
          to = v * 2u % kFarest;
        }
        fuzz::check(file.seek(to), "a seek succeeds");
        m.pos = to;
        m.maybeEnd = std::max<std::size_t>(m.maybeEnd, to);
        break;
      }
      case 5:
        fuzz::check(file.flushBuffer(), "the buffer is written back");
        m.agreeWithDisk();
        fuzz::check(file.rawSize() == diskSize(), "the size as the system reports it");
        break;
      case 6:
        fuzz::check(file.fillBuffer(), "the buffer is filled");
        m.agreeWithDisk();
        break;
      case 7:
        fuzz::check(file.rawSize() == (m.open ? diskSize() : 0), "the size as the system has it");
        break;
      default:
        break;
    }
    if (m.open) {
      fuzz::check(file.getPosition() == m.pos, "the position as moved");
      // Every read and write positions the buffer at the position first, which
      // past the end of the file makes the bytes up to it valid again.
      m.maybeEnd = std::max<std::size_t>(m.maybeEnd, m.pos);
    }
  }
  if (m.open) {
    fuzz::check(file.close(), "the file closes at the end");
    m.agreeWithDisk();
  }
  return 0;
}
