// Reading a stored message back: opening it by number, the header getters, the
// text as characters and as word-wrapped lines, and the parsers for the kludge
// lines and the header's date-time text (see fido_msg_base.h).
//
// Message files come from other programs and other systems: every read is
// bounded by the file's size and by the maxima of the fields, and a short or
// malformed file reads as zeros and empty texts.
#include <algorithm>
#include <limits>

#include "msgbase/date_time.h"
#include "msgbase/fido_msg_base.h"
#include "text/ascii_case.h"
#include "text/numbers.h"
#include "text/pad_trim.h"
#include "text/words.h"

namespace msgbase {

namespace {

constexpr std::uint16_t kKludgeLineMaximum = 128;
constexpr std::int32_t kLastTextPosition = std::numeric_limits<std::int32_t>::max();
constexpr char kCr = '\r';

// Two digits of a month number, "00" for a name that is no month.
std::string monthDigits(std::string_view name) {
  return text::numberField(monthNumber(name), 2, '0');
}

std::string blanksToZeros(std::string s) {
  for (char& c : s) {
    if (c == ' ') c = '0';
  }
  return s;
}

}  // namespace

void FidoMsgBase::readHeader() {
  FidoMsgState& s = *s_;
  if (s.messageOpen) closeMessage();
  if (s.tempOpen) discardNewMessage();
  lineWrapped = false;

  s.status = s.io.fileExists(messageFileName(s.messageNumber, ".MSG")) ? msgstatus::ok
                                                                       : msgstatus::missing;
  if (s.status == msgstatus::ok) {
    if (s.file.open(messageFileName(s.messageNumber, ".Msg"), kOpenReadWriteDenyNone)) {
      s.messageOpen = true;
    } else {
      s.status = msgstatus::cannotOpen;
    }
  }
  s.endOfText = false;
  // Text positions are signed 32-bit: bytes beyond them are not part of the text.
  s.messageSize = s.messageOpen ? std::min<std::uint32_t>(s.file.rawSize(), kLastTextPosition) : 0;
  s.textStart = msgfield::textStart;
  s.origin = FidoAddress{s.defaultZone, readHeaderWord(msgfield::origNet),
                         readHeaderWord(msgfield::origNode), 0};
  s.destination = FidoAddress{s.defaultZone, readHeaderWord(msgfield::destNet),
                              readHeaderWord(msgfield::destNode), 0};
  s.textPosition = msgfield::textStart;
  if (s.status != msgstatus::ok) return;

  if (!parseDateField()) {
    s.messageDate = "09-06-89";
    s.messageTime = "19:76";
  }
  // Only kludge lines carry zones and points: a text line that merely begins
  // with "INTL", "FMPT" or "TOPT" (or the wrapped rest of a long line) is text.
  bool lineStart = true;
  while (!s.endOfText) {
    const std::string line = readLine(kKludgeLineMaximum);
    if (lineStart && !line.empty() && line.front() == '\x01') parseKludgeLine(line);
    lineStart = !lastLineWrapped();
  }
  s.textEnd = static_cast<std::uint32_t>(s.textPosition);
  s.textPosition = msgfield::textStart;
  s.endOfText = false;
  lineWrapped = false;
}

void FidoMsgBase::rewindText() {
  s_->textStart = msgfield::textStart;
  s_->textPosition = msgfield::textStart;
  s_->endOfText = false;
  lineWrapped = false;
}

char FidoMsgBase::readChar() {
  FidoMsgState& s = *s_;
  if (s.textPosition >= 0 && static_cast<std::uint32_t>(s.textPosition) < s.messageSize) {
    const std::uint8_t b = getByte(s.textPosition);
    if (b != 0) {
      ++s.textPosition;
      return static_cast<char>(b);
    }
  }
  s.endOfText = true;
  return '\0';
}

std::string FidoMsgBase::readLine(std::uint16_t maximum) {
  FidoMsgState& s = *s_;
  bool dropBlank = lineWrapped;  // one leading blank after a wrapped line is dropped
  lineWrapped = true;
  std::string line;
  std::size_t blankCount = 0;  // length of the line up to and including its last blank
  std::int32_t afterBlank = 0;
  bool complete = false;

  char c = readChar();
  while (!complete && line.size() < maximum && !s.endOfText) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b == 0 || b == 10 || b == 0x8D) {
      // line feeds and soft returns are not part of the text
    } else if (c == kCr) {
      complete = true;
      lineWrapped = false;
    } else if (c == ' ') {
      if (line.empty() && dropBlank) {
        dropBlank = false;
      } else {
        line += c;
        blankCount = line.size();
        afterBlank = s.textPosition;
      }
    } else {
      line += c;
    }
    if (!complete) c = readChar();
  }
  if (complete || s.endOfText) return line;

  // The maximum was reached: break after the last blank, or else give back the
  // character that did not fit so that it is read again.
  if (blankCount > 0) {
    line.resize(blankCount);
    s.textPosition = afterBlank;
  } else {
    --s.textPosition;
  }
  return line;
}

void FidoMsgBase::skipLineStart() {
  auto skip = [this](std::uint8_t what) {
    if (s_->textPosition < kLastTextPosition && getByte(s_->textPosition) == what) {
      ++s_->textPosition;
    }
  };
  skip(10);
  skip(1);
}

void FidoMsgBase::parseKludgeLine(std::string_view s) {
  if (!s.empty() && s.front() == '\x0A') s.remove_prefix(1);
  if (!s.empty() && s.front() == '\x01') s.remove_prefix(1);
  parseIntlLine(s);
  parsePointLine(s);
}

void FidoMsgBase::parseIntlLine(std::string_view s) {
  if (text::upperCase(s.substr(0, 4)) != "INTL") return;
  auto zoneOf = [](const std::string& word) {
    const std::string w = text::trimBoth(word);
    return static_cast<std::uint16_t>(text::trimmedTextToInt32(w.substr(0, w.find(':'))));
  };
  s_->destination.zone = zoneOf(text::nthWord(s, 2));
  s_->origin.zone = zoneOf(text::nthWord(s, 3));
}

void FidoMsgBase::parsePointLine(std::string_view s) {
  const std::string key = text::upperCase(s.substr(0, 4));
  FidoAddress* const address = key == "TOPT"   ? &s_->destination
                               : key == "FMPT" ? &s_->origin
                                               : nullptr;
  std::int32_t point = 0;
  if (address != nullptr && text::parseTrimmedInt32(text::trimBoth(text::nthWord(s, 2)), point)) {
    address->point = static_cast<std::uint16_t>(point);
  }
}

bool FidoMsgBase::parseDateField() {
  // Positions below count from 1, as in the layouts' descriptions.
  const std::string d = text::padRight(readHeaderString(msgfield::dateTime, 20), 20);
  auto at = [&d](std::size_t pos) { return d[pos - 1]; };
  auto part = [&d](std::size_t from, std::size_t count) { return text::copyText(d, from, count); };
  std::string date;
  std::string time;
  if (at(3) == ' ') {
    // "DD Mon YY  HH:MM:SS" (and the same with one blank before the time)
    time = part(at(11) == ' ' ? 12 : 11, 5);
    date = monthDigits(part(4, 3)) + "-" + part(1, 2) + "-" + part(8, 2);
  } else if (at(4) == ' ') {
    // "Www DD Mon YY HH:MM"
    time = part(15, 5);
    date = monthDigits(part(8, 3)) + "-" + part(5, 2) + "-" + part(12, 2);
  } else if (at(3) == '-') {
    // "DD-MM-YYYY HH:MM"
    time = part(12, 5);
    date = part(4, 3) + part(1, 3) + part(9, 2);
  } else {
    return false;
  }
  s_->messageTime = blanksToZeros(time);
  s_->messageDate = blanksToZeros(date);
  return s_->messageDate.size() == 8 && s_->messageTime.size() == 5;
}

std::string FidoMsgBase::getFromName() { return readHeaderString(msgfield::fromName, 35); }
std::string FidoMsgBase::getToName() { return readHeaderString(msgfield::toName, 35); }
std::string FidoMsgBase::getSubject() { return readHeaderString(msgfield::subject, kSubjectMax); }
std::uint16_t FidoMsgBase::getCost() { return readHeaderWord(msgfield::cost); }
std::uint32_t FidoMsgBase::getReplyTo() { return readHeaderWord(msgfield::replyTo); }
std::uint32_t FidoMsgBase::getNextReply() { return readHeaderWord(msgfield::nextReply); }

}  // namespace msgbase
