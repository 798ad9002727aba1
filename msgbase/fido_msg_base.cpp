// The *.MSG base object: construction and destruction, the path, the operations
// that only keep or report state, the attribute bits, and the header access
// routines the other parts use (see fido_msg_base.h).
#include "msgbase/fido_msg_base.h"

#include <new>

#include "dos/dos_file.h"
#include "text/pad_trim.h"

namespace msgbase {

// Keeps the state of a *.MSG base in the record s_ and reads or changes header fields directly in
// the message file through its buffer. Objects come from create, which returns null when the
// record, its file buffer or the object itself cannot be allocated, so the other methods use s_
// without checking it. The typed put routines end in putBytes and the header reads in getByte;
// both seek first, so they move the one shared file position. A write that fails while a new
// message is being built is remembered in writeFailed, and a failed read looks like a zero byte.
std::unique_ptr<FidoMsgBase> FidoMsgBase::create() {
  std::unique_ptr<FidoMsgState> state(new (std::nothrow) FidoMsgState);
  if (!state || !state->file.hasBuffer()) return nullptr;
  std::unique_ptr<FidoMsgBase> base(new (std::nothrow) FidoMsgBase(std::move(state)));
  return base;
}

FidoMsgBase::FidoMsgBase(std::unique_ptr<FidoMsgState> state) : s_(std::move(state)) {}

FidoMsgBase::~FidoMsgBase() {
  if (s_->messageOpen) closeMessage();
  if (s_->tempOpen) discardNewMessage();
  // `file` (and with it any file still open) goes with the state record.
}

// The path is kept whole: cut, it would name another directory.
void FidoMsgBase::setPath(std::string_view path) {
  s_->path = std::string(path);
  // messageFileName puts the number straight after the path, so the separator has to be there
  // already.
  text::appendBackslash(s_->path);
}

// Each message is a file of its own, so there is nothing to open or close for the base as a whole,
// and both calls report 0.
std::uint16_t FidoMsgBase::openBase() { return 0; }
std::uint16_t FidoMsgBase::closeBase() { return 0; }

// Kind-specific extras that a *.MSG base does not have.
bool FidoMsgBase::spareCheck() { return true; }
void FidoMsgBase::setSpareMode(std::uint8_t) {}
std::uint16_t FidoMsgBase::spareQuery() { return 0; }
void FidoMsgBase::spareAction() {}

std::uint32_t FidoMsgBase::getMessageNumber() {
  return static_cast<std::uint32_t>(s_->messageNumber);
}
std::uint32_t FidoMsgBase::getBookmark() { return getMessageNumber(); }
// A bookmark is just the message number; setting it neither opens the message nor reloads its
// header.
void FidoMsgBase::setBookmark(std::uint32_t v) { s_->messageNumber = static_cast<std::int32_t>(v); }
// Message number 0 stands for no message found, so setBookmark(0) also makes this false.
bool FidoMsgBase::isFound() { return s_->messageNumber != 0; }
bool FidoMsgBase::foundForMe() { return isFound(); }

std::int32_t FidoMsgBase::getTextPosition() { return s_->textPosition; }
void FidoMsgBase::setTextPosition(std::int32_t p) { s_->textPosition = p; }
void FidoMsgBase::setDefaultZone(std::uint16_t zone) { s_->defaultZone = zone; }
bool FidoMsgBase::atEndOfText() { return s_->endOfText; }
bool FidoMsgBase::lastLineWrapped() { return lineWrapped; }
std::string FidoMsgBase::getDateText() { return s_->messageDate; }
std::string FidoMsgBase::getTimeText() { return s_->messageTime; }
void FidoMsgBase::getOrigin(FidoAddress& out) { out = s_->origin; }
void FidoMsgBase::getDestination(FidoAddress& out) { out = s_->destination; }

void FidoMsgBase::setAttribute(std::uint16_t bit, bool on) {
  // The low bits live in the byte at 186, the high bits in the byte at 187.
  const bool high = bit > 0x00FF;
  const std::int64_t offset = msgfield::attribute + (high ? 1 : 0);
  // Only one of the two bytes is rewritten, so all bits passed must lie in the same byte: 0x0100
  // becomes mask 0x01 at offset 187. The byte is read first to keep its other bits.
  const auto mask = static_cast<std::uint8_t>(high ? bit >> 8 : bit);
  std::uint8_t b = getByte(offset);
  b = on ? static_cast<std::uint8_t>(b | mask) : static_cast<std::uint8_t>(b & ~mask);
  putByte(offset, b);
}

bool FidoMsgBase::attribute(std::uint16_t bit) {
  // With several bits passed, one that is set is enough for true.
  return (readHeaderWord(msgfield::attribute) & bit) != 0;
}

// The setters and queries below differ only in the bit they pass. No copy of the attributes is
// kept, so a query sees what the last setter put in the file or its buffer.
void FidoMsgBase::setLocal(bool on) { setAttribute(msgattr::local, on); }
void FidoMsgBase::setReceived(bool on) { setAttribute(msgattr::received, on); }
void FidoMsgBase::setPrivate(bool on) { setAttribute(msgattr::privateMail, on); }
void FidoMsgBase::setCrash(bool on) { setAttribute(msgattr::crash, on); }
void FidoMsgBase::setHold(bool on) { setAttribute(msgattr::holdForPickup, on); }
void FidoMsgBase::setKillSent(bool on) { setAttribute(msgattr::killSent, on); }
void FidoMsgBase::setSent(bool on) { setAttribute(msgattr::sent, on); }
void FidoMsgBase::setFileAttached(bool on) { setAttribute(msgattr::fileAttached, on); }
void FidoMsgBase::setReceiptRequest(bool on) { setAttribute(msgattr::receiptRequest, on); }
void FidoMsgBase::setAuditRequest(bool on) { setAttribute(msgattr::auditRequest, on); }
void FidoMsgBase::setIsReceipt(bool on) { setAttribute(msgattr::isReceipt, on); }
void FidoMsgBase::setFileRequest(bool on) { setAttribute(msgattr::fileRequest, on); }

bool FidoMsgBase::isLocal() { return attribute(msgattr::local); }
bool FidoMsgBase::isCrash() { return attribute(msgattr::crash); }
bool FidoMsgBase::isHold() { return attribute(msgattr::holdForPickup); }
bool FidoMsgBase::isKillSent() { return attribute(msgattr::killSent); }
bool FidoMsgBase::isSent() { return attribute(msgattr::sent); }
bool FidoMsgBase::isFileAttached() { return attribute(msgattr::fileAttached); }
bool FidoMsgBase::isReceiptRequest() { return attribute(msgattr::receiptRequest); }
bool FidoMsgBase::isAuditRequest() { return attribute(msgattr::auditRequest); }
bool FidoMsgBase::isReceipt() { return attribute(msgattr::isReceipt); }
bool FidoMsgBase::isFileRequest() { return attribute(msgattr::fileRequest); }
bool FidoMsgBase::isReceived() { return attribute(msgattr::received); }
bool FidoMsgBase::isPrivate() { return attribute(msgattr::privateMail); }

void FidoMsgBase::putBytes(std::int64_t offset, const void* src, std::uint16_t count) {
  // The range is checked before the cast, since a larger offset cut to 32 bits would overwrite
  // another part of the file. The write runs only after a successful seek.
  bool ok = offset >= 0 && offset <= UINT32_MAX &&
            s_->file.seek(static_cast<std::uint32_t>(offset)) && s_->file.write(src, count);
  // The put routines return nothing, so this flag is how a failure outlives the call.
  if (!ok && s_->tempOpen) s_->writeFailed = true;
}

void FidoMsgBase::putByte(std::int64_t offset, std::uint8_t v) { putBytes(offset, &v, 1); }

void FidoMsgBase::putWord(std::int64_t offset, std::uint16_t v) {
  // Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  putBytes(offset, b, 2);
}

void FidoMsgBase::putLong(std::int64_t offset, std::uint32_t v) {
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16),
                             static_cast<std::uint8_t>(v >> 24)};
  putBytes(offset, b, 4);
}

// Writes the text and its closing zero, so n characters take n + 1 bytes. The length is not
// checked against the field: the caller must leave room for the zero, or the next field is
// overwritten. Bytes of a longer earlier text stay behind the zero.
void FidoMsgBase::putString(std::int64_t offset, std::string_view t) {
  std::string bytes(t);
  bytes += '\0';
  putBytes(offset, bytes.data(), static_cast<std::uint16_t>(bytes.size()));
}

std::uint8_t FidoMsgBase::getByte(std::int64_t offset) {
  std::uint8_t b = 0;
  std::uint16_t got = 0;
  if (offset < 0 || offset > UINT32_MAX) return 0;
  // Past the end of the file the read can succeed with got at 0, so the count is tested as well.
  // Callers cannot tell a stored 0 from a failure.
  if (!s_->file.seek(static_cast<std::uint32_t>(offset)) || !s_->file.read(&b, 1, got) ||
      got != 1) {
    return 0;
  }
  return b;
}

std::uint8_t FidoMsgBase::readHeaderByte(std::uint16_t offset) { return getByte(offset); }

std::uint16_t FidoMsgBase::readHeaderWord(std::uint16_t offset) {
  // Bytes 34 12 give 0x1234. Each getByte seeks for itself, so the order in which the two calls
  // are evaluated does not matter.
  return static_cast<std::uint16_t>(getByte(offset) + 256 * getByte(offset + 1));
}

std::string FidoMsgBase::readHeaderString(std::uint16_t offset, std::uint16_t maximum) {
  std::string out;
  std::int64_t at = offset;
  // Ends at a zero byte or after maximum characters, so a field filled to its full width needs no
  // closing zero. A failed read also gives 0 and ends the text there.
  while (out.size() < maximum) {
    const std::uint8_t b = getByte(at++);
    if (b == 0) break;
    out += static_cast<char>(b);
  }
  return out;
}

void FidoMsgBase::discardNewMessage() {
  if (!s_->tempOpen && !s_->awaitingNumber) return;
  // The file is closed before it is erased; when only awaitingNumber is set, this step is skipped.
  // The result is ignored because the contents are being thrown away.
  if (s_->tempOpen) (void)s_->file.close();
  (void)dos::erase(s_->tempName);
  // Both flags are cleared even if the erase failed, so a second call does nothing.
  s_->tempOpen = false;
  s_->awaitingNumber = false;
}

void FidoMsgBase::closeMessage() {
  // A failed write-back leaves the file open, so messageOpen must stay set for a later close to
  // try again.
  if (s_->file.close()) s_->messageOpen = false;
}

// The number is written without leading zeros and ext must bring its own dot: 12 with ".MSG" gives
// "12.MSG" after the path.
std::string FidoMsgBase::messageFileName(std::int64_t number, std::string_view ext) const {
  return s_->path + std::to_string(number) + std::string(ext);
}

}  // namespace msgbase
