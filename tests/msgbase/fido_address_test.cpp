// The text form of a FidoNet address, as a table of cases.
#include "msgbase/fido_address.h"

#include <gtest/gtest.h>

#include <string>

namespace msgbase {
namespace {

TEST(FidoAddressText, ShowsThePointOnlyWhenNotZero) {
  struct Case {
    FidoAddress a;
    std::string text;
  } cases[] = {
      {{2, 280, 100, 0}, "2:280/100"},
      {{2, 280, 100, 5}, "2:280/100.5"},
      {{0, 0, 0, 0}, "0:0/0"},
      {{0, 280, 0, 0}, "0:280/0"},
      {{65535, 65535, 65535, 65535}, "65535:65535/65535.65535"},
  };
  for (const auto& c : cases) EXPECT_EQ(addressText(c.a), c.text);
}

}  // namespace
}  // namespace msgbase
