#include "framework/action_gate.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/loop/main_loop.h"
#include "engine/task/task.h"

namespace core {
namespace {

class ActionGateTest : public ::testing::Test {
 protected:
  void TearDown() override { GameManager::Reset(); }
};

TEST_F(ActionGateTest, OnePassAtATimeAndNoneWhileTheGameIsBusy) {
  ActionGate gate;
  {
    auto pass = gate.Take();
    ASSERT_TRUE(pass);
    EXPECT_TRUE(gate.Held());
    EXPECT_FALSE(gate.Take());
    EXPECT_FALSE(gate.TakeForRequest());
    EXPECT_FALSE(GameManager::ActionLocked()) << "a plain pass leaves the game's lock alone";
  }
  EXPECT_TRUE(gate.IsFree());
  {
    ActionLock busy;
    EXPECT_FALSE(gate.IsFree());
    EXPECT_FALSE(gate.Take());
    EXPECT_FALSE(gate.Held());
  }
  // A request's pass holds the game's lock too, so another gate is refused meanwhile.
  ActionGate other;
  {
    auto pass = gate.TakeForRequest();
    ASSERT_TRUE(pass);
    EXPECT_TRUE(GameManager::ActionLocked());
    EXPECT_FALSE(other.Take());
  }
  EXPECT_FALSE(GameManager::ActionLocked());
  EXPECT_TRUE(other.Take());
  // An own pass asks this gate only: given while the game is busy, refused while a pass is out.
  {
    ActionLock busy;
    auto pass = gate.TakeOwn();
    ASSERT_TRUE(pass);
    EXPECT_TRUE(gate.Held());
    EXPECT_FALSE(gate.TakeOwn());
  }
  EXPECT_TRUE(gate.IsFree());
}

engine::Task<void> Handler(ActionGate& gate, engine::TaskCompletionSource<bool>& answer, int& sent) {
  auto pass = gate.TakeForRequest();
  if (!pass) co_return;
  ++sent;
  co_await answer.GetTask();
}

TEST_F(ActionGateTest, AHandlerHoldsItsPassAcrossItsWaitAndAReleasedLockStaysReleased) {
  ActionGate gate;
  int sent = 0;
  engine::TaskCompletionSource<bool> answer;
  auto first = Handler(gate, answer, sent);
  auto second = Handler(gate, answer, sent);
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(sent, 1);
  // The lock released meanwhile (an error dialog does) stays released at the end.
  ActionLock::ReleaseHeld();
  answer.SetResult(true);
  for (int i = 0; i < 3 && !first.IsCompleted(); ++i) engine::MainLoop::Tick(0.016);
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_TRUE(gate.IsFree());
  EXPECT_FALSE(GameManager::ActionLocked());
}

// The screen is left while its handler waits: the pass ends after its gate, and a copied owner's
// gate is its own.
TEST_F(ActionGateTest, APassMayOutliveItsGateAndACopiedGateIsFree) {
  auto gate = std::make_unique<ActionGate>();
  int sent = 0;
  engine::TaskCompletionSource<bool> answer;
  auto handler = Handler(*gate, answer, sent);
  EXPECT_EQ(sent, 1);
  const ActionGate copy = *gate;
  EXPECT_FALSE(copy.Held());
  gate.reset();
  answer.SetResult(true);
  for (int i = 0; i < 3 && !handler.IsCompleted(); ++i) engine::MainLoop::Tick(0.016);
  ASSERT_TRUE(handler.IsCompleted());
  EXPECT_FALSE(GameManager::ActionLocked());
}

}  // namespace
}  // namespace core
