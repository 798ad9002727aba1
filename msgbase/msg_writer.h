// What a client that only writes new messages needs of a message base: the
// lock, a new message begun, its header set, its text written, save, and the
// base closed again. Every kind of base is one (MsgBase derives from it), so
// such a client depends on these calls alone, and a test can stand in for the
// base with a small fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "msgbase/fido_address.h"

namespace msgbase {

// The most characters a subject holds; a longer one is cut when it is set.
inline constexpr std::size_t kSubjectMax = 71;

class MsgWriter {
 public:
  MsgWriter() = default;
  MsgWriter(const MsgWriter&) = delete;
  MsgWriter& operator=(const MsgWriter&) = delete;
  // Closes the base: files closed, an unsaved new message discarded.
  virtual ~MsgWriter() = default;

  [[nodiscard]] virtual bool lock() = 0;
  [[nodiscard]] virtual bool unlock() = 0;
  virtual void setSpareMode(std::uint8_t mode) = 0;
  // Begins a new, empty message; one begun before and not saved is discarded.
  virtual void startNewMessage() = 0;
  virtual void setCrash(bool on) = 0;
  // Hold for pickup: the mail waits until the destination calls.
  virtual void setHold(bool on) = 0;
  // The addresses also write the kludge lines that carry zones and points.
  virtual void setOrigin(const FidoAddress& a) = 0;
  virtual void setDestination(const FidoAddress& a) = 0;
  virtual void setFromName(std::string_view t) = 0;
  virtual void setToName(std::string_view t) = 0;
  virtual void setSubject(std::string_view t) = 0;
  virtual void setDateText(std::string_view t) = 0;  // MM-DD-YY
  virtual void setTimeText(std::string_view t) = 0;  // HH:MM or HH:MM:SS
  virtual void setLocal(bool on) = 0;
  virtual void setFileRequest(bool on) = 0;
  virtual void setSpareFlag(bool on) = 0;
  virtual void setReceived(bool on) = 0;
  // The text and a carriage return.
  virtual void writeLine(std::string_view t) = 0;
  // 0 when the message is stored under its number; otherwise the code says why.
  [[nodiscard]] virtual std::uint16_t save() = 0;
  // The number a saved message is stored under.
  [[nodiscard]] virtual std::uint32_t getMessageNumber() = 0;
  // Gives up the new message that is not saved (also one whose save found its
  // number taken and that waits for another): nothing of it stays behind.
  virtual void discardNewMessage() = 0;
};

// Opens the base named by `id` as openMsgBase does and hands it on as a
// writer: on true `ref` holds it, on false `ref` is empty.
[[nodiscard]] bool openMsgWriter(std::unique_ptr<MsgWriter>& ref, std::string_view id);

// Closes the base `ref` holds, if any, and empties `ref`.
void closeMsgWriter(std::unique_ptr<MsgWriter>& ref);

}  // namespace msgbase
