// The netmail route: every name of the tag list becomes one FidoNet netmail
// message with the file-request attribute, stored through the message base in
// the netmail directory, from the caller's own address to this list's BBS, for
// the caller's mail program to send.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "config/lister_config.h"
#include "console/console.h"
#include "msgbase/msg_writer.h"
#include "request/request_outcome.h"
#include "request/tag_list.h"

namespace request {

inline constexpr const char* kRequestFromName = "REVIDudaro v1.21";
inline constexpr const char* kRequestToName = "Sysop";
inline constexpr const char* kRequestPid = "\x01PID: REVIDUDARO v1.21";
// How often a save is tried again when another program took its number.
inline constexpr int kSaveRetries = 20;
inline constexpr std::uint16_t kExitNetmailFailed = 1;

// Opens a message base by identifier for writing, as msgbase::openMsgWriter
// does (which is what the program uses; tests hand in writers that record the
// calls or fail on purpose).
using MsgWriterOpener = std::function<bool(std::unique_ptr<msgbase::MsgWriter>&, std::string_view)>;

// Stores the request for `name`: opens the base "F" + netmail directory, locks
// it, builds the message (crash only for the flavours C and I, hold for pickup
// only for H, origin before destination, so the text holds FMPT, then INTL,
// then the PID line; the subject the name and the BBS's password, if any, as
// "FOO.ZIP !secret"), unlocks it, saves it and closes it. A save that finds its number taken by
// another program is tried again up to 20 times; a message that still has no number then is given
// up, its temporary file removed. A failure is a stop with its console line ("Error opening
// msgbase", "Unable to lock the message base", "Unable to unlock message base", "Error while saving
// message...", then a line naming the netmail directory) and exit code 1; `beforeStop` (when given)
// runs before that line is written. Done carries the saved message's number in `code`.
[[nodiscard]] RequestOutcome NetmailFileRequest(
    console::Console& console, std::string_view name, const config::ListerConfig& config,
    const MsgWriterOpener& open = msgbase::openMsgWriter,
    const std::function<void()>& beforeStop = {});

// NetmailFileRequest for every name, in order, until one fails; the messages
// saved before a failure stay, and the names from the failing one on go to the
// .TAG file named by `exePath` (a console line says so) before the failure's
// line. Without a good BBS line no message is made: the names go to the .TAG
// file (stop, exit code 1). A name that a subject of 71 characters cannot hold
// with the password is not sent but kept in the .TAG file: after the others,
// a line says how many were saved where, another why the rest are in the .TAG
// file (stop, exit code 1). Done says how many messages were saved where.
[[nodiscard]] RequestOutcome WriteNetmailRequests(
    console::Console& console, const TagList& tagList, const config::ListerConfig& config,
    std::string_view exePath, const MsgWriterOpener& open = msgbase::openMsgWriter);

}  // namespace request
