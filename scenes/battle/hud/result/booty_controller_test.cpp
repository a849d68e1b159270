/*
 * Drives one page through its whole life: built, prepared, opened, tapped during the opening,
 * closed, and tapped again afterwards. The fixture builds the page under the test canvas, and the
 * test steps frames by hand so that each tap lands in a known animator state.
 */
#include "scenes/battle/hud/result/booty_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/widgets/widget_test_support.h"

namespace kavro::scenes::battle::ui::battleresult::script::booty {
namespace {

class BootyControllerTest : public kavro::testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // Registered under the path OnNext plays, so the closing sound can show up in Playing().
    sound->AddClip("SE/BSE08_006.wav", 0.5f);
    booty = BootyController::BuildPage(canvasNode);
  }
  std::string State() const { return booty->GetComponent<engine::media::Animator>()->GetCurrentAnimatorStateInfo(0).name; }
  float Time() const {
    return booty->GetComponent<engine::media::Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime;
  }
  bool Visible() const { return booty->CanvasGroup->alpha == 1 && booty->CanvasGroup->blocksRaycasts; }

  BootyController* booty = nullptr;
};

TEST_F(BootyControllerTest, TheFirstTapCompletesTheOpeningTheNextClosesAndTheActionRunsOnce) {
  EXPECT_FALSE(booty->GetNode()->ActiveSelf());
  booty->Initialized();
  // Prepared while invisible, nothing playing.
  EXPECT_TRUE(booty->GetNode()->ActiveSelf());
  EXPECT_FALSE(Visible());
  EXPECT_FALSE(booty->CanvasGroup->interactable);
  EXPECT_FALSE(booty->GetComponent<engine::media::Animator>()->Enabled());

  booty->StartBooty();
  Frame();
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(booty->CanvasGroup->interactable);
  EXPECT_EQ(State(), "Show");
  // Confirms that the opening is still running, which the next tap needs in order to take the jump
  // branch.
  EXPECT_LT(Time(), 1);

  int actions = 0;
  auto action = [&] { ++actions; };
  // During the opening a tap jumps it to its end, silently.
  auto jump = booty->OnNext(action);
  Frame();
  EXPECT_TRUE(jump.IsCompleted());
  EXPECT_EQ(State(), "Show");
  EXPECT_GE(Time(), 1);
  EXPECT_TRUE(Playing().empty());
  EXPECT_EQ(actions, 0);

  // The tap after it closes the page with the battle sound; taps during the closing do nothing.
  auto close = booty->OnNext(action);
  Frame();
  EXPECT_EQ(Playing(), std::vector<std::string>{"battle0:BSE08_006"});
  EXPECT_TRUE(booty->IsEnd());
  EXPECT_FALSE(booty->CanvasGroup->interactable);
  EXPECT_EQ(State(), "End");
  auto during = booty->OnNext(action);
  // Complete without a frame passing: the state is End and _isEnd is true, so OnNext reaches no
  // wait.
  EXPECT_TRUE(during.IsCompleted());
  Run(1.0);
  EXPECT_TRUE(close.IsCompleted());
  EXPECT_EQ(actions, 1);
  // End stays the current state after it has finished, so a late tap still finds no branch to
  // take.
  auto after = booty->OnNext(action);
  Run(1.0);
  EXPECT_EQ(actions, 1);
}

}  // namespace
}  // namespace kavro::scenes::battle::ui::battleresult::script::booty
