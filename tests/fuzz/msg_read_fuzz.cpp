// Fuzz target: a *.MSG message file written by another program, through every
// reading operation of the message base: the header and its getters, the
// attribute queries, the text as characters, as word-wrapped lines and as text
// lines, the kludge and date parsers, the header access routines, the search
// for messages to a name, the numbering scans and the LastRead file.
//
// Input: default zone, line maximum, header offset (2 bytes), string maximum,
// text position (4 bytes), LastRead user, LastRead length L and L bytes (255:
// no LastRead file), kludge length K and K bytes, then the message file.
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "msgbase/fido_msg_base.h"
#include "msgbase/msg_base.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr const char* kMessage = "msg/2.msg";
constexpr const char* kLastRead = "msg/LastRead";

std::uint32_t lastReadEntry(const std::string& file, std::uint32_t user) {
  const std::size_t at = std::size_t{user} * 2;
  if (at + 2 > file.size()) return 0;
  return static_cast<std::uint8_t>(file[at]) | (static_cast<std::uint8_t>(file[at + 1]) << 8);
}

// Reads the whole text with `read` (readLine or readTextLine): every line
// within its maximum, the text used up in at most one call per byte.
template <typename Read>
void readAllLines(msgbase::MsgBase& base, std::uint16_t maximum, std::size_t fileSize, Read read) {
  std::size_t total = 0;
  std::size_t calls = 0;
  while (!base.atEndOfText()) {
    const std::string line = read(maximum);
    fuzz::check(line.size() <= maximum, "a line within its maximum");
    total += line.size();
    fuzz::check(++calls <= fileSize + 2, "every line read moves on");
  }
  fuzz::check(total <= fileSize, "no more text than the file holds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = [] {
    const std::string d = fuzz::scratchDirectory() + "/msg";
    (void)::mkdir(d.c_str(), 0755);
    return d;
  }();
  fuzz::FuzzInput in(data, size);
  const std::uint16_t zone = in.byte() % 4;
  const auto maximum = static_cast<std::uint16_t>(1 + in.byte() % 130);
  const std::uint16_t offset = in.word();
  const std::uint16_t stringMax = in.byte();
  const auto position = static_cast<std::int32_t>(in.dword());
  const std::uint32_t user = in.byte();
  const std::uint8_t lastReadLength = in.byte();
  const std::string lastRead = lastReadLength == 255 ? "" : in.bytes(lastReadLength % 33);
  const std::string kludge = in.bytes(in.byte() % 129);
  const std::string message = in.rest();

  fuzz::writeScratchFile(kMessage, message);
  if (lastReadLength == 255) {
    fuzz::removeScratchFile(kLastRead);
  } else {
    fuzz::writeScratchFile(kLastRead, lastRead);
  }

  std::unique_ptr<msgbase::MsgBase> base;
  fuzz::check(msgbase::openMsgBase(base, "F" + dir), "the base opens");
  base->setDefaultZone(zone);
  fuzz::check(base->highestMessageNumber() == 2, "the highest number is the file's");
  fuzz::check(base->countMessages() == 1, "one message");
  base->findFrom(1);
  fuzz::check(base->isFound() && base->getMessageNumber() == 2, "findFrom finds it");
  fuzz::check(!base->isDeleted(), "it is there");
  base->readHeader();

  const std::string toName = base->getToName();
  fuzz::check(base->getFromName().size() <= 35 && toName.size() <= 35, "names of at most 35");
  fuzz::check(base->getSubject().size() <= 71, "a subject of at most 71");
  fuzz::check(base->getDateText().size() == 8, "a date of 8 characters");
  fuzz::check(base->getTimeText().size() == 5, "a time of 5 characters");
  (void)base->getCost();
  (void)base->getReplyTo();
  (void)base->getNextReply();
  msgbase::FidoAddress a;
  base->getOrigin(a);
  base->getDestination(a);
  const bool received = base->isReceived();
  for (bool q : {base->isLocal(), base->isCrash(), base->isKillSent(), base->isSent(),
                 base->isFileAttached(), base->isReceiptRequest(), base->isAuditRequest(),
                 base->isReceipt(), base->isFileRequest(), base->isPrivate()}) {
    (void)q;
  }
  (void)base->parseDateField();
  fuzz::check(base->readHeaderString(offset, stringMax).size() <= stringMax,
              "a header string within its maximum");
  (void)base->readHeaderWord(offset);
  (void)base->readHeaderByte(offset);

  readAllLines(*base, maximum, message.size(), [&](std::uint16_t m) { return base->readLine(m); });
  base->rewindText();
  readAllLines(*base, maximum, message.size(),
               [&](std::uint16_t m) { return base->readTextLine(m); });

  // Characters from anywhere, before the text and before the file included.
  base->setTextPosition(position);
  base->skipLineStart();
  for (int i = 0; i < 300 && !base->atEndOfText(); ++i) (void)base->readChar();
  base->rewindText();
  (void)base->readLine(maximum);
  (void)base->lastLineWrapped();

  base->parseKludgeLine(kludge);
  base->parseIntlLine(kludge);
  base->parsePointLine(kludge);

  const std::uint32_t entry = base->getLastRead(user);
  fuzz::check(entry == (lastReadLength == 255 ? 0 : lastReadEntry(lastRead, user)),
              "the LastRead entry as stored");

  // The search for messages to the name the header holds finds this one
  // unless it has been received (an empty name stands for none).
  base->findFirstForMe(toName, "\x01no alias");
  fuzz::check(base->foundForMe() == (!received && !toName.empty()),
              "a message to me is found unless received");
  base->findFrom(2);
  base->findNext();
  fuzz::check(!base->isFound(), "nothing after the only message");
  base->setBookmark(3);
  base->findPrevious();
  fuzz::check(base->getMessageNumber() == 2, "findPrevious comes back to it");
  closeMsgBase(base);

  fuzz::check(fuzz::readScratchFile(kMessage) == message, "reading leaves the file as it was");
  return 0;
}
