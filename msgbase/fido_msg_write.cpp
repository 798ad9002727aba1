// Building a new message: the temporary file, the header setters, the kludge
// lines that carry zones and points, the text, and save, which numbers the
// message by renaming its temporary file (see fido_msg_base.h).
#include <limits>

#include "dos/dos_file.h"
#include "dos/group_share.h"
#include "msgbase/date_time.h"
#include "msgbase/fido_msg_base.h"
#include "text/numbers.h"
#include "text/pad_trim.h"

namespace msgbase {

namespace {
constexpr char kCr = '\r';
}  // namespace

void FidoMsgBase::startNewMessage() {
  FidoMsgState& s = *s_;
  s.status = msgstatus::ok;
  s.awaitingNumber = false;
  s.textPosition = msgfield::textStart;
  s.destination.zone = s.destination.point = 0;
  s.origin.zone = s.origin.point = 0;
  s.writeFailed = false;
  if (s.tempOpen) {
    discardNewMessage();
  } else if (s.messageOpen) {
    closeMessage();
  }
  s.tempName = s.io.makeUniqueName(s.path);
  if (s.tempName.empty()) {
    s.status = msgstatus::noTempName;
  } else if (s.file.open(s.tempName, kOpenReadWriteDenyNone)) {
    s.tempOpen = true;
    // A tosser running as another user of the directory's group must be able
    // to mark the message sent; the renaming keeps what it is given here.
    dos::shareLikeItsDirectory(s.tempName);
  } else {
    s.status = msgstatus::cannotOpenTemp;
  }
  if (s.tempOpen) {
    const std::string zeros(static_cast<std::size_t>(msgfield::textStart), '\0');
    putBytes(0, zeros.data(), static_cast<std::uint16_t>(zeros.size()));
  }
}

void FidoMsgBase::lineStart() {
  if (s_->textPosition != msgfield::textStart &&
      getByte(static_cast<std::int64_t>(s_->textPosition) - 1) != kCr) {
    writeChar(kCr);
  }
}

// INTL holds zone:net/node only (FTS-4001); the points travel in FMPT and TOPT.
void FidoMsgBase::writeIntlLine() {
  const auto node = [](FidoAddress a) {
    a.point = 0;
    return addressText(a);
  };
  lineStart();
  writeLine("\x01INTL " + node(s_->destination) + " " + node(s_->origin));
}

void FidoMsgBase::setDestination(const FidoAddress& a) {
  s_->destination = a;
  putWord(msgfield::destNet, a.net);
  putWord(msgfield::destNode, a.node);
  if (a.point != 0) {
    lineStart();
    writeLine("\x01TOPT " + std::to_string(a.point));
  }
  if (s_->origin.zone != 0) writeIntlLine();
}

void FidoMsgBase::setOrigin(const FidoAddress& a) {
  s_->origin = a;
  putWord(msgfield::origNet, a.net);
  putWord(msgfield::origNode, a.node);
  if (a.point != 0) {
    lineStart();
    writeLine(
        "\x01"
        "FMPT " +
        std::to_string(a.point));
  }
  if (s_->destination.zone != 0) writeIntlLine();
}

void FidoMsgBase::setFromName(std::string_view t) {
  putString(msgfield::fromName, text::leftPart(t, 35));
}
void FidoMsgBase::setToName(std::string_view t) {
  putString(msgfield::toName, text::leftPart(t, 35));
}
void FidoMsgBase::setSubject(std::string_view t) {
  putString(msgfield::subject, text::leftPart(t, kSubjectMax));
}
void FidoMsgBase::setCost(std::uint16_t v) { putWord(msgfield::cost, v); }
void FidoMsgBase::setReplyTo(std::uint32_t v) {
  putWord(msgfield::replyTo, static_cast<std::uint16_t>(v));
}
void FidoMsgBase::setNextReply(std::uint32_t v) {
  putWord(msgfield::nextReply, static_cast<std::uint16_t>(v));
}

void FidoMsgBase::setDateText(std::string_view t) {
  s_->messageDate = text::leftPart(t, 8);
  const std::int32_t month = text::trimmedTextToInt32(text::copyText(t, 1, 2));
  std::string f =
      text::copyText(t, 4, 2) + " " + monthName(month) + " " + text::copyText(t, 7, 2) + "  ";
  // A short date text still fills the whole date part, with blanks.
  f = text::padRight(f, 11);
  putBytes(msgfield::dateTime, f.data(), 11);
}

void FidoMsgBase::setTimeText(std::string_view t) {
  s_->messageTime = text::leftPart(t, 5);
  putString(msgfield::timePart, text::leftPart(std::string(t) + ":00", 8));
}

void FidoMsgBase::writeChar(char c) {
  // The text cannot go on past the largest position: the message is incomplete.
  if (s_->textPosition == std::numeric_limits<std::int32_t>::max()) {
    if (s_->tempOpen) s_->writeFailed = true;
    return;
  }
  const auto b = static_cast<std::uint8_t>(c);
  putBytes(s_->textPosition, &b, 1);
  ++s_->textPosition;
}

void FidoMsgBase::writeText(std::string_view t) {
  for (char c : t) writeChar(c);
}

void FidoMsgBase::writeLine(std::string_view t) {
  writeText(t);
  writeChar(kCr);
}

std::uint16_t FidoMsgBase::save() {
  FidoMsgState& s = *s_;
  // A message whose temporary file could not be made or opened was never
  // stored: say so instead of reporting success.
  if (!s.tempOpen) {
    if (s.awaitingNumber) return numberTheMessage();
    s.messageNumber = 0;
    return s.status != msgstatus::ok ? s.status : dos::code(dos::DosError::invalidHandle);
  }

  writeChar('\0');
  putLong(msgfield::savedStamp, nowPacked());
  DateTime written;
  const std::int32_t year = text::trimmedTextToInt32(text::copyText(s.messageDate, 7, 2));
  written.year = year + (year > 79 ? 1900 : 2000);
  written.month = text::trimmedTextToInt32(text::copyText(s.messageDate, 1, 2));
  written.day = text::trimmedTextToInt32(text::copyText(s.messageDate, 4, 2));
  written.hour = text::trimmedTextToInt32(text::copyText(s.messageTime, 1, 2));
  written.minute = text::trimmedTextToInt32(text::copyText(s.messageTime, 4, 2));
  written.second = 0;
  putLong(msgfield::writtenStamp, packDateTime(written));

  if (s.writeFailed) {
    // Parts of the message are missing: it must not go out under a number.
    discardNewMessage();
    s.messageNumber = 0;
    return kCodeWriteFailed;
  }
  if (!s.file.close()) {
    const std::uint16_t err = s.io.lastFileError;
    discardNewMessage();
    s.messageNumber = 0;
    return err != 0 ? err : kCodeWriteFailed;
  }
  s.tempOpen = false;
  return numberTheMessage();
}

std::uint16_t FidoMsgBase::numberTheMessage() {
  FidoMsgState& s = *s_;
  const auto n = static_cast<std::uint16_t>(highestMessageNumber() + 1);
  // After 65535 the 16-bit number wraps to 0, which names no message: the
  // directory is full, and the message stays in its temporary file.
  const std::uint16_t code =
      n == 0 ? dos::code(dos::DosError::accessDenied)
             : dos::code(dos::renameNoReplace(s.tempName, messageFileName(n, ".msg")));
  // On failure (another program took the number) the message stays in its
  // temporary file, and there is no current message; a later save tries again.
  s.messageNumber = code == 0 ? n : 0;
  s.awaitingNumber = code == dos::code(dos::DosError::accessDenied);
  return code;
}

}  // namespace msgbase
