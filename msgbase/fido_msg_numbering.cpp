// Message numbers of a *.MSG directory (a message's number is its file name):
// the highest number, counting, moving among existing numbers, the search for
// messages to a name, deleting, the directory itself, and the LastRead file of
// one 16-bit message number per user (see fido_msg_base.h).
//
// Every operation scans the directory afresh, so messages that other programs
// add or remove are seen at the next call.
#include <limits>
#include <vector>

#include "dos/dos_file.h"
#include "msgbase/fido_msg_base.h"
#include "text/ascii_case.h"
#include "text/numbers.h"
#include "text/pad_trim.h"

namespace msgbase {

namespace {

// Normal, read-only and archive files: hidden, system and directory entries are
// not messages.
constexpr std::uint8_t kScanMask = dos::attr::readOnly | dos::attr::archive;

// The largest LastRead entry a 32-bit file size can hold.
constexpr std::uint32_t kLastUserIndex = 0x7FFFFFFFu / 2 - 1;

}  // namespace

// A name part of more digits than 32 bits signed hold is taken as a number by
// no scan (the number parse refuses it).
void FidoMsgBase::scanMessages(const std::function<void(std::string_view)>& visit) {
  FidoMsgState& s = *s_;
  if (s.scanState.findFirst(s.path + "*.MSG", kScanMask) != dos::DosError::ok) return;
  do {
    s.scanName = s.scanState.entry().name;
    const std::string_view name(s.scanName);
    const std::string_view digits = name.substr(0, name.find('.'));
    if (text::isDigits(digits)) visit(digits);
  } while (s.scanState.findNext() == dos::DosError::ok);
}

std::uint32_t FidoMsgBase::highestMessageNumber() {
  std::uint16_t h = 1;
  scanMessages([&h](std::string_view digits) {
    // Taken as a 16-bit field takes a number: its low 16 bits.
    std::int32_t v = 0;
    if (!text::parseTrimmedInt32(digits, v)) return;
    const auto n = static_cast<std::uint16_t>(v & 0xFFFF);
    if (n > h) h = n;
  });
  return h;
}

std::uint32_t FidoMsgBase::countMessages() {
  std::uint32_t count = 0;
  scanMessages([&count](std::string_view digits) {
    std::int32_t v = 0;
    if (text::parseTrimmedInt32(digits, v)) ++count;
  });
  return count;
}

void FidoMsgBase::findNext() {
  const std::int64_t from = static_cast<std::int64_t>(s_->messageNumber) + 1;
  std::int64_t best = std::numeric_limits<std::int32_t>::max();
  bool found = false;
  scanMessages([&](std::string_view digits) {
    std::int32_t n = 0;
    if (text::parseTrimmedInt32(digits, n) && n >= from && n < best) {
      best = n;
      found = true;
    }
  });
  s_->messageNumber = found ? static_cast<std::int32_t>(best) : 0;
}

void FidoMsgBase::findPrevious() {
  const std::int64_t from = static_cast<std::int64_t>(s_->messageNumber) - 1;
  std::int64_t best = 0;
  bool found = false;
  scanMessages([&](std::string_view digits) {
    std::int32_t n = 0;
    if (text::parseTrimmedInt32(digits, n) && n <= from && n > best) {
      best = n;
      found = true;
    }
  });
  s_->messageNumber = found ? static_cast<std::int32_t>(best) : 0;
}

void FidoMsgBase::findFrom(std::uint32_t n) {
  // A number the signed 32-bit message numbers cannot reach finds nothing
  // (taken as signed it would start the search below every message).
  if (n > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    s_->messageNumber = 0;
    return;
  }
  s_->messageNumber = static_cast<std::int32_t>(n) - 1;
  findNext();
}

void FidoMsgBase::findFirstForMe(std::string_view name, std::string_view alias) {
  s_->myName = text::upperCase(text::leftPart(name, 35));
  s_->myAlias = text::upperCase(text::leftPart(alias, 35));
  s_->messageNumber = 0;
  findNextForMe();
}

void FidoMsgBase::findNextForMe() {
  FidoMsgState& s = *s_;
  bool found = false;
  findFrom(static_cast<std::uint32_t>(s.messageNumber) + 1);
  while (s.messageNumber != 0 && !found) {
    readHeader();
    const std::string to = text::upperCase(getToName());
    // An empty name or alias stands for none: it does not match a message
    // whose to-name is empty.
    found = (!s.myName.empty() && to == s.myName) || (!s.myAlias.empty() && to == s.myAlias);
    if (found && isReceived()) found = false;
    if (!found) {
      findNext();
      if (!isFound()) break;
    }
  }
}

bool FidoMsgBase::isDeleted() {
  return !s_->io.fileExists(messageFileName(s_->messageNumber, ".MSG"));
}

void FidoMsgBase::deleteMessage() {
  if (s_->messageOpen) closeMessage();
  (void)dos::erase(messageFileName(s_->messageNumber, ".MSG"));
}

bool FidoMsgBase::baseExists() { return s_->io.fileExists(s_->path + "Nul"); }

std::uint16_t FidoMsgBase::createBase(std::uint16_t, std::uint16_t) {
  return s_->io.makeDirectories(s_->path) ? 0 : 1;
}

std::uint32_t FidoMsgBase::getLastRead(std::uint32_t user) {
  const std::string name = s_->path + "LastRead";
  const std::int64_t size = s_->io.fileSizeByName(name);
  const std::int64_t end = 2 * (static_cast<std::int64_t>(user) + 1);
  if (end > size) return 0;
  std::uint8_t b[2] = {0, 0};
  std::uint16_t got = 0;
  if (s_->io.readAt(name, b, 2, static_cast<std::uint32_t>(end - 2), &got) != 0 || got != 2) {
    return 0;
  }
  return static_cast<std::uint32_t>(b[0] | (b[1] << 8));
}

void FidoMsgBase::setLastRead(std::uint32_t user, std::uint32_t value) {
  // An entry beyond what a 32-bit file size can hold is not written.
  if (user > kLastUserIndex) return;
  const std::string name = s_->path + "LastRead";
  const std::int64_t size = s_->io.fileSizeByName(name);
  const auto end = static_cast<std::uint32_t>(2 * (user + 1));
  if (end > size && s_->io.growFile(name, end) != 0) return;
  std::uint8_t b[2] = {0, 0};
  std::uint16_t got = 0;
  if (s_->io.readAt(name, b, 2, end - 2, &got) != 0 || got != 2) return;
  b[0] = static_cast<std::uint8_t>(value);
  b[1] = static_cast<std::uint8_t>(value >> 8);
  (void)s_->io.writeAt(name, b, 2, end - 2);
}

}  // namespace msgbase
