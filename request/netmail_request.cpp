// The netmail route; see netmail_request.h.
#include "request/netmail_request.h"

#include <vector>

#include "console/console_output.h"
#include "dos/dos_file.h"
#include "msgbase/date_time.h"
#include "request/route_report.h"
#include "request/signal_guard.h"
#include "request/tag_file.h"
#include "text/escaped_text.h"

namespace request {

namespace {

// Every name of the tag list goes whole into a subject.
static_assert(kTagNameMax <= msgbase::kSubjectMax);

constexpr std::uint16_t kNumberTaken = 5;
constexpr std::uint8_t kSpareMode = 2;

msgbase::FidoAddress addressOf(const config::FidoAddress& a) {
  return {a.zone, a.net, a.node, a.point};
}

// The line after a failed save: the directory it was to be saved in, and
// what stands in the way where that can be seen.
std::string netmailDirectoryLine(const std::string& dir) {
  const std::string shown = text::quotedPath(dir);
  if (!dos::isDirectory(dir)) return "The netmail directory " + shown + " does not exist.";
  return "The message could not be written in the netmail directory " + shown + ".";
}

}  // namespace

RequestOutcome NetmailFileRequest(console::Console& console, std::string_view name,
                                  const config::ListerConfig& config, const MsgWriterOpener& open,
                                  const std::function<void()>& beforeStop) {
  const auto stop = [&](const char* text, const std::string& after = {}) {
    if (beforeStop) beforeStop();
    RequestOutcome stopped = StopWithMessage(console, text, kExitNetmailFailed);
    if (!after.empty()) console::writeLine(console, after);
    return stopped;
  };
  std::unique_ptr<msgbase::MsgWriter> base;
  if (!open(base, "F" + config.netmailPath) || !base) return stop("Error opening msgbase");
  if (!base->lock()) {
    msgbase::closeMsgWriter(base);
    return stop("Unable to lock the message base");
  }
  base->setSpareMode(kSpareMode);
  base->startNewMessage();
  if (config.crashMarker == "C") base->setCrash(true);
  if (config.hold) base->setHold(true);
  base->setOrigin(addressOf(config.ownAddress));
  base->setDestination(addressOf(config.bbsAddress));
  base->setFromName(kRequestFromName);
  base->setToName(kRequestToName);
  base->setSubject(requestText(name, config.password));
  base->setDateText(msgbase::dateText(msgbase::nowPacked()));
  base->setTimeText(msgbase::timeText(msgbase::nowPacked()));
  base->setLocal(true);
  base->setFileRequest(true);
  base->setSpareFlag(false);
  base->setReceived(false);
  base->writeLine(kRequestPid);
  if (!base->unlock()) {
    msgbase::closeMsgWriter(base);
    return stop("Unable to unlock message base");
  }
  // A tosser may take the number between the scan and the renaming; the
  // message waits in its temporary file for the next free one.
  std::uint16_t code = base->save();
  for (int retry = 0; code == kNumberTaken && retry < kSaveRetries; ++retry) code = base->save();
  const std::uint32_t number = base->getMessageNumber();
  // Given up, the message would stay in its temporary file, one more with
  // every run, and no tosser would ever see it.
  if (code != 0) base->discardNewMessage();
  msgbase::closeMsgWriter(base);
  if (code != 0)
    return stop("Error while saving message...", netmailDirectoryLine(config.netmailPath));
  RequestOutcome saved = RequestOutcome::done();
  saved.code = static_cast<std::uint16_t>(number);
  return saved;
}

RequestOutcome WriteNetmailRequests(console::Console& console, const TagList& tagList,
                                    const config::ListerConfig& config, std::string_view exePath,
                                    const MsgWriterOpener& open) {
  if (const std::string why = bbsLineProblem(config, exePath); !why.empty())
    return keepInTagFile(console, tagList.names(), exePath, why,
                         RequestOutcome::stop(kExitNoBbsLine));
  const std::vector<std::string>& names = tagList.names();
  // Names that no subject holds together with the password: never cut (cut,
  // a name asks for another file), they are kept in the .TAG file.
  std::vector<std::string> tooLong;
  std::size_t saved = 0;
  std::uint16_t first = 0;
  std::uint16_t last = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (requestText(names[i], config.password).size() > msgbase::kSubjectMax) {
      tooLong.push_back(names[i]);
      continue;
    }
    // The names from this one on (and those too long) go to the .TAG file
    // before the failure's line.
    std::vector<std::string> unsaved;
    const auto keepTheRest = [&] {
      std::vector<std::string> rest = tooLong;
      rest.insert(rest.end(), names.begin() + static_cast<std::ptrdiff_t>(i), names.end());
      unsaved = keepInTagFile(console, rest, exePath,
                              countOf(rest.size(), "name was", "names were") + " not requested",
                              RequestOutcome::done())
                    .unsaved;
    };
    const SignalGuard::Held held;  // a message is saved whole, then counted
    RequestOutcome outcome = NetmailFileRequest(console, names[i], config, open, keepTheRest);
    if (!outcome.isDone()) {
      outcome.unsaved = std::move(unsaved);
      return outcome;
    }
    if (saved++ == 0) first = outcome.code;
    last = outcome.code;
    SignalGuard::deliveredName(i);
  }
  std::string summary = countOf(saved, "netmail file request", "netmail file requests") + " for " +
                        addressText(config.bbsAddress) + " saved in " + config.netmailPath;
  if (saved > 0) {
    summary += " (" + std::to_string(first) + ".msg";
    if (last != first) summary += " to " + std::to_string(last) + ".msg";
    summary += ")";
  }
  if (tooLong.empty()) return RequestOutcome::done(summary);
  // What was saved, then what was not and where it is; the screen stands.
  console::writeLine(console, summary);
  return keepInTagFile(console, tooLong, exePath,
                       countOf(tooLong.size(), "name does", "names do") +
                           " not fit a netmail subject of 71 characters with the password",
                       RequestOutcome::stop(kExitNetmailFailed));
}

}  // namespace request
