#include <gtest/gtest.h>

#include "MailCore/LocalHostName.h"

using vb::LocalHostName;

TEST(LocalHostName, FallsBackToUnknown) {
  EXPECT_EQ(LocalHostName::fromSystemAnswer(false, "host", 5), "unknown");
  EXPECT_EQ(LocalHostName::fromSystemAnswer(true, "", 1), "unknown");
  EXPECT_EQ(LocalHostName::fromSystemAnswer(true, "mail.example.ch", 16), "mail.example.ch");
  EXPECT_EQ(&LocalHostName::current(), &LocalHostName::current());
  EXPECT_FALSE(LocalHostName::current().empty());
}
