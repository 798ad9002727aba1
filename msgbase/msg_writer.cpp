// Opening and closing a base as a writer (see msg_writer.h).
#include "msgbase/msg_writer.h"

#include "msgbase/msg_base.h"

namespace msgbase {

bool openMsgWriter(std::unique_ptr<MsgWriter>& ref, std::string_view id) {
  std::unique_ptr<MsgBase> base;
  const bool opened = openMsgBase(base, id);
  ref = std::move(base);
  return opened;
}

void closeMsgWriter(std::unique_ptr<MsgWriter>& ref) { ref.reset(); }

}  // namespace msgbase
