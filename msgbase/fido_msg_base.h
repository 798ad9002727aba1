// The *.MSG message base: every message is a file of its own in one directory,
// named by its number ("2.msg"), in the FidoNet stored-message layout (a 190-byte
// header, then the text ended by a NUL). A new message is built in a temporary
// file with a unique name and gets its number only by the final no-replace
// rename in save, so no reader ever sees a half-written message and two writers
// racing for one number never overwrite each other.
//
// The operations live in fido_msg_base.cpp (object, header access),
// fido_msg_write.cpp, fido_msg_read.cpp and fido_msg_numbering.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dos/dir_scan.h"
#include "msgbase/buffered_file.h"
#include "msgbase/fido_address.h"
#include "msgbase/msg_base.h"
#include "msgbase/shared_file.h"

namespace msgbase {

// Header offsets of the stored-message layout.
namespace msgfield {
constexpr std::uint16_t fromName = 0;
constexpr std::uint16_t toName = 36;
constexpr std::uint16_t subject = 72;
constexpr std::uint16_t dateTime = 144;
constexpr std::uint16_t timePart = 155;
constexpr std::uint16_t timesRead = 164;
constexpr std::uint16_t destNode = 166;
constexpr std::uint16_t origNode = 168;
constexpr std::uint16_t cost = 170;
constexpr std::uint16_t origNet = 172;
constexpr std::uint16_t destNet = 174;
constexpr std::uint16_t writtenStamp = 176;
constexpr std::uint16_t savedStamp = 180;
constexpr std::uint16_t replyTo = 184;
constexpr std::uint16_t attribute = 186;
constexpr std::uint16_t nextReply = 188;
constexpr std::int32_t textStart = 190;
}  // namespace msgfield

// Attribute bits.
namespace msgattr {
constexpr std::uint16_t privateMail = 0x0001;
constexpr std::uint16_t crash = 0x0002;
constexpr std::uint16_t received = 0x0004;
constexpr std::uint16_t sent = 0x0008;
constexpr std::uint16_t fileAttached = 0x0010;
constexpr std::uint16_t killSent = 0x0080;
constexpr std::uint16_t local = 0x0100;
constexpr std::uint16_t holdForPickup = 0x0200;
constexpr std::uint16_t fileRequest = 0x0800;
constexpr std::uint16_t receiptRequest = 0x1000;
constexpr std::uint16_t isReceipt = 0x2000;
constexpr std::uint16_t auditRequest = 0x4000;
}  // namespace msgattr

// Values of `status`.
namespace msgstatus {
constexpr std::uint16_t ok = 0;
constexpr std::uint16_t missing = 200;          // the current message's file does not exist
constexpr std::uint16_t cannotOpen = 1000;      // it cannot be opened
constexpr std::uint16_t noTempName = 1001;      // no unique temporary name could be made
constexpr std::uint16_t cannotOpenTemp = 1002;  // the temporary file cannot be opened
}  // namespace msgstatus

// save's code when the text or header of the new message could not be written
// completely (the same code as a failed write of the run-time).
constexpr std::uint16_t kCodeWriteFailed = 101;

// The state record a FidoMsgBase owns.
struct FidoMsgState {
  SharedFileAccess io;          // retry bound and last error of this base's file access
  BufferedFile file{4000, io};  // the message being written or read
  std::int32_t textPosition = msgfield::textStart;
  std::string scanName;      // file name last seen by a directory scan
  std::string tempName;      // full name of the temporary file of a new message
  bool tempOpen = false;     // `file` is open on tempName
  bool messageOpen = false;  // `file` is open on an existing message
  std::uint16_t status = msgstatus::ok;
  std::string path;  // the directory, ending with a backslash unless empty
  FidoAddress destination;
  FidoAddress origin;
  std::uint32_t textStart = msgfield::textStart;
  std::uint32_t textEnd = 0;  // where the text read ends (its NUL, or the file's end)
  std::uint32_t messageSize = 0;
  std::uint16_t defaultZone = 1;
  std::string messageDate;  // MM-DD-YY
  std::string messageTime;  // HH:MM
  bool endOfText = false;
  std::int32_t messageNumber = 0;  // 0 = no current message
  dos::DirScan scanState;
  std::string myName;  // upper-cased, searched by findFirstForMe
  std::string myAlias;
  bool writeFailed = false;  // a part of the new message did not reach its file
  // The new message is whole in its closed temporary file, but the number it
  // was to get was taken meanwhile: another save tries the next free number.
  bool awaitingNumber = false;
};

class FidoMsgBase final : public MsgBase {
 public:
  // A base with an empty path and no file open, or null when memory for the
  // state record or the file buffer cannot be had.
  [[nodiscard]] static std::unique_ptr<FidoMsgBase> create();
  ~FidoMsgBase() override;

  // What the last startNewMessage or readHeader left (msgstatus values).
  [[nodiscard]] std::uint16_t getStatus() const { return s_->status; }
  [[nodiscard]] const std::string& getPath() const { return s_->path; }
  // The file access of this base: its retry bound and last error.
  [[nodiscard]] SharedFileAccess& fileAccess() { return s_->io; }

  void setPath(std::string_view path) override;
  [[nodiscard]] std::uint16_t openBase() override;
  [[nodiscard]] std::uint16_t closeBase() override;
  [[nodiscard]] std::uint16_t createBase(std::uint16_t a, std::uint16_t b) override;
  [[nodiscard]] bool baseExists() override;
  void setDestination(const FidoAddress& a) override;
  void setOrigin(const FidoAddress& a) override;
  void setFromName(std::string_view t) override;
  void setToName(std::string_view t) override;
  void setSubject(std::string_view t) override;
  void setCost(std::uint16_t v) override;
  void setReplyTo(std::uint32_t v) override;
  void setNextReply(std::uint32_t v) override;
  void setDateText(std::string_view t) override;
  void setTimeText(std::string_view t) override;
  void setLocal(bool on) override;
  void setReceived(bool on) override;
  void setPrivate(bool on) override;
  void setCrash(bool on) override;
  void setKillSent(bool on) override;
  void setSent(bool on) override;
  void setFileAttached(bool on) override;
  void setReceiptRequest(bool on) override;
  void setAuditRequest(bool on) override;
  void setIsReceipt(bool on) override;
  void setFileRequest(bool on) override;
  void writeText(std::string_view t) override;
  void writeChar(char c) override;
  void writeLine(std::string_view t) override;
  // 0 when the message is stored under the next number, which becomes the
  // current message. Otherwise no current message is left and the code says
  // why: 1001/1002 no temporary file, 6 no message begun, 101 a part not
  // written, 5 the number taken (or 65535 reached), or the renaming's DOS code.
  [[nodiscard]] std::uint16_t save() override;
  [[nodiscard]] char readChar() override;
  [[nodiscard]] bool atEndOfText() override;
  [[nodiscard]] std::string readLine(std::uint16_t maximum) override;
  [[nodiscard]] bool lastLineWrapped() override;
  [[nodiscard]] std::string getFromName() override;
  [[nodiscard]] std::string getToName() override;
  [[nodiscard]] std::string getSubject() override;
  [[nodiscard]] std::uint16_t getCost() override;
  [[nodiscard]] std::string getDateText() override;
  [[nodiscard]] std::string getTimeText() override;
  [[nodiscard]] std::uint32_t getReplyTo() override;
  [[nodiscard]] std::uint32_t getNextReply() override;
  [[nodiscard]] std::uint32_t getMessageNumber() override;
  void getOrigin(FidoAddress& out) override;
  void getDestination(FidoAddress& out) override;
  [[nodiscard]] bool isLocal() override;
  [[nodiscard]] bool isCrash() override;
  [[nodiscard]] bool isKillSent() override;
  [[nodiscard]] bool isSent() override;
  [[nodiscard]] bool isFileAttached() override;
  [[nodiscard]] bool isReceiptRequest() override;
  [[nodiscard]] bool isAuditRequest() override;
  [[nodiscard]] bool isReceipt() override;
  [[nodiscard]] bool isFileRequest() override;
  [[nodiscard]] bool isReceived() override;
  [[nodiscard]] bool isPrivate() override;
  [[nodiscard]] bool isDeleted() override;
  [[nodiscard]] bool spareCheck() override;
  [[nodiscard]] std::uint32_t getBookmark() override;
  void setBookmark(std::uint32_t v) override;
  void readHeader() override;
  void rewindText() override;
  void startNewMessage() override;
  void findFrom(std::uint32_t n) override;
  void findNext() override;
  void findPrevious() override;
  [[nodiscard]] bool isFound() override;
  void findFirstForMe(std::string_view name, std::string_view alias) override;
  void findNextForMe() override;
  [[nodiscard]] bool foundForMe() override;
  [[nodiscard]] std::uint32_t highestMessageNumber() override;
  void setSpareMode(std::uint8_t mode) override;
  [[nodiscard]] std::uint16_t spareQuery() override;
  void spareAction() override;
  void deleteMessage() override;
  [[nodiscard]] std::uint32_t countMessages() override;
  [[nodiscard]] std::uint32_t getLastRead(std::uint32_t user) override;
  void setLastRead(std::uint32_t user, std::uint32_t value) override;
  [[nodiscard]] std::int32_t getTextPosition() override;
  void setTextPosition(std::int32_t p) override;
  void setDefaultZone(std::uint16_t zone) override;
  void skipLineStart() override;
  void parseIntlLine(std::string_view s) override;
  void parsePointLine(std::string_view s) override;
  void parseKludgeLine(std::string_view s) override;
  [[nodiscard]] bool parseDateField() override;
  [[nodiscard]] std::uint16_t readHeaderWord(std::uint16_t offset) override;
  [[nodiscard]] std::uint8_t readHeaderByte(std::uint16_t offset) override;
  [[nodiscard]] std::string readHeaderString(std::uint16_t offset, std::uint16_t maximum) override;
  void setHold(bool on) override;
  [[nodiscard]] bool isHold() override;

 private:
  explicit FidoMsgBase(std::unique_ptr<FidoMsgState> state);

  // Header access: each puts or gets at a file offset through `file`. A put that
  // fails while a new message is being written marks it as incomplete; a get
  // that fails gives 0.
  void putBytes(std::int64_t offset, const void* src, std::uint16_t count);
  void putByte(std::int64_t offset, std::uint8_t v);
  void putWord(std::int64_t offset, std::uint16_t v);
  void putLong(std::int64_t offset, std::uint32_t v);
  void putString(std::int64_t offset, std::string_view t);  // then one NUL
  [[nodiscard]] std::uint8_t getByte(std::int64_t offset);

  void setAttribute(std::uint16_t bit, bool on);
  [[nodiscard]] bool attribute(std::uint16_t bit);
  // A carriage return first when the text so far does not end a line.
  void lineStart();
  // The INTL kludge line with the destination and the origin as they now
  // stand, on a line of its own.
  void writeIntlLine();
  // Closes and erases an unsaved new message, or one waiting in its closed
  // temporary file for a free number, ignoring errors.
  void discardNewMessage() override;
  // Renames the closed temporary file to the highest number + 1; the code of
  // the renaming (5 when the number is taken, the message then waiting in its
  // temporary file for another save).
  [[nodiscard]] std::uint16_t numberTheMessage();
  // Closes a message opened for reading.
  void closeMessage();
  // path + number + extension.
  [[nodiscard]] std::string messageFileName(std::int64_t number, std::string_view ext) const;
  // Calls `visit` with the number part of every *.MSG entry of the directory
  // whose name part is a decimal number (hidden files and directories excluded).
  void scanMessages(const std::function<void(std::string_view digits)>& visit);

  std::unique_ptr<FidoMsgState> s_;
};

}  // namespace msgbase
