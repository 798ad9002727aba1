// Opening and closing a base by identifier (also as a writer), and the path it
// keeps.
#include <gtest/gtest.h>

#include "msgbase/fido_msg_base.h"
#include "msgbase/msg_base.h"
#include "msgbase/msg_writer.h"

namespace msgbase {
namespace {

TEST(OpenMsgBase, Identifiers) {
  // A path is kept whole, however long: cut, it names another directory.
  const std::string longPath = "/var/spool/" + std::string(4000, 'D');
  struct Case {
    std::string id;
    bool opens;
    std::string path;
  } cases[] = {
      {"FC:\\NETMAIL", true, "C:\\NETMAIL\\"},
      {"fC:\\NETMAIL", true, "C:\\NETMAIL\\"},
      {"FC:\\NETMAIL\\", true, "C:\\NETMAIL\\"},
      {"F/home/me/netmail", true, "/home/me/netmail\\"},
      {"F", true, ""},  // the current directory
      {"F" + longPath, true, longPath + "\\"},
      {"SC:\\SQUISH", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    // As a writer the same base opens, replacing whatever the reference held.
    std::unique_ptr<MsgWriter> writer;
    ASSERT_TRUE(openMsgWriter(writer, "F/tmp"));
    ASSERT_EQ(openMsgWriter(writer, c.id), c.opens) << c.id;
    EXPECT_EQ(writer != nullptr, c.opens) << c.id;
    if (writer) {
      auto* fido = dynamic_cast<FidoMsgBase*>(writer.get());
      ASSERT_NE(fido, nullptr);
      EXPECT_EQ(fido->getPath(), c.path) << c.id;
      closeMsgWriter(writer);
      EXPECT_EQ(writer, nullptr);
    }

    std::unique_ptr<MsgBase> ref;
    ASSERT_EQ(openMsgBase(ref, c.id), c.opens) << c.id;
    EXPECT_EQ(ref != nullptr, c.opens);
    if (!ref) continue;
    auto* fido = dynamic_cast<FidoMsgBase*>(ref.get());
    ASSERT_NE(fido, nullptr);
    EXPECT_EQ(fido->getPath(), c.path) << c.id;
    EXPECT_TRUE(ref->lock());
    EXPECT_TRUE(ref->unlock());
    EXPECT_EQ(ref->getMessageNumber(), 0u);
    closeMsgBase(ref);
    EXPECT_EQ(ref, nullptr);
  }
}

TEST(OpenMsgBase, ReplacesWhatTheReferenceHeld) {
  std::unique_ptr<MsgBase> ref;
  ASSERT_TRUE(openMsgBase(ref, "F/tmp"));
  EXPECT_FALSE(openMsgBase(ref, "Q/tmp"));
  EXPECT_EQ(ref, nullptr);
  closeMsgBase(ref);  // closing an empty reference does nothing
  EXPECT_EQ(ref, nullptr);
}

TEST(MsgBaseDefaults, SpareOperations) {
  std::unique_ptr<MsgBase> ref;
  ASSERT_TRUE(openMsgBase(ref, "F/tmp"));
  ref->setSpareNumber(7);
  EXPECT_EQ(ref->getSpareNumber(), 0u);
  EXPECT_TRUE(ref->spareCheck());
  EXPECT_EQ(ref->spareQuery(), 0);
  ref->setBookmark(12);
  EXPECT_EQ(ref->getBookmark(), 12u);
  EXPECT_EQ(ref->getDisplayNumber(), 12u);
  EXPECT_TRUE(ref->isFound());
  EXPECT_EQ(ref->openBase(), 0);
  EXPECT_EQ(ref->closeBase(), 0);
}

}  // namespace
}  // namespace msgbase
