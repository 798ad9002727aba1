// A message writer for the netmail request's tests: every call is written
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

#include "msgbase/msg_writer.h"

namespace request_test {

using msgbase::FidoAddress;

class FakeMsgWriter : public msgbase::MsgWriter {
 public:
  // Every call as "name(arguments)", shared with the test that made the writer.
  explicit FakeMsgWriter(std::shared_ptr<std::vector<std::string>> calls)
      : calls_(std::move(calls)) {}
  ~FakeMsgWriter() override { calls_->push_back("destroy()"); }

  bool lockResult = true;
  bool unlockResult = true;
  std::deque<std::uint16_t> saveCodes;  // answered in turn; 0 once used up
  std::uint32_t messageNumber = 0;      // what getMessageNumber answers

  [[nodiscard]] bool lock() override {
    note("lock", "");
    return lockResult;
  }
  [[nodiscard]] bool unlock() override {
    note("unlock", "");
    return unlockResult;
  }
  void setSpareMode(std::uint8_t mode) override { note("setSpareMode", shown(mode)); }
  void startNewMessage() override { note("startNewMessage", ""); }
  void setCrash(bool on) override { note("setCrash", shown(on)); }
  void setHold(bool on) override { note("setHold", shown(on)); }
  void setOrigin(const FidoAddress& a) override { note("setOrigin", shown(a)); }
  void setDestination(const FidoAddress& a) override { note("setDestination", shown(a)); }
  void setFromName(std::string_view t) override { note("setFromName", shown(t)); }
  void setToName(std::string_view t) override { note("setToName", shown(t)); }
  void setSubject(std::string_view t) override { note("setSubject", shown(t)); }
  void setDateText(std::string_view t) override { note("setDateText", shown(t)); }
  void setTimeText(std::string_view t) override { note("setTimeText", shown(t)); }
  void setLocal(bool on) override { note("setLocal", shown(on)); }
  void setFileRequest(bool on) override { note("setFileRequest", shown(on)); }
  void setSpareFlag(bool on) override { note("setSpareFlag", shown(on)); }
  void setReceived(bool on) override { note("setReceived", shown(on)); }
  void writeLine(std::string_view t) override { note("writeLine", shown(t)); }
  [[nodiscard]] std::uint16_t save() override {
    note("save", "");
    if (saveCodes.empty()) return 0;
    const std::uint16_t code = saveCodes.front();
    saveCodes.pop_front();
    return code;
  }
  void discardNewMessage() override { note("discardNewMessage", ""); }
  [[nodiscard]] std::uint32_t getMessageNumber() override {
    note("getMessageNumber", "");
    return messageNumber;
  }

 private:
  static std::string shown(std::string_view t) { return std::string(t); }
  static std::string shown(bool b) { return b ? "true" : "false"; }
  static std::string shown(std::uint8_t n) { return std::to_string(n); }
  static std::string shown(const FidoAddress& a) { return msgbase::addressText(a); }
  void note(const char* name, const std::string& args) {
    calls_->push_back(std::string(name) + "(" + args + ")");
  }

  std::shared_ptr<std::vector<std::string>> calls_;
};

}  // namespace request_test
