// Messages go straight to their stream, except while held: then they wait, whole and in order.
#include "platform/text/message_stream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(MessageStream, HeldMessagesWaitUntilReleasedAndKeepTheirOrder) {
  std::ostringstream errors;
  platform::MessageStream messages(errors);
  messages << "dromb-demo: before" << std::endl;
  EXPECT_EQ(errors.str(), "dromb-demo: before\n");
  messages.Hold();
  messages << "dromb-demo: first " << 1 << std::endl;
  messages << "dromb-demo: second" << '\n' << std::flush;
  EXPECT_EQ(errors.str(), "dromb-demo: before\n") << "a held message reached the stream";
  messages.Release();
  EXPECT_EQ(errors.str(), "dromb-demo: before\ndromb-demo: first 1\ndromb-demo: second\n");
  messages << "dromb-demo: after" << std::endl;
  EXPECT_EQ(errors.str(), "dromb-demo: before\ndromb-demo: first 1\ndromb-demo: second\ndromb-demo: after\n");
  messages.Release();  // Twice is harmless.
  EXPECT_FALSE(messages.Holding());
}

}  // namespace
