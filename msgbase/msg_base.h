// The message base interface: one object interface for reading and writing
// FidoNet messages, whatever kind of base stores them. A base is opened from an
// identifier whose first character names the kind ("F": a directory of *.MSG
// files) and whose rest is the base's location.
//
// The virtual operations stand in their fixed slot order. Numbers are unsigned
// unless stated; a "code" is 16 bits with 0 for success. Texts are byte strings
// in the PC code page. No operation stops the program or throws for a failing
// file: results say what happened. The calls a client that only writes new
// messages needs are those of MsgWriter, which every base is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "msgbase/fido_address.h"
#include "msgbase/msg_writer.h"

namespace msgbase {

class MsgBase : public MsgWriter {
 public:
  MsgBase() = default;
  MsgBase(const MsgBase&) = delete;
  MsgBase& operator=(const MsgBase&) = delete;

  /* 1 */ ~MsgBase() override = default;
  /* 2 */ virtual void setPath(std::string_view path) = 0;
  /* 3 */ [[nodiscard]] virtual std::uint16_t openBase() = 0;
  /* 4 */ [[nodiscard]] virtual std::uint16_t closeBase() = 0;
  /* 5 */ [[nodiscard]] virtual std::uint16_t createBase(std::uint16_t a, std::uint16_t b) = 0;
  /* 6 */ [[nodiscard]] virtual bool baseExists() = 0;
  /* 7 */ [[nodiscard]] bool lock() override;
  /* 8 */ [[nodiscard]] bool unlock() override;
  /* 9 */ void setDestination(const FidoAddress& a) override = 0;
  /* 10 */ void setOrigin(const FidoAddress& a) override = 0;
  /* 11 */ void setFromName(std::string_view t) override = 0;
  /* 12 */ void setToName(std::string_view t) override = 0;
  /* 13 */ void setSubject(std::string_view t) override = 0;
  /* 14 */ virtual void setCost(std::uint16_t v) = 0;
  /* 15 */ virtual void setReplyTo(std::uint32_t v) = 0;
  /* 16 */ virtual void setNextReply(std::uint32_t v) = 0;
  /* 17 */ void setDateText(std::string_view t) override = 0;
  /* 18 */ void setTimeText(std::string_view t) override = 0;
  /* 19 */ void setLocal(bool on) override = 0;
  /* 20 */ void setReceived(bool on) override = 0;
  /* 21 */ virtual void setPrivate(bool on) = 0;
  /* 22 */ void setCrash(bool on) override = 0;
  /* 23 */ virtual void setKillSent(bool on) = 0;
  /* 24 */ virtual void setSent(bool on) = 0;
  /* 25 */ virtual void setFileAttached(bool on) = 0;
  /* 26 */ virtual void setReceiptRequest(bool on) = 0;
  /* 27 */ virtual void setAuditRequest(bool on) = 0;
  /* 28 */ virtual void setIsReceipt(bool on) = 0;
  /* 29 */ void setFileRequest(bool on) override = 0;
  /* 30 */ virtual void writeText(std::string_view t) = 0;
  /* 31 */ virtual void writeChar(char c) = 0;
  /* 32 */ void writeLine(std::string_view t) override = 0;
  /* 33 */ virtual void writeKludgeLine(std::string_view t);
  /* 34 */ [[nodiscard]] std::uint16_t save() override = 0;
  /* 35 */ [[nodiscard]] virtual char readChar() = 0;
  /* 36 */ [[nodiscard]] virtual bool atEndOfText() = 0;
  /* 37 */ [[nodiscard]] virtual std::string readLine(std::uint16_t maximum) = 0;
  /* 38 */ [[nodiscard]] virtual std::string readTextLine(std::uint16_t maximum);
  /* 39 */ [[nodiscard]] virtual bool lastLineWrapped() = 0;
  /* 40 */ [[nodiscard]] virtual std::string getFromName() = 0;
  /* 41 */ [[nodiscard]] virtual std::string getToName() = 0;
  /* 42 */ [[nodiscard]] virtual std::string getSubject() = 0;
  /* 43 */ [[nodiscard]] virtual std::uint16_t getCost() = 0;
  /* 44 */ [[nodiscard]] virtual std::string getDateText() = 0;
  /* 45 */ [[nodiscard]] virtual std::string getTimeText() = 0;
  /* 46 */ [[nodiscard]] virtual std::uint32_t getReplyTo() = 0;
  /* 47 */ [[nodiscard]] virtual std::uint32_t getNextReply() = 0;
  /* 48 */ [[nodiscard]] virtual std::uint32_t getSpareNumber();
  /* 49 */ virtual void setSpareNumber(std::uint32_t v);
  /* 50 */ [[nodiscard]] std::uint32_t getMessageNumber() override = 0;
  /* 51 */ virtual void getOrigin(FidoAddress& out) = 0;
  /* 52 */ virtual void getDestination(FidoAddress& out) = 0;
  /* 53 */ [[nodiscard]] virtual bool isLocal() = 0;
  /* 54 */ [[nodiscard]] virtual bool isCrash() = 0;
  /* 55 */ [[nodiscard]] virtual bool isKillSent() = 0;
  /* 56 */ [[nodiscard]] virtual bool isSent() = 0;
  /* 57 */ [[nodiscard]] virtual bool isFileAttached() = 0;
  /* 58 */ [[nodiscard]] virtual bool isReceiptRequest() = 0;
  /* 59 */ [[nodiscard]] virtual bool isAuditRequest() = 0;
  /* 60 */ [[nodiscard]] virtual bool isReceipt() = 0;
  /* 61 */ [[nodiscard]] virtual bool isFileRequest() = 0;
  /* 62 */ [[nodiscard]] virtual bool isReceived() = 0;
  /* 63 */ [[nodiscard]] virtual bool isPrivate() = 0;
  /* 64 */ [[nodiscard]] virtual bool isDeleted() = 0;
  /* 65 */ [[nodiscard]] virtual bool spareCheck() = 0;
  /* 66 */ [[nodiscard]] virtual std::uint32_t getBookmark() = 0;
  /* 67 */ virtual void setBookmark(std::uint32_t v) = 0;
  /* 68 */ virtual void readHeader() = 0;
  /* 69 */ virtual void rewindText() = 0;
  /* 70 */ void startNewMessage() override = 0;
  /* 71 */ virtual void findFrom(std::uint32_t n) = 0;
  /* 72 */ virtual void findNext() = 0;
  /* 73 */ virtual void findPrevious() = 0;
  /* 74 */ [[nodiscard]] virtual bool isFound() = 0;
  /* 75 */ virtual void findFirstForMe(std::string_view name, std::string_view alias) = 0;
  /* 76 */ virtual void findNextForMe() = 0;
  /* 77 */ [[nodiscard]] virtual bool foundForMe() = 0;
  /* 78 */ [[nodiscard]] virtual std::uint32_t highestMessageNumber() = 0;
  /* 79 */ void setSpareMode(std::uint8_t mode) override = 0;
  /* 80 */ [[nodiscard]] virtual std::uint16_t spareQuery() = 0;
  /* 81 */ virtual void spareAction() = 0;
  /* 82 */ virtual void deleteMessage() = 0;
  /* 83 */ void setSpareFlag(bool on) override;
  /* 84 */ [[nodiscard]] virtual std::uint32_t countMessages() = 0;
  /* 85 */ [[nodiscard]] virtual std::uint32_t getLastRead(std::uint32_t user) = 0;
  /* 86 */ virtual void setLastRead(std::uint32_t user, std::uint32_t value) = 0;
  /* 87 */ [[nodiscard]] virtual std::uint32_t getDisplayNumber();
  /* 88 */ [[nodiscard]] virtual std::int32_t getTextPosition() = 0;
  /* 89 */ virtual void setTextPosition(std::int32_t p) = 0;
  /* 90 */ virtual void setDefaultZone(std::uint16_t zone) = 0;
  /* 91 */ virtual void skipLineStart() = 0;
  /* 92 */ virtual void parseIntlLine(std::string_view s) = 0;
  /* 93 */ virtual void parsePointLine(std::string_view s) = 0;
  /* 94 */ virtual void parseKludgeLine(std::string_view s) = 0;
  /* 95 */ [[nodiscard]] virtual bool parseDateField() = 0;
  /* 96 */ [[nodiscard]] virtual std::uint16_t readHeaderWord(std::uint16_t offset) = 0;
  /* 97 */ [[nodiscard]] virtual std::uint8_t readHeaderByte(std::uint16_t offset) = 0;
  /* 98 */ [[nodiscard]] virtual std::string readHeaderString(std::uint16_t offset,
                                                              std::uint16_t maximum) = 0;
  /* 99 */ void setHold(bool on) override = 0;
  /* 100 */ [[nodiscard]] virtual bool isHold() = 0;

 protected:
  // True when the last line readLine returned was cut by word wrap rather than
  // ended by a carriage return.
  bool lineWrapped = false;
};

// Opens the base named by `id` ("F" or "f" and a directory). On true `ref` holds
// the opened base; on false it is empty (unknown kind, empty identifier, no
// memory, or the base refused to open).
[[nodiscard]] bool openMsgBase(std::unique_ptr<MsgBase>& ref, std::string_view id);

// Destroys the base `ref` holds, if any, and empties `ref`.
void closeMsgBase(std::unique_ptr<MsgBase>& ref);

}  // namespace msgbase
