// The defaults MsgBase supplies to every kind, and opening and closing a base by
// its identifier (see msg_base.h).
#include "msgbase/msg_base.h"

#include "msgbase/fido_msg_base.h"
#include "text/ascii_case.h"

namespace msgbase {

bool MsgBase::lock() { return true; }

bool MsgBase::unlock() { return true; }

void MsgBase::writeKludgeLine(std::string_view t) { writeLine(t); }

std::string MsgBase::readTextLine(std::uint16_t maximum) {
  // Kludge lines (beginning with character 1) are passed over while text remains;
  // when the text ends on one, no text line is left and the result is empty.
  // The rest of a kludge line that word wrap cut belongs to it and is passed
  // over with it (every readLine with a maximum of 1 or more moves on).
  std::string line = readLine(maximum);
  while (!line.empty() && line.front() == '\x01') {
    while (lastLineWrapped() && !atEndOfText()) (void)readLine(maximum);
    if (atEndOfText()) return {};
    line = readLine(maximum);
  }
  return line;
}

std::uint32_t MsgBase::getSpareNumber() { return 0; }

void MsgBase::setSpareNumber(std::uint32_t) {}

void MsgBase::setSpareFlag(bool) {}

std::uint32_t MsgBase::getDisplayNumber() { return getMessageNumber(); }

bool openMsgBase(std::unique_ptr<MsgBase>& ref, std::string_view id) {
  ref.reset();
  if (id.empty() || text::upperAscii(id.front()) != 'F') return false;
  std::unique_ptr<FidoMsgBase> base = FidoMsgBase::create();
  if (!base) return false;
  ref = std::move(base);
  ref->setPath(id.substr(1));
  if (ref->openBase() != 0) {
    closeMsgBase(ref);
    return false;
  }
  return true;
}

void closeMsgBase(std::unique_ptr<MsgBase>& ref) { ref.reset(); }

}  // namespace msgbase
