// The private X server picks its own display: well above the numbers people and other tools use,
// a different one for each server running at once, and past a display another server holds.
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::XServer;

// Starts real servers through XServer::Start and compares the numbers in their names, so ":142"
// counts as 142. Each test keeps its servers in locals, which holds their displays until the test
// ends.
int DisplayNumber(const XServer& server) { return std::stoi(server.Name().substr(1)); }

std::unique_ptr<XServer> StartOrSkip(std::string& why, int firstDisplay = XServer::FirstDisplayToTry()) {
  return XServer::Start(320, 200, why, firstDisplay);
}

TEST(PrivateXServer, ServersRunningAtOnceGetDisplaysOfTheirOwnAboveTheLowNumbers) {
  std::string why;
  auto first = StartOrSkip(why);
  // Only a missing program skips the test; a start that fails for another reason fails the
  // assertion below.
  if (!first && why.ends_with("is not installed")) GTEST_SKIP() << why;
  ASSERT_TRUE(first) << why;
  // Both searches begin at the same number, derived from this process's id, so the second must
  // step past the first.
  auto second = StartOrSkip(why);
  ASSERT_TRUE(second) << why;
  for (const XServer* server : {first.get(), second.get()}) {
    EXPECT_GE(DisplayNumber(*server), XServer::FirstDisplay) << server->Name();
    EXPECT_LT(DisplayNumber(*server), XServer::FirstDisplay + XServer::DisplaySpread) << server->Name();
  }
  EXPECT_NE(first->Name(), second->Name());
}

TEST(PrivateXServer, ADisplayAnotherServerHoldsIsPassedOver) {
  std::string why;
  auto holder = StartOrSkip(why);
  if (!holder && why.ends_with("is not installed")) GTEST_SKIP() << why;
  ASSERT_TRUE(holder) << why;
  const int held = DisplayNumber(*holder);
  // The first attempt hits the holder's own display, so Start has to move on.
  auto next = StartOrSkip(why, held);
  ASSERT_TRUE(next) << why;
  EXPECT_NE(DisplayNumber(*next), held);
  EXPECT_GE(DisplayNumber(*next), XServer::FirstDisplay);
}

TEST(PrivateXServer, TheSearchWrapsAroundBelowTheLastDisplay) {
  std::string why;
  auto last = StartOrSkip(why, XServer::FirstDisplay + XServer::DisplaySpread - 1);
  if (!last && why.ends_with("is not installed")) GTEST_SKIP() << why;
  ASSERT_TRUE(last) << why;
  // With 999 held, the second attempt computes 100 + (899 + 1) % 900, which is display 100.
  auto after = StartOrSkip(why, DisplayNumber(*last));
  ASSERT_TRUE(after) << why;
  EXPECT_GE(DisplayNumber(*after), XServer::FirstDisplay);
  EXPECT_LT(DisplayNumber(*after), XServer::FirstDisplay + XServer::DisplaySpread);
}

}  // namespace
