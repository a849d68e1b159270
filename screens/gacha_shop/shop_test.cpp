/*
 * Drives the shop screen against a development server and checks what the player sees, what is
 * sent and what is spent. Each test arrives at the shop with a chosen currency and profile, then
 * steps counters, taps dialogs or runs a purchase. Refusals are told apart by their message, their
 * sounds and the absence of a batch. Failure tests queue server faults first and then check that
 * balance, limits and lock are as they should be. Sounds and dialogs are cleared just before the
 * action when a test compares them exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/platform/preference_store.h"
#include "engine/ui/content_dump.h"
#include "framework/game_manager.h"
#include "framework/notification_manager.h"
#include "screens/gacha_shop/shop_scene.h"
#include "screens/gacha_shop/shop_test_support.h"
#include "tests/devserver/dev_server_process.h"

namespace kavro::scenes::shop {
namespace {

using shop::ShopScene;
using testing::ShopScreenTest;

ShopScene* Shop() { return ShopScreenTest::Screen<ShopScene>("Shop"); }

// Indexes without a check, so the layout must have filled both the plus and the minus button.
bool Interactable(const ShopScene::CountButtons& b, size_t i) { return b[i]->interactable; }

TEST_F(ShopScreenTest, TheShopSetsItsHeaderCountersAndClerkAndSoundsItsOpening) {
  Arrive("Shop", Records(100, "max_material: 1000"));
  ASSERT_EQ(Current(), "Shop");
  EXPECT_EQ(Bar().SubTitle->text, "SHOP");
  EXPECT_TRUE(Bar().MenuBack->ActiveSelf());
  EXPECT_TRUE(HeaderShown());
  EXPECT_TRUE(core::AdvStartFields::Get().StartScript.empty());  // no first-visit story
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SE/main_SE033.wav"), sounds.end());
  ShopScene* s = Shop();
  EXPECT_EQ(s->FiveCounterDisplay, "05");
  EXPECT_EQ(s->MaterialExtendCounterDisplay, "20");
  // The limits after include the one step chosen at the start: 30 + 5 friends, 10 + 5 blueprints
  // and 1000 + 20 materials.
  EXPECT_EQ(s->AfterFriendLimit, 35);
  EXPECT_EQ(s->AfterBlueprintLimit, 15);
  EXPECT_EQ(s->AfterMaterialLimit, 1020);
  EXPECT_EQ(s->FriendLimitCost, 10);
  // A limit of 1000 is already at the cap, which sets the flag; 30 friends are below their cap of
  // 100.
  EXPECT_TRUE(s->IsMaterialextendLimit);
  EXPECT_FALSE(s->IsFriendExtendLimit);
  // Holding 100 covers two steps at 10 each, so plus is on; minus is off because the count is at
  // its lowest.
  EXPECT_TRUE(Interactable(s->FriendLimitButton, 0));
  EXPECT_FALSE(Interactable(s->FriendLimitButton, 1));
  ASSERT_EQ(s->MessageWindow->Messages.size(), 3u);
  EXPECT_EQ(s->MessageWindow->Messages[2].AdmiralImageName, "emzaB04Z+emzaH11Za");
  EXPECT_EQ(s->MessageWindow->Messages[1].VoiceClip, s->VoiceClip[1]);
  ExpectAdvisorWearsTheShownFace(*s->MessageWindow);
}

TEST_F(ShopScreenTest, ExtensionCountersStepWithinTheCurrencyAndStopOnlyFurtherStepsAtTheCap) {
  // RavEzede 25 with 10 a step: one more step fits, then the plus gives up.
  Arrive("Shop", Records(25, "max_friends: 97"));
  ShopScene* s = Shop();
  EXPECT_EQ(s->AfterFriendLimit, 102);  // the cap only stops further steps
  // The limit after is already 102, past the cap of 100, so the call returns before touching the
  // shared counter.
  s->PlusFriendLimitCount();
  EXPECT_EQ(s->FiveCounter, 5);
  // Uses the same FiveCounter but its own limit and cost, so the friend cap does not hold it back:
  // 5 becomes 10 and the cost 20.
  s->PlusBlueprintLimitCount();
  EXPECT_EQ(s->FiveCounterDisplay, "10");
  EXPECT_EQ(s->BlueprintLimitCost, 20);
  EXPECT_EQ(s->AfterBlueprintLimit, 20);
  // A third step would cost 30 with 25 held, so plus went off in the same call that took the
  // second step.
  EXPECT_FALSE(Interactable(s->BlueprintLimitButton, 0));
  EXPECT_TRUE(Interactable(s->BlueprintLimitButton, 1));
  // Calls the method directly, past the disabled button, to show that the step itself is refused
  // too.
  s->PlusBlueprintLimitCount();
  EXPECT_EQ(s->FiveCounter, 10);
  // Material counts in twenties without a leading zero; minus never goes below one step.
  s->PlusMaterialLimitCount();
  EXPECT_EQ(s->MaterialExtendCounterDisplay, "40");
  // Two steps of 20 on a limit of 500.
  EXPECT_EQ(s->AfterMaterialLimit, 540);
  s->MinusMaterialLimitCount();
  // The second call starts from 20 and is held there by the lower bound.
  s->MinusMaterialLimitCount();
  EXPECT_EQ(s->MaterialExtendCounter, 20);
  EXPECT_EQ(s->MaterialLimitCost, 10);
  EXPECT_FALSE(Interactable(s->MaterialLimitButton, 1));
  // A menu tap's reset: friend and blueprint share the counter, both back at 5.
  s->CostInitialize();
  EXPECT_EQ(s->FiveCounter, 5);
  // After the reset, 25 again covers the 20 that two steps cost.
  EXPECT_TRUE(Interactable(s->BlueprintLimitButton, 0));
}

TEST_F(ShopScreenTest, AnExtensionBuysItsStepsOnceWithItsSoundsAndSpendThenResets) {
  Arrive("Shop", Records(100));
  ShopScene* s = Shop();
  s->FriendLimit->Open();
  // Gives the dialog time to open before its buttons are tapped.
  Frames(30);
  Tap("Shop", "Shop/LimitDialogs/FriendLimit/Window/Plus");
  EXPECT_EQ(s->FiveCounter, 10);
  // Cleared after the plus tap, so the list compared below holds only the purchase's own sounds.
  sounds.clear();
  Tap("Shop", "Shop/LimitDialogs/FriendLimit/Window/OK");
  Until([&] { return !s->Busy(); });
  // Ten slots are sent as two steps of row 5, in a single request.
  EXPECT_EQ(Sent("ActionBuyShop"), (std::vector<std::string>{"items { item_id: 5 count: 2 }"}));
  EXPECT_EQ(Profile()->MaxFriends(), 40);
  // Two steps at 10 each leave 80 of 100.
  EXPECT_EQ(RavEzede(), 80);
  EXPECT_EQ(LastMessage(), "所持上限を拡張しました。");
  EXPECT_EQ(LastDialog()->spec.parent.Get(), s->Dialogs.Get());
  EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE003.wav", "SE/main_SE009.wav"}));
  EXPECT_EQ(Spends(), (std::vector<std::string>{"FriendExtend:10"}));
  EXPECT_FALSE(s->FriendLimit->IsOpen());
  EXPECT_EQ(s->FiveCounter, 5);
  // The reset ran after the purchase: the new limit of 40 plus one step gives 45.
  EXPECT_EQ(s->AfterFriendLimit, 45);
  // The material row counts its own counter in twenties.
  s->PlusMaterialLimitCount();
  Run(s->Extend(ShopScene::kMaterialShopId));
  // One plus takes the material counter from 20 to 40, which is 2 steps of 20. Dividing by 5 would
  // have sent 8.
  EXPECT_EQ(Sent("ActionBuyShop").back(), "items { item_id: 6 count: 2 }");
  EXPECT_EQ(Profile()->MaxMaterial(), 540);
}

TEST_F(ShopScreenTest, ExtensionRefusalsSendNothingAndAnUnknownRowIsLeftToTheServer) {
  struct Case {
    int ravEzede;
    int counter;
    std::string message;
  };
  // Holding 9 misses the price of 10 by one. The second case has ample currency, so only the count
  // of 0 can refuse it.
  for (const Case& c : {Case{9, 5, "アークプリズムが不足しています。"}, Case{100, 0, "上限数が設定されていません。"}}) {
    SCOPED_TRACE(c.message);
    Arrive("Shop", Records(c.ravEzede));
    ShopScene* s = Shop();
    s->BlueprintLimit->Open();
    Frames(30);
    // Set directly, since Minus never lets the counter reach 0.
    s->FiveCounter = c.counter;
    sounds.clear();
    Run(s->Extend(7));
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE002.wav"}));
    EXPECT_TRUE(Batches().empty());
    EXPECT_FALSE(s->Busy());
    Frames(30);
    // Tells the two refusals apart by how far Extend got: a zero count returns before the dialog
    // is closed, a lack of currency after.
    EXPECT_EQ(s->BlueprintLimit->IsOpen(), c.counter == 0);  // the dialog closes before the price check
  }
  // No row of that id: no price check, the server refuses, nothing logged, the lock is free.
  Arrive("Shop", Records(0));
  shell->answers = {api::testing::kTitle};
  Run(Shop()->Extend(99));
  ASSERT_FALSE(Sent("ActionBuyShop").empty());  // sent (and retried by the batch policy)
  // The counter is at its opening 5, and an id other than the material row divides it by 5, giving
  // a count of 1.
  EXPECT_EQ(Sent("ActionBuyShop").front(), "items { item_id: 99 count: 1 }");
  EXPECT_TRUE(Spends().empty());
  EXPECT_EQ(RavEzede(), 0);
}

TEST_F(ShopScreenTest, ApRecoveryChecksStaminaThenCurrencyAndRestoresOnce) {
  struct Case {
    std::string profile;
    int ravEzede;
    std::string message;
  };
  // Full stamina is refused even with 100 held, which shows that case does not hinge on currency.
  // The second case keeps the default stamina and is one short of the price.
  for (const Case& c : {Case{"stamina: 50", 100, "すでにAPが上限値に達しているため回復できません。"},
                        Case{"", 9, "アークプリズムが不足しています。"}}) {
    SCOPED_TRACE(c.message);
    Arrive("Shop", Records(c.ravEzede, c.profile));
    sounds.clear();
    Run(Shop()->ApRecover());
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE002.wav"}));
    EXPECT_TRUE(Batches().empty());
  }
  Arrive("Shop", Records(100));
  sounds.clear();
  // A double tap: the second returns at once; the balance moves once.
  auto first = Shop()->ApRecover();
  // Started while the first still holds the lock, so it returns before its first wait and is
  // complete at once.
  auto second = Shop()->ApRecover();
  EXPECT_TRUE(second.IsCompleted());
  Run(std::move(first));
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBuyShop"}));
  EXPECT_EQ(Sent("ActionBuyShop").front(), "items { item_id: 1 count: 1 }");
  EXPECT_EQ(Profile()->Stamina(), 50);
  // One recovery at 10; a second purchase would have left 80.
  EXPECT_EQ(RavEzede(), 90);
  EXPECT_EQ(LastMessage(), "APを回復しました。");
  // The first sound is also the one refusals play, so the second sound and the message are what
  // mark a success.
  EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE002.wav", "SE/main_SE003.wav"}));
  EXPECT_EQ(Spends(), (std::vector<std::string>{"ApRecover:10"}));
}

TEST_F(ShopScreenTest, AFailedPurchaseOnlyReleasesTheLockAndALostConnectionIsRetriedSilently) {
  Arrive("Shop", Records(100));
  ShopScene* s = Shop();
  // An item error (and its retry) fails the batch: nothing changes, the next purchase goes through.
  server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionBuyShop"}});
  // Queued twice so that the retry fails as well; a single fault would let the retry go through.
  server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionBuyShop"}});
  shell->dialogs.clear();
  // Chooses two steps. The failed purchase does not reset the counter, so the next Extend still
  // buys both: 30 friends become 40 and 100 becomes 80.
  s->PlusFriendLimitCount();
  Run(s->Extend(5));
  EXPECT_FALSE(s->Busy());
  EXPECT_EQ(RavEzede(), 100);
  EXPECT_EQ(Profile()->MaxFriends(), 30);
  EXPECT_TRUE(Spends().empty());
  // A closed connection before the server applied it: the silent retry gets past it.
  server->Fault({{"kind", "close"}});
  Run(s->Extend(5));
  // The limit rises by ten, not twenty, so the retried request was applied once.
  EXPECT_EQ(Profile()->MaxFriends(), 40);
  EXPECT_EQ(RavEzede(), 80);
  EXPECT_EQ(LastMessage(), "所持上限を拡張しました。");
}

// A purchase answered twice by something that is no answer: the unexpected-error dialog shows,
// nothing is spent and the screen's lock is released.
TEST_F(ShopScreenTest, APurchaseAnsweredByNoAnswerShowsTheUnexpectedDialog) {
  const std::vector<nlohmann::json> replies = kavro::testing::NoAnswerReplies();
  for (nlohmann::json reply : replies) {
    SCOPED_TRACE(reply.dump());
    Arrive("Shop", Records(100));
    reply["path"] = "/kavro.api.Api/Batch";
    server->Fault(reply);
    // The same reply is queued for the retry too, so no attempt gets a proper answer.
    server->Fault(reply);
    shell->dialogs.clear();
    shell->answers = {api::testing::kTitle};
    Run(Shop()->ApRecover());
    // Exactly one dialog: neither a success message nor a second error follows.
    ASSERT_EQ(shell->dialogs.size(), 1u);
    EXPECT_EQ(LastMessage(), api::ErrorHandling::kUnexpectedText);
    EXPECT_EQ(RavEzede(), 100);
    EXPECT_TRUE(Spends().empty());
    // The lock must be free here even though the purchase ended in an error.
    EXPECT_FALSE(core::GameManager::ActionLocked());
  }
}

TEST_F(ShopScreenTest, ARecoveryCancelsTheFullStaminaNotificationOnlyWhileThePreferenceIsOn) {
  // Only the second round writes the preference in this loop, so the order keeps its 0 out of the
  // first round.
  for (int preference : {1, 0}) {
    SCOPED_TRACE(preference);
    Arrive("Shop", Records(100));
    if (preference == 0) engine::platform::PreferenceStore::SetInt("Config_Notification_ApRecover", 0);
    using core::notification::NotificationManager;
    auto* notifications = engine::Node::Create("Notifications")->AddComponent<NotificationManager>();
    notifications->AddNotification(NotificationManager::NotificationType::ApAllRecover, 600);
    // Makes sure a notification is really scheduled; otherwise the check for id 0 below would pass
    // without any cancelling.
    ASSERT_NE(notifications->MessageId(NotificationManager::NotificationType::ApAllRecover), 0);
    Run(Shop()->ApRecover());
    EXPECT_EQ(Profile()->Stamina(), 50);
    // One comparison covers both rounds: the id is cleared exactly when the preference is 1.
    EXPECT_EQ(notifications->MessageId(NotificationManager::NotificationType::ApAllRecover) == 0, preference == 1);
    // Removed so that the next round works with a manager of its own.
    engine::Object::Destroy(notifications->GetNode());
  }
}

TEST_F(ShopScreenTest, WithoutTheRecoveryRowTheRefusalIsLoggedWithoutADialog) {
  Arrive("Shop", Records(100));
  // Taken by reference so that the erase changes the table ShopByCode searches, not a copy.
  auto& rows = api::DataManager::Master()->Shops()->Items();
  std::erase_if(rows, [](const auto& r) { return r && r->Code() == "ap_recover"; });
  shell->dialogs.clear();
  sounds.clear();
  // Remembers where the log stood, so an earlier error entry cannot satisfy the search below.
  const size_t logged = Events().size();
  Run(Shop()->ApRecover());
  EXPECT_TRUE(shell->dialogs.empty());
  EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE002.wav"}));
  const auto events = Events();
  EXPECT_NE(std::find(events.begin() + static_cast<std::ptrdiff_t>(logged), events.end(), "log_error"), events.end());
  EXPECT_TRUE(Batches().empty());
  EXPECT_FALSE(Shop()->Busy());
}

// What the extension dialogs show as a player steps them: the limit after the purchase, the
// slots added and the price, refreshed by each step.
TEST_F(ShopScreenTest, ExtensionDialogsShowTheLimitAfterTheSlotsAndThePrice) {
  Arrive("Shop", Records(100, "max_friends: 97 max_blueprint: 10 max_material: 500"));
  ShopScene* s = Shop();
  struct Case {
    controls::dialogbox::DialogBox* dialog;
    int pluses;
    std::string after, count, cost;
  };
  // Friends at 97 open at 102 and plus adds nothing; blueprints and materials step on.
  for (const Case& c : {Case{s->FriendLimit.Get(), 1, "102", "05", "10"}, Case{s->BlueprintLimit.Get(), 1, "20", "10", "20"},
                        Case{s->MaterialLimit.Get(), 2, "560", "60", "30"}}) {
    SCOPED_TRACE(c.dialog->GetNode()->Name());
    // Friends and blueprints share a counter, so each case is reset to one step before its dialog
    // opens.
    s->CostInitialize();
    c.dialog->Open();
    Frames(30);
    // For materials, two taps go from 20 to 60 slots: 500 + 60 is 560, and three steps at 10 cost
    // 30.
    for (int i = 0; i < c.pluses; ++i) TapNode(c.dialog->GetNode()->Find("Window/Plus"));
    const std::string shown = engine::ui::DumpScene("Shop");
    const std::string window = "Shop/LimitDialogs/" + c.dialog->GetNode()->Name() + "/Window/";
    // The searched text includes the closing quote, so a count of "10" is not found in a longer
    // value such as "102".
    for (const auto& [name, value] : {std::pair{"AfterLimit", c.after}, {"Count", c.count}, {"Cost", c.cost}})
      EXPECT_NE(shown.find(window + name + ": text \"" + value + "\""), std::string::npos) << name << "\n" << shown;
    // Closed before the next case, so that only one dialog is open at a time.
    TapNode(c.dialog->CloseButton->GetNode());
    Frames(30);
  }
}

}  // namespace
}  // namespace kavro::scenes::shop
