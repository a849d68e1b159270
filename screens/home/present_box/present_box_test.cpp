/*
 * Drives the present box through taps and direct calls, then checks what reached the server, which
 * dialogs opened and how the records changed. Small builders write the player's records as message
 * text, and Open arrives at the screen with them. The table tests open the screen anew for each
 * case, so no case sees another's inventory. The first half covers the choice of presents and the
 * screen's buttons, the second half a single row: receiving, using and what it displays.
 */
#include <gtest/gtest.h>

#include "data/user/admiral_voice_unlock_manager.h"
#include "engine/platform/notifications.h"
#include "engine/task/when_all.h"
#include "engine/ui/content_dump.h"
#include "engine/platform/preference_store.h"
#include "framework/notification_manager.h"
#include "screens/home/home_sub_test_support.h"
#include "screens/home/present_box/present_box_scene.h"

namespace kavro::scenes::home::present_box {
namespace {

using testing::HomeSubScreenTest;

// A waiting present with the given rewards ("ITEM 71 10", "ADMIRAL 2 1", ...).
std::string Present(int64_t id, const std::vector<std::string>& rewards) {
  std::string out = " items { id: " + std::to_string(id) +
                    " present { detail_type: PRESENT_DETAIL_TYPE_ADMIN name: \"p" + std::to_string(id) +
                    "\" end_date { seconds: 4102444799 }";
  for (const auto& r : rewards) {
    // Splits on spaces: \"ITEM 71 10\" becomes a reward of type REWARD_TYPE_ITEM with id 71 and
    // count 10.
    std::istringstream in(r);
    std::string type;
    int rid = 0, count = 0;
    in >> type >> rid >> count;
    out += " reward { type: REWARD_TYPE_" + type + " id: " + std::to_string(rid) + " count: " + std::to_string(count) + " }";
  }
  return out + " } }";
}
// An entry with an item in place of a present, so it counts as already held and fills the limits
// that the waiting presents are measured against.
std::string Stack(int64_t id, int item, int count) {
  return " items { id: " + std::to_string(id) + " item { item_id: " + std::to_string(item) +
         " count: " + std::to_string(count) + " } }";
}
// The fixture's profile with the box sizes and limits of a case.
std::string Profile(int maxAdmiral, int maxBattleark = 100, int stamina = 40) {
  // The cases count against the fixed values here: 1000 for materials, 10 for blueprints and 50
  // for AP.
  return "profile { id: 1 user_id: 1001 level: 1 stamina: " + std::to_string(stamina) +
         " max_stamina: 50 stamina_date { seconds: 1704067200 } max_admiral: " + std::to_string(maxAdmiral) +
         " max_battleark: " + std::to_string(maxBattleark) +
         " name: \"提督\" admiral_id: 11 battleark_id: 21 main_deck_no: 1 active_deck_no: 1 max_blueprint: 10"
         " max_material: 1000 favorite_admiral_id: 11 }";
}
// An empty inventory string gives a box without presents. The defaults leave room for units and
// keep AP at 40, below its maximum.
std::string Records(const std::string& inventory, int maxAdmiral = 100, int maxBattleark = 100, int stamina = 40) {
  return Profile(maxAdmiral, maxBattleark, stamina) + " Inventory {" + inventory + "}";
}

class PresentBoxTest : public HomeSubScreenTest {
 public:
  // An ASSERT leaves only this helper, not the calling test, which carries on with its next
  // statement.
  void Open(const std::string& records) {
    Arrive("PresentBox", records);
    ASSERT_EQ(Current(), "PresentBox");
    ASSERT_TRUE(Box());
  }
  // Asked for on each use, not kept in a variable, because the table tests open the screen again
  // for every case.
  static PresentBoxScene* Box() { return Screen<PresentBoxScene>("PresentBox"); }
  static std::vector<int64_t> Ids(const std::vector<InventoryPtr>& entries) {
    std::vector<int64_t> ids;
    for (const auto& e : entries) ids.push_back(e->Id());
    return ids;
  }
  // The row bound to the entry, or null.
  static PresentItem* Row(int64_t id) {
    // Searched by the bound entry's id, not by position, so a test finds its row wherever the list
    // places it.
    for (auto* row : All<PresentItem>("PresentBox"))
      if (auto bound = row->Bound(); bound && bound->Id() == id) return row;
    return nullptr;
  }
  // Goes through the button and the confirmation as a player does, with frames in between so that
  // the opened dialog can advance before its button is tapped.
  void ReceiveAllByTaps() {
    Tap("PresentBox", "PresentBox/ReceiveAll");
    ASSERT_TRUE(Box()->ReceiveAllDialog->IsOpen());
    Frames(30);
    Tap("PresentBox", "PresentBox/Dialogs/ReceiveAllDialog/Buttons/Button0");
    Settle();
  }
};

// Asks ReceivePresents directly, so only the choice is tested and nothing is sent.
TEST_F(PresentBoxTest, TheChoiceComparesTheBoxesBeforeTheBatchAndSumsOnlyAcceptedItems) {
  struct Case {
    const char* name;
    std::string inventory;
    int maxAdmiral;
    std::vector<int64_t> asked;  // newest first
  };
  // Three admirals are held, so a maximum of 4 leaves one place and 3 leaves none. For the
  // tickets, 45 + 3 = 48 is still accepted, while 45 + 3 + 3 = 51 is not, although the two
  // presents carry different item ids.
  const Case cases[] = {
      {"three admirals with one place left: all asked", Present(3, {"ADMIRAL 2 1"}) + Present(2, {"ADMIRAL 1 1"}) + Present(1, {"ADMIRAL 310 1"}), 4, {3, 2, 1}},
      {"an admiral with a material at its limit goes by the admiral", Stack(50, 71, 1000) + Present(1, {"ADMIRAL 2 1", "ITEM 71 10"}), 100, {1}},
      {"a full admiral box falls back to the items, which fit", Present(1, {"ADMIRAL 2 1", "ITEM 71 10"}), 3, {1}},
      {"a full admiral box and no items: skipped", Present(1, {"ADMIRAL 2 1"}), 3, {}},
      {"the same material twice: the newer fits, the older not", Stack(50, 71, 900) + Present(2, {"ITEM 71 60"}) + Present(1, {"ITEM 71 60"}), 100, {2}},
      {"reaching the limit exactly is received", Stack(50, 71, 900) + Present(1, {"ITEM 71 100"}), 100, {1}},
      {"materials share the limit but count alone", Stack(50, 71, 990) + Present(2, {"ITEM 71 10"}) + Present(1, {"ITEM 72 900"}), 100, {2, 1}},
      {"two blueprints add up against the blueprint limit", Stack(50, 61, 4) + Present(2, {"ITEM 62 4"}) + Present(1, {"ITEM 61 3"}), 100, {2}},
      {"fast-build tickets of any kind count against item 82", Stack(50, 82, 45) + Present(2, {"ITEM 83 3"}) + Present(1, {"ITEM 82 3"}), 100, {2}},
      {"a limit of 0 holds nothing back", Stack(50, 120, 999999) + Present(1, {"ITEM 120 5"}), 100, {1}},
      {"an item without its master row is held back", Present(2, {"ITEM 999 1"}) + Present(1, {"ITEM 8 1"}), 100, {1}},
      {"use presents are never asked for", Present(1, {"ITEM 133 1"}), 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(Records(c.inventory, c.maxAdmiral));
    // Compares the order as well as the ids, since the earlier present in the walk is the one that
    // gets the remaining space.
    EXPECT_EQ(Ids(Box()->ReceivePresents()), c.asked);
  }
}

TEST_F(PresentBoxTest, ReceiveAllAsksForWhatFitsAndSaysHowMuchCameIn) {
  struct Case {
    const char* name;
    std::string inventory;
    std::vector<std::string> sent;
    std::string message;
  };
  // Written out here because the scene's texts are local to its own source; a changed wording
  // there fails this test.
  const std::string kPartial =
      "プレゼントを一括で受け取りました。\n<color=#ed1c24>※一部アイテムは所持上限のため受け取れませんでした</color>";
  // In the second case 950 + 40 = 990 fits and 950 + 40 + 40 = 1030 does not, so only present 2 is
  // sent. In the third 1000 + 1 is over at once and the expected list of calls is empty.
  const Case cases[] = {
      {"all", Present(2, {"ITEM 8 5"}) + Present(1, {"ADMIRAL 2 1"}), {"id: 2 id: 1"}, "プレゼントを一括で受け取りました。"},
      {"some", Stack(50, 71, 950) + Present(2, {"ITEM 71 40"}) + Present(1, {"ITEM 71 40"}), {"id: 2"}, kPartial},
      {"none: no call", Stack(50, 71, 1000) + Present(1, {"ITEM 71 1"}), {},
       "<color=#ed1c24>所持上限に達しているため\nプレゼントを受け取れません。</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The voice queue is static and would carry the admiral of the first case into the later ones.
    api::types::user::AdmiralVoiceUnlockManager::Reset();
    Open(Records(c.inventory));
    ReceiveAllByTaps();
    // One string per call: the two ids of the first case stand in a single string, which shows
    // that they went out together.
    EXPECT_EQ(Sent("ActionGetUserPresent"), c.sent);
    ASSERT_TRUE(Box()->LastMessageBox());
    EXPECT_EQ(LastDialog()->spec.message, c.message);
    EXPECT_EQ(LastDialog()->ButtonNames(), std::vector<std::string>{"OK"});
    EXPECT_EQ(LastDialog()->spec.parent.Get(), Box()->Dialogs.Get());
    EXPECT_FALSE(Box()->ReceiveAllDialog->IsOpen());
  }
  // The first case received admiral 2: its first voice is queued and the box shows the merge.
  Open(Records(Present(1, {"ADMIRAL 2 1"})));
  // Both sizes are taken before the taps, so the checks below measure only what this receive adds.
  const size_t admirals = api::DataManager::User()->Admirals()->Items().size();
  const size_t logged = Events().size();
  ReceiveAllByTaps();
  // An ASSERT, because the next line reads the first element and must not run on an empty queue.
  ASSERT_EQ(api::types::user::AdmiralVoiceUnlockManager::UnlockVoices().size(), 1u);
  EXPECT_EQ(api::types::user::AdmiralVoiceUnlockManager::UnlockVoices()[0]->AdmiralId(), 2);
  EXPECT_TRUE(Box()->IsAllReceived);
  EXPECT_FALSE(Box()->IsTotalReceivable);
  EXPECT_TRUE(Box()->AdmiralUpdated());
  EXPECT_EQ(api::DataManager::User()->Admirals()->Items().size(), admirals + 1);
  // Copied once, so that both iterators below belong to the same container. Counting starts at the
  // old size and skips events from the earlier cases.
  const auto events = Events();
  EXPECT_EQ(std::count(events.begin() + logged, events.end(), "present"), 1);
}

TEST_F(PresentBoxTest, TheConfirmationListsHeldBackPresentsTooAndAFailedBatchChangesNothing) {
  // Item 71 is already at 1000, so present 3 is held back as a whole, its item 8 included. Present
  // 1 can only be used. That leaves present 2 as the one to ask for.
  Open(Records(Stack(50, 71, 1000) + Present(3, {"ITEM 71 5", "ITEM 8 2"}) + Present(2, {"ADMIRAL 2 1"}) +
               Present(1, {"ITEM 133 1"})));
  EXPECT_FALSE(Box()->IsAllReceived);
  EXPECT_TRUE(Box()->IsTotalReceivable);
  Box()->ReceiveAllDialogOpen();
  // Two lines from present 3 and one from present 2; the use present adds none.
  EXPECT_EQ(Box()->PresentsDisplay.size(), 3u);
  EXPECT_EQ(Box()->PresentsDisplay[0], "建造資材A  ×5");
  // Registered twice because a failed batch is sent a second time. With a single fault the repeat
  // would go through and the present would be received.
  server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionGetUserPresent"}});
  server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionGetUserPresent"}});
  Frames(30);
  Tap("PresentBox", "PresentBox/Dialogs/ReceiveAllDialog/Buttons/Button0");
  Settle();
  // Once more without a dialog, then only the API layer's error; the lists stay.
  EXPECT_EQ(Sent("ActionGetUserPresent"), (std::vector<std::string>{"id: 2", "id: 2"}));
  // ReceiveAll returns on the failed result before it reaches its own message.
  EXPECT_FALSE(Box()->LastMessageBox());
  // Counts the use present too, so all three are still waiting.
  EXPECT_EQ(api::DataManager::User()->Inventory()->UnreceivedPresentsCount(), 3);
}

TEST_F(PresentBoxTest, ADoubleTapOnReceiveAllSendsOnce) {
  Open(Records(Present(1, {"ITEM 8 5"})));
  Box()->ReceiveAllDialogOpen();
  // Both calls are made with no frame between them. The first still holds the lock, so the second
  // comes back already completed.
  auto first = Box()->ReceiveAll();
  auto second = Box()->ReceiveAll();
  EXPECT_TRUE(second.IsCompleted());
  Settle();
  EXPECT_EQ(Sent("ActionGetUserPresent").size(), 1u);
  // Shows that the pass was given back at the end; a lock that stayed taken would refuse every
  // later tap.
  EXPECT_FALSE(Box()->Busy());
}

TEST_F(PresentBoxTest, TheHistoryTabReportsNothingToReceiveUntilTheFirstTabIsBack) {
  Open(Records(Present(1, {"ITEM 8 5"})));
  Tap("PresentBox", "PresentBox/Tabs/ReceiveHistory");
  // The animator may already have consumed the trigger and entered the state, so either one proves
  // that the tab switched.
  EXPECT_TRUE(Box()->PresentBoxAnimator->IsTriggerSet("ReceiveHistory") ||
              Box()->PresentBoxAnimator->GetCurrentAnimatorStateInfo(0).IsName("ReceiveHistory"));
  // A present is waiting, so false here comes from the tab and not from the records.
  EXPECT_FALSE(Box()->IsAllReceived);
  EXPECT_FALSE(Box()->IsTotalReceivable);
  Tap("PresentBox", "PresentBox/Tabs/NoReceive");
  EXPECT_TRUE(Box()->IsTotalReceivable);
  // Without a selected tab the flags are set all the same.
  Box()->Selector->SelectedIds.clear();
  Box()->ReceiveHistoryClick();
  EXPECT_FALSE(Box()->IsTotalReceivable);
}

TEST_F(PresentBoxTest, TheUnitScreensOpenWithTheDecksOutOfReachAndASecondTapIsIgnored) {
  Open(Records(""));
  // Two different buttons, one lock: the dismissal holds it, so the dismantling returns completed
  // and the game ends up on the Dismiss screen.
  auto first = Box()->ChangeDismissScene();
  auto second = Box()->ChangeDismantleScene();
  EXPECT_TRUE(second.IsCompleted());
  Settle();
  ASSERT_EQ(Current(), "Dismiss");
  auto data = CurrentData();
  EXPECT_EQ(data->GetInt("Count", 0), 100);
  EXPECT_EQ(data->GetLong("DisableSupportId", 0), 11);
  // The whole list is compared, with its zeros and their positions.
  EXPECT_EQ(data->Get<std::vector<int64_t>>("DisableFormationIds", {}),
            (std::vector<int64_t>{11, 12, 0, 0, 0, 0, 13, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(data->GetBool("DisableAdmiralLocked", false));
  EXPECT_TRUE(data->GetBool("DisableFavorite", false));
}

// ---- one row -------------------------------------------------------------------------------

TEST_F(PresentBoxTest, ARowReceivesItsPresentOrExplainsWhyNot) {
  struct Case {
    const char* name;
    std::string inventory;
    int maxAdmiral;
    bool sent;
    std::string message;       // the row's box; empty when none
    bool underScreen;          // the box is under the screen's Dialogs
    bool admiralDialog;
  };
  // In the first case both admirals are listed although one place is left, since the box is
  // compared as it stands. In the second the admiral comes first and ends the walk, so item 999 is
  // never looked at and the limit dialog wins.
  const Case cases[] = {
      {"two admirals with one place left: both listed", Present(1, {"ADMIRAL 2 1", "ADMIRAL 310 1", "ITEM 8 3"}), 4, true,
       "《 ベルナ 》\n《 ハラム 》\n《 ラヴエゼデ 》\nプレゼントを受け取りました。", true, false},
      {"a full admiral box: the limit dialog, nothing sent", Present(1, {"ADMIRAL 2 1", "ITEM 999 1"}), 3, false, "", false, true},
      {"an item at its limit: the red warning under the shell", Stack(50, 71, 1000) + Present(1, {"ITEM 71 1"}), 100, false,
       "《 建造資材A 》\n\n<color=#ed1c24>所持上限に達しているため\nプレゼントを受け取れません。</color>", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(Records(c.inventory, c.maxAdmiral));
    PresentItem* row = Row(1);
    ASSERT_TRUE(row);
    engine::Forget(row->Receive());
    Settle();
    EXPECT_EQ(!Sent("ActionGetUserPresent").empty(), c.sent);
    EXPECT_EQ(Box()->AdmiralLimitDailog->IsOpen(), c.admiralDialog);
    // The dialog takes the admiral's name from this binding, as the row itself builds no message
    // in this case.
    if (c.admiralDialog) {
      EXPECT_EQ(core::binding::DataBinding::GetValue<std::string>("PresentLimitName"), "《 ベルナ 》");
    }
    auto box = row->LastMessageBox();
    // Checks presence in both directions: a box where none is expected fails just like a missing
    // one. Cases without a box then skip the rest.
    ASSERT_EQ(box != nullptr, !c.message.empty());
    if (!box) continue;
    EXPECT_EQ(LastDialog()->spec.message, c.message);
    EXPECT_EQ(LastDialog()->ButtonNames(), std::vector<std::string>{"閉じる"});
    // Compared as a truth value, so the warning case also proves that its box is not under the
    // screen's own dialogs.
    EXPECT_EQ(LastDialog()->spec.parent.Get() == Box()->Dialogs.Get(), c.underScreen);
  }
}

// The taps land on two different rows, which shows that the lock belongs to the screen and not to
// the row.
TEST_F(PresentBoxTest, ARowsDoubleTapSendsOnceAndTheBoxShowsTheMerge) {
  Open(Records(Present(2, {"ITEM 8 3"}) + Present(1, {"ITEM 8 4"})));
  auto first = Row(1)->Receive();
  auto second = Row(2)->Receive();
  EXPECT_TRUE(second.IsCompleted());
  Settle();
  EXPECT_EQ(Sent("ActionGetUserPresent"), std::vector<std::string>{"id: 1"});
  // Only the 4 from present 1 arrived; the 3 from present 2 are still waiting, which is why the
  // box is not yet all received.
  EXPECT_EQ(api::DataManager::User()->Inventory()->Count()[8], 4);
  EXPECT_FALSE(Box()->IsAllReceived);
}

// By pointer, as a player: each row stands on its own spot and its receive button receives
// that row's present, the second row too; the history tab shows only its own list.
TEST_F(PresentBoxTest, EveryRowReceivesItsOwnPresentByPointer) {
  Open(Records(Present(2, {"ITEM 8 3"}) + Present(1, {"ITEM 8 4"})));
  ASSERT_TRUE(Row(1) && Row(2));
  // If the rows lay on top of each other, a tap by pointer could land on the wrong one and the
  // loop below would prove nothing.
  EXPECT_NE(Centre(Row(1)->GetNode()), Centre(Row(2)->GetNode()));
  for (int64_t id : {1, 2}) {
    SCOPED_TRACE(id);
    // Clears the calls of the previous pass, so each expectation sees only its own tap. The row is
    // also looked up anew, since the list changes after the first receive.
    server->ClearRecords();
    TapNode(Row(id)->GetNode()->Find("Receive"));
    EXPECT_EQ(Sent("ActionGetUserPresent"), std::vector<std::string>{"id: " + std::to_string(id)});
  }
  Tap("PresentBox", "PresentBox/Tabs/ReceiveHistory");
  Frames(20);
  EXPECT_FALSE(Box()->PresentBoxScroll->GetNode()->ActiveSelf());
  EXPECT_TRUE(Box()->PresentHistoryScroll->GetNode()->ActiveSelf());
}

TEST_F(PresentBoxTest, TapsOnUseWhileItsPurchaseWaitsBuyNothingMore) {
  // AP of 10 out of 50 lets the recovery go ahead, so the taps are not stopped by the message
  // about full AP.
  Open(Records(Present(1, {"ITEM 133 1"}), 100, 100, 10));
  ASSERT_TRUE(Row(1));
  TapImpatiently(Row(1)->GetNode()->Find("Use"));
  EXPECT_EQ(Sent("ActionBuyShop").size(), 1u);
  EXPECT_EQ(LastDialog()->spec.message, "APを回復しました。");
  EXPECT_FALSE(Box()->Busy());
}

TEST_F(PresentBoxTest, UsePresentsOpenTheirGachaOrRecoverAp) {
  struct Case {
    const char* name;
    std::string inventory;
    int stamina;
    int preference;
    std::string screen;   // where the use leads
    std::string message;  // the box shown; empty when none
    bool bought;
  };
  // Item 140 leads to gacha 1, while item 141 has no gacha to open and gets the message for an
  // ended period. AP of 50 equals the profile's maximum and stops the recovery before any
  // purchase.
  const Case cases[] = {
      {"a running special gacha", Present(1, {"ITEM 140 1"}), 40, 1, "Gacha", "", false},
      {"a special gacha that is not there", Present(1, {"ITEM 141 1"}), 40, 1, "PresentBox", "解析期間外です。", false},
      {"AP already full", Present(1, {"ITEM 133 1"}), 50, 1, "PresentBox", "すでにAPが上限値に達しているため回復できません。", false},
      {"AP recovered", Present(1, {"ITEM 133 1"}), 10, 1, "PresentBox", "APを回復しました。", true},
      {"AP recovered without notifications", Present(1, {"ITEM 133 1"}), 10, 0, "PresentBox", "APを回復しました。", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store keeps its value between cases, so each case writes its own.
    engine::platform::PreferenceStore::SetInt("Config_Notification_ApRecover", c.preference);
    Open(Records(c.inventory, 100, 100, c.stamina));
    using Manager = core::notification::NotificationManager;
    // Drops what an earlier case scheduled, so the ids read at the end come from this case.
    engine::platform::LocalNotifications::Reset();
    auto* notifications = engine::Node::Create("Notifications", NodeAt("Game", "GameScene"))->AddComponent<Manager>();
    // Puts a reminder in place beforehand; only a recovery with the preference on may remove it.
    notifications->AddNotification(Manager::NotificationType::ApAllRecover, 99999);
    // Remembered now, because after the use the test looks for this very reminder among the
    // scheduled ones.
    const int pending = notifications->MessageId(Manager::NotificationType::ApAllRecover);
    // Lets a case without a message prove that no dialog was added, whatever was open before.
    const size_t dialogs = shell->dialogs.size();
    engine::Forget(Row(1)->UsePresentItem());
    Settle();
    EXPECT_EQ(Current(), c.screen);
    if (c.screen == "Gacha") {
      EXPECT_EQ(CurrentData()->GetInt("SpecialGachaId", 0), 1);
      EXPECT_EQ(CurrentData()->Get<InventoryPtr>("UserInventory", nullptr)->Id(), 1);
    }
    if (c.message.empty()) {
      EXPECT_EQ(shell->dialogs.size(), dialogs);
    } else {
      EXPECT_EQ(LastDialog()->spec.message, c.message);
    }
    EXPECT_EQ(Sent("ActionBuyShop").size(), c.bought ? 1u : 0u);
    if (c.bought) {
      // The 7 is the id of the shop row and not the present's item id 133; the inventory id names
      // the present that is spent.
      EXPECT_EQ(Sent("ActionBuyShop")[0], "items { item_id: 7 inventory_id: 1 count: 1 }");
    }
    // A recovery with the preference on takes the pending notification away; otherwise it stays.
    const auto scheduled = engine::platform::LocalNotifications::ScheduledIds();
    const bool kept = std::find(scheduled.begin(), scheduled.end(), pending) != scheduled.end();
    EXPECT_EQ(kept, !(c.bought && c.preference == 1));
    // Removes this case's manager before the next case creates its own.
    engine::Node::Destroy(notifications->GetNode());
  }
}

// What the rows and the confirmation show: each present's name, the button its kind offers, and
// a line per reward; an empty box says so and offers no receive-all.
TEST_F(PresentBoxTest, RowsShowTheirPresentAndTheButtonItsKindOffers) {
  // One present of each sort: item 8 is received, item 133 is used.
  Open(Records(Present(2, {"ITEM 8 5"}) + Present(1, {"ITEM 133 1"})));
  const std::string shown = engine::ui::DumpScene("PresentBox");
  for (const char* line : {"Content/Row[0]/Name: text \"p2\"", "Content/Row[0]/Receive: picture (none), button",
                           "Content/Row[1]/Name: text \"p1\"", "Content/Row[1]/Use: picture (none), button",
                           "PresentBox/ReceiveAll: picture (none), button"})
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
  // Each row must also lack the other's button, which the checks above would not notice.
  EXPECT_EQ(shown.find("Row[0]/Use"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Row[1]/Receive"), std::string::npos) << shown;
  Tap("PresentBox", "PresentBox/ReceiveAll");
  Frames(30);
  // Only the present received in bulk is listed.
  EXPECT_NE(engine::ui::DumpScene("PresentBox").find("Presents/Line/Text: text \"ラヴエゼデ  ×5\""), std::string::npos)
      << engine::ui::DumpScene("PresentBox");

  // With no present at all, the notice appears and the receive-all button stays visible but
  // disabled.
  Open(Records(""));
  const std::string empty = engine::ui::DumpScene("PresentBox");
  EXPECT_NE(empty.find("PresentBox/Empty: text \"受け取れるプレゼントはありません。\""), std::string::npos) << empty;
  EXPECT_NE(empty.find("PresentBox/ReceiveAll: picture (none), button (disabled)"), std::string::npos) << empty;
}

}  // namespace
}  // namespace kavro::scenes::home::present_box
