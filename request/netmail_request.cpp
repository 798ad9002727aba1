// The netmail route; see netmail_request.h.
#include "request/netmail_request.h"

#include "msgbase/date_time.h"

namespace request {

namespace {

constexpr std::uint16_t kNumberTaken = 5;
constexpr std::uint8_t kSpareMode = 2;

msgbase::FidoAddress addressOf(const config::FidoAddress& a) {
  return {a.zone, a.net, a.node, a.point};
}

}  // namespace

RequestOutcome NetmailFileRequest(console::Console& console, std::string_view name,
                                  const config::ListerConfig& config, const MsgWriterOpener& open) {
  std::unique_ptr<msgbase::MsgWriter> base;
  if (!open(base, "F" + config.netmailPath) || !base)
    return StopWithMessage(console, "Error opening msgbase", kExitNetmailFailed);
  if (!base->lock()) {
    msgbase::closeMsgWriter(base);
    return StopWithMessage(console, "Unable to lock the message base", kExitNetmailFailed);
  }
  base->setSpareMode(kSpareMode);
  base->startNewMessage();
  if (config.crashMarker == "C") base->setCrash(true);
  base->setOrigin(addressOf(config.ownAddress));
  base->setDestination(addressOf(config.bbsAddress));
  base->setFromName(kRequestFromName);
  base->setToName(kRequestToName);
  base->setSubject(name);
  base->setDateText(msgbase::dateText(msgbase::nowPacked()));
  base->setTimeText(msgbase::timeText(msgbase::nowPacked()));
  base->setLocal(true);
  base->setFileRequest(true);
  base->setSpareFlag(false);
  base->setReceived(false);
  base->writeLine(kRequestPid);
  if (!base->unlock()) {
    msgbase::closeMsgWriter(base);
    return StopWithMessage(console, "Unable to unlock message base", kExitNetmailFailed);
  }
  // A tosser may take the number between the scan and the renaming; the
  // message waits in its temporary file for the next free one.
  std::uint16_t code = base->save();
  for (int retry = 0; code == kNumberTaken && retry < kSaveRetries; ++retry) code = base->save();
  // Given up, the message would stay in its temporary file, one more with
  // every run, and no tosser would ever see it.
  if (code != 0) base->discardNewMessage();
  msgbase::closeMsgWriter(base);
  if (code != 0)
    return StopWithMessage(console, "Error while saving message...", kExitNetmailFailed);
  return RequestOutcome::done();
}

RequestOutcome WriteNetmailRequests(console::Console& console, const TagList& tagList,
                                    const config::ListerConfig& config, const MsgWriterOpener& open) {
  for (const std::string& name : tagList.names()) {
    RequestOutcome outcome = NetmailFileRequest(console, name, config, open);
    if (!outcome.isDone()) return outcome;
  }
  return RequestOutcome::done();
}

}  // namespace request
