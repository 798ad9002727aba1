// A message base for the netmail request's tests: every operation is written
// down with its arguments, in order, and lock, unlock and save answer what the
// test sets, so that the request's calls and its answers to failures can be
// checked without a disk.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/msg_base.h"

namespace request_test {

using msgbase::FidoAddress;

// Implements the whole MsgBase interface without storing a message: each override turns its
// arguments into text through the shown overloads and passes them to note, which appends one entry
// to the call list. Nothing a setter receives reaches a getter, so getSubject stays empty after
// setSubject. Queries answer a fixed zero, false or empty value; lockResult, unlockResult and
// saveCodes are the only answers a test can steer. The list must not be null, since note and the
// destructor both use it unchecked.
class FakeMsgBase : public msgbase::MsgBase {
 public:
  // Every call as "name(arguments)", shared with the test that made the base.
  explicit FakeMsgBase(std::shared_ptr<std::vector<std::string>> calls)
      : calls_(std::move(calls)) {}
  // The entry lets a test check that the base was destroyed, and after which call. The list is
  // still alive here because calls_ gives up its share only after this body has run.
  ~FakeMsgBase() override { calls_->push_back("destroy()"); }

  // Read afresh at each lock() call, so a test may change it between two calls.
  bool lockResult = true;
  bool unlockResult = true;
  std::deque<std::uint16_t> saveCodes;  // answered in turn; 0 once used up

  void setPath(std::string_view path) override { note("setPath", shown(path)); }
  [[nodiscard]] std::uint16_t openBase() override {
    note("openBase", "");
    return 0;
  }
  [[nodiscard]] std::uint16_t closeBase() override {
    note("closeBase", "");
    return 0;
  }
  // Two arguments are joined by a comma and a blank: createBase(1, 2) is noted as "createBase(1,
  // 2)".
  [[nodiscard]] std::uint16_t createBase(std::uint16_t a, std::uint16_t b) override {
    note("createBase", shown(a) + ", " + shown(b));
    return 0;
  }
  // Stays false even after createBase or openBase, as no call changes what a later query answers.
  [[nodiscard]] bool baseExists() override {
    note("baseExists", "");
    return false;
  }
  // Noted before the answer is given, so a refused lock also leaves its entry; the same goes for
  // unlock.
  [[nodiscard]] bool lock() override {
    note("lock", "");
    return lockResult;
  }
  [[nodiscard]] bool unlock() override {
    note("unlock", "");
    return unlockResult;
  }
  // The address is noted in the form msgbase::addressText gives it, so an expected entry has to
  // use that form.
  void setDestination(const FidoAddress& a) override { note("setDestination", shown(a)); }
  void setOrigin(const FidoAddress& a) override { note("setOrigin", shown(a)); }
  void setFromName(std::string_view t) override { note("setFromName", shown(t)); }
  void setToName(std::string_view t) override { note("setToName", shown(t)); }
  void setSubject(std::string_view t) override { note("setSubject", shown(t)); }
  void setCost(std::uint16_t v) override { note("setCost", shown(v)); }
  void setReplyTo(std::uint32_t v) override { note("setReplyTo", shown(v)); }
  void setNextReply(std::uint32_t v) override { note("setNextReply", shown(v)); }
  void setDateText(std::string_view t) override { note("setDateText", shown(t)); }
  void setTimeText(std::string_view t) override { note("setTimeText", shown(t)); }
  void setLocal(bool on) override { note("setLocal", shown(on)); }
  void setReceived(bool on) override { note("setReceived", shown(on)); }
  void setPrivate(bool on) override { note("setPrivate", shown(on)); }
  void setCrash(bool on) override { note("setCrash", shown(on)); }
  void setKillSent(bool on) override { note("setKillSent", shown(on)); }
  void setSent(bool on) override { note("setSent", shown(on)); }
  void setFileAttached(bool on) override { note("setFileAttached", shown(on)); }
  void setReceiptRequest(bool on) override { note("setReceiptRequest", shown(on)); }
  void setAuditRequest(bool on) override { note("setAuditRequest", shown(on)); }
  void setIsReceipt(bool on) override { note("setIsReceipt", shown(on)); }
  void setFileRequest(bool on) override { note("setFileRequest", shown(on)); }
  // The text is noted as it is, without quotes or escapes; a line break in it ends up inside the
  // entry.
  void writeText(std::string_view t) override { note("writeText", shown(t)); }
  void writeChar(char c) override { note("writeChar", shown(c)); }
  void writeLine(std::string_view t) override { note("writeLine", shown(t)); }
  void discardNewMessage() override { note("discardNewMessage", ""); }
  // Each call uses up one code, and a save that answers with a failure is noted just like any
  // other.
  [[nodiscard]] std::uint16_t save() override {
    note("save", "");
    return nextSaveCode();
  }
  [[nodiscard]] char readChar() override {
    note("readChar", "");
    return 0;
  }
  // Never turns true, so code that reads until the end of the text would loop forever on this
  // fake, adding entries at each turn.
  [[nodiscard]] bool atEndOfText() override {
    note("atEndOfText", "");
    return false;
  }
  [[nodiscard]] std::string readLine(std::uint16_t maximum) override {
    note("readLine", shown(maximum));
    return {};
  }
  [[nodiscard]] bool lastLineWrapped() override {
    note("lastLineWrapped", "");
    return false;
  }
  [[nodiscard]] std::string getFromName() override {
    note("getFromName", "");
    return {};
  }
  [[nodiscard]] std::string getToName() override {
    note("getToName", "");
    return {};
  }
  [[nodiscard]] std::string getSubject() override {
    note("getSubject", "");
    return {};
  }
  [[nodiscard]] std::uint16_t getCost() override {
    note("getCost", "");
    return 0;
  }
  [[nodiscard]] std::string getDateText() override {
    note("getDateText", "");
    return {};
  }
  [[nodiscard]] std::string getTimeText() override {
    note("getTimeText", "");
    return {};
  }
  [[nodiscard]] std::uint32_t getReplyTo() override {
    note("getReplyTo", "");
    return 0;
  }
  [[nodiscard]] std::uint32_t getNextReply() override {
    note("getNextReply", "");
    return 0;
  }
  [[nodiscard]] std::uint32_t getMessageNumber() override {
    note("getMessageNumber", "");
    return 0;
  }
  // The caller's address is not written to: it keeps its old value, and that old value is what the
  // entry shows.
  void getOrigin(FidoAddress& out) override { note("getOrigin", shown(out)); }
  void getDestination(FidoAddress& out) override { note("getDestination", shown(out)); }
  [[nodiscard]] bool isLocal() override {
    note("isLocal", "");
    return false;
  }
  [[nodiscard]] bool isCrash() override {
    note("isCrash", "");
    return false;
  }
  [[nodiscard]] bool isKillSent() override {
    note("isKillSent", "");
    return false;
  }
  [[nodiscard]] bool isSent() override {
    note("isSent", "");
    return false;
  }
  [[nodiscard]] bool isFileAttached() override {
    note("isFileAttached", "");
    return false;
  }
  [[nodiscard]] bool isReceiptRequest() override {
    note("isReceiptRequest", "");
    return false;
  }
  [[nodiscard]] bool isAuditRequest() override {
    note("isAuditRequest", "");
    return false;
  }
  [[nodiscard]] bool isReceipt() override {
    note("isReceipt", "");
    return false;
  }
  [[nodiscard]] bool isFileRequest() override {
    note("isFileRequest", "");
    return false;
  }
  [[nodiscard]] bool isReceived() override {
    note("isReceived", "");
    return false;
  }
  [[nodiscard]] bool isPrivate() override {
    note("isPrivate", "");
    return false;
  }
  [[nodiscard]] bool isDeleted() override {
    note("isDeleted", "");
    return false;
  }
  [[nodiscard]] bool spareCheck() override {
    note("spareCheck", "");
    return false;
  }
  [[nodiscard]] std::uint32_t getBookmark() override {
    note("getBookmark", "");
    return 0;
  }
  void setBookmark(std::uint32_t v) override { note("setBookmark", shown(v)); }
  void readHeader() override { note("readHeader", ""); }
  void rewindText() override { note("rewindText", ""); }
  void startNewMessage() override { note("startNewMessage", ""); }
  void findFrom(std::uint32_t n) override { note("findFrom", shown(n)); }
  void findNext() override { note("findNext", ""); }
  void findPrevious() override { note("findPrevious", ""); }
  // Always false, so a loop that runs while a message is found stops before its first pass.
  [[nodiscard]] bool isFound() override {
    note("isFound", "");
    return false;
  }
  void findFirstForMe(std::string_view name, std::string_view alias) override {
    note("findFirstForMe", shown(name) + ", " + shown(alias));
  }
  void findNextForMe() override { note("findNextForMe", ""); }
  [[nodiscard]] bool foundForMe() override {
    note("foundForMe", "");
    return false;
  }
  [[nodiscard]] std::uint32_t highestMessageNumber() override {
    note("highestMessageNumber", "");
    return 0;
  }
  // The mode is an 8-bit number but is noted in digits, mode 3 as "setSpareMode(3)", because the
  // number template matches it better than the char overload does.
  void setSpareMode(std::uint8_t mode) override { note("setSpareMode", shown(mode)); }
  [[nodiscard]] std::uint16_t spareQuery() override {
    note("spareQuery", "");
    return 0;
  }
  void spareAction() override { note("spareAction", ""); }
  void deleteMessage() override { note("deleteMessage", ""); }
  void setSpareFlag(bool on) override { note("setSpareFlag", shown(on)); }
  [[nodiscard]] std::uint32_t countMessages() override {
    note("countMessages", "");
    return 0;
  }
  // Answers 0 for each user, whatever setLastRead was given before.
  [[nodiscard]] std::uint32_t getLastRead(std::uint32_t user) override {
    note("getLastRead", shown(user));
    return 0;
  }
  void setLastRead(std::uint32_t user, std::uint32_t value) override {
    note("setLastRead", shown(user) + ", " + shown(value));
  }
  [[nodiscard]] std::int32_t getTextPosition() override {
    note("getTextPosition", "");
    return 0;
  }
  void setTextPosition(std::int32_t p) override { note("setTextPosition", shown(p)); }
  void setDefaultZone(std::uint16_t zone) override { note("setDefaultZone", shown(zone)); }
  void skipLineStart() override { note("skipLineStart", ""); }
  void parseIntlLine(std::string_view s) override { note("parseIntlLine", shown(s)); }
  void parsePointLine(std::string_view s) override { note("parsePointLine", shown(s)); }
  void parseKludgeLine(std::string_view s) override { note("parseKludgeLine", shown(s)); }
  [[nodiscard]] bool parseDateField() override {
    note("parseDateField", "");
    return false;
  }
  // Offsets appear in decimal: 0x20 is noted as "readHeaderWord(32)".
  [[nodiscard]] std::uint16_t readHeaderWord(std::uint16_t offset) override {
    note("readHeaderWord", shown(offset));
    return 0;
  }
  [[nodiscard]] std::uint8_t readHeaderByte(std::uint16_t offset) override {
    note("readHeaderByte", shown(offset));
    return 0;
  }
  [[nodiscard]] std::string readHeaderString(std::uint16_t offset, std::uint16_t maximum) override {
    note("readHeaderString", shown(offset) + ", " + shown(maximum));
    return {};
  }

 private:
  // Makes a copy, so the entry stays valid after the caller's text is gone.
  static std::string shown(std::string_view t) { return std::string(t); }
  // A plain overload wins over the template on an equal match; without this one, true would be
  // noted as "1".
  static std::string shown(bool b) { return b ? "true" : "false"; }
  // Keeps a character readable: 'A' is noted as "A", where the number template would give "65".
  static std::string shown(char c) { return std::string(1, c); }
  static std::string shown(const FidoAddress& a) { return msgbase::addressText(a); }
  // Takes the integer types that have no overload above. The unary plus promotes 8-bit and 16-bit
  // values to int, while 32-bit unsigned ones keep their type, so 4294967295 does not turn
  // negative. A string literal would also land here and fail to compile; wrap it in a string_view
  // first.
  template <class N>
  static std::string shown(N n) {
    return std::to_string(+n);
  }
  // Tests compare these entries as exact text, so a change of format here breaks their
  // expectations. A call without arguments passes "" and gives, for example, "lock()".
  void note(const char* name, const std::string& args) {
    calls_->push_back(std::string(name) + "(" + args + ")");
  }
  // With saveCodes {5, 0, 7}, four saves answer 5, 0, 7 and then 0. The empty check must come
  // first, since front() on an empty deque is undefined, and the code is copied before pop_front
  // destroys it.
  std::uint16_t nextSaveCode() {
    if (saveCodes.empty()) return 0;
    const std::uint16_t code = saveCodes.front();
    saveCodes.pop_front();
    return code;
  }

  // Shared ownership lets the test read the list after the code it tests has destroyed the base.
  std::shared_ptr<std::vector<std::string>> calls_;
};

}  // namespace request_test
