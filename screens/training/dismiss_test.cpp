/*
 * Plays the dismissal screen the way a player would: Open goes through the hub, the tests tap
 * cards and buttons, and the results are read from bound values, dumped nodes, dialogs and the
 * requests the test server recorded. Most taps start work that ends frames later, so Frames,
 * Settle or Until has to run before a result is checked. Requests are compared after ClearRecords
 * where earlier traffic would blur the count. The expected totals follow from the prices and
 * crests of the admirals in kDismissAdmirals.
 */
#include <gtest/gtest.h>

#include "screens/training/dismiss_scene.h"
#include "screens/training/training_room_test_support.h"
#include "screens/training/training_room_top_scene.h"

namespace kavro::scenes::training {
namespace {

using testing::Admirals;
using testing::Item;
using testing::TrainingRoomTest;
using testing::Stock;
using testing::Unit;
using trainingroom::dismiss::DismissScene;

// 11 the support and favourite admiral (locked), 12 and 13 in decks, 31 locked, 32 to 35 free:
// 32 and 33 of master 401 (100 points and 2 green crests), 34 of 403 (50 points, one blue and
// three red crests), 35 an experience item.
const std::string kDismissAdmirals =
    Admirals(" items { id: 11 admiral_id: 1 level: 1 lock: LOCK_STATUS_LOCKED }" + Unit(12, 2, 1) + Unit(13, 310, 1) +
             " items { id: 31 admiral_id: 401 level: 1 lock: LOCK_STATUS_LOCKED }" + Unit(32, 401, 1) + Unit(33, 401, 1) +
             Unit(34, 403, 1) + Unit(35, 404, 1));

// Looks the screen up on each call, so it can be used again after a scene change, when a pointer
// taken earlier should not be.
DismissScene* Dismissal() { return TrainingRoomTest::Screen<DismissScene>("Dismiss"); }

class DismissTest : public TrainingRoomTest {
 public:
  // The dismissal opened from the hub, as the player reaches it.
  void Open(const std::string& records = kDismissAdmirals) {
    // The hub comes first because the disable rules and the limit of 100 reach the screen as
    // parameters from its opener.
    Arrive("TrainingRoomTop", records, Visited());
    Tap("TrainingRoomTop", "TrainingRoomTop/Buttons/Dismiss");
    ASSERT_EQ(Current(), "Dismiss");
  }
  // Calls the card's handler directly and then runs two frames so that bindings catch up. A failed
  // ASSERT here returns from Click alone; the calling test goes on.
  static void Click(int64_t id) {
    ASSERT_TRUE(Dismissal()->Card(id)) << id;
    Dismissal()->Card(id)->OnPointerClick();
    Frames(2);
  }
  static std::string Bound(const char* key) { return core::binding::DataBinding::GetValue<std::string>(key); }
};

// The 16 expected ids are the support admiral, two decks of six slots (11, 12 and four zeros, then
// 13 and five zeros), the favourite, and the locked 11 and 31. 11 turns up for four reasons but is
// tagged with the first one only.
TEST_F(DismissTest, TheOpenersRulesDisableTheirAdmiralsOncePerReasonWithTheirTags) {
  Open();
  auto* s = Dismissal();
  EXPECT_EQ(Bar().SubTitle->text, "DISMISS");
  ASSERT_EQ(s->Admirals.size(), 8u);
  // Support 11; the decks' slots, zeros and repeats kept; the favourite 11 again; the locked.
  EXPECT_EQ(s->BaseDisableIds(), (std::vector<int64_t>{11, 11, 12, 0, 0, 0, 0, 13, 0, 0, 0, 0, 0, 11, 11, 31}));
  EXPECT_TRUE(s->Admirals[0]->HasSupportFormationAnnotation);
  EXPECT_FALSE(s->Admirals[0]->HasFavoriteAnnotation || s->Admirals[0]->HasFormationAnnotation);
  EXPECT_TRUE(s->Admirals[1]->HasFormationAnnotation);
  // The copies are the screen's own.
  EXPECT_NE(s->Admirals[1], training::FindAdmiral(12));
  EXPECT_EQ(s->Selector->Count, 100);
  // Nothing is selected yet, so the zeros are all grey.
  EXPECT_EQ(Bound("Adp"), "<color=#808080>00000000</color>");
}

TEST_F(DismissTest, SelectingPreviewsTheYieldAndADisabledCardRefuses) {
  Open();
  Click(32);
  Click(34);
  Click(12);  // in a deck: refused
  auto* s = Dismissal();
  EXPECT_EQ(s->Selector->SelectedIds, (std::vector<int64_t>{32, 34}));
  EXPECT_EQ(s->SelectCount(), 2);
  // 100 for 32 and 50 for 34 make 150; its three digits leave five grey zeros. The refused 12 adds
  // nothing.
  EXPECT_EQ(Bound("Adp"), "<color=#808080>00000</color>150");
  EXPECT_EQ(Bound("GreenCrest"), "<color=#808080>0000000</color>2");
  EXPECT_EQ(Bound("BlueCrest"), "<color=#808080>0000000</color>1");
  EXPECT_EQ(Bound("RedCrest"), "<color=#808080>0000000</color>3");
  Click(32);  // deselected
  EXPECT_EQ(s->Selector->SelectedIds, (std::vector<int64_t>{34}));
  // Eight characters is the boundary: such a text comes back without any padding.
  EXPECT_EQ(DismissScene::DisplayPaddingValue("12345678"), "12345678");
  EXPECT_EQ(DismissScene::DisplayPaddingValue("1234"), "<color=#808080>0000</color>1234");
}

TEST_F(DismissTest, TheCardsShowTheirLockAndReasonsAndTheYieldFollowsTheSelection) {
  Open();
  // What a card shows, one line an element.
  auto card = [](int64_t id) {
    std::string shown;
    // Cuts each dumped line after its first ": " so that the content is compared without what
    // stands before it.
    for (const std::string& line : engine::ui::DumpContent(*Dismissal()->Card(id)->GetNode()))
      shown += line.substr(line.find(": ") + 2) + "\n";
    return shown;
  };
  EXPECT_NE(card(11).find("text \"LOCK\""), std::string::npos);
  EXPECT_NE(card(11).find("text \"SUPPORT\""), std::string::npos);
  EXPECT_NE(card(12).find("text \"FORMATION\""), std::string::npos);
  // An exact match, unlike the searches above: it also proves that a free, unselected card shows
  // no lock, no mark and no reason.
  EXPECT_EQ(card(32), "picture (none), button\ntext \"LV.1\"\n");
  EXPECT_EQ(Dumped("Dismiss", "Dismiss/Yield/SelectCount"), "text \"0\"");
  // Taps the node itself, where Click would call the card's handler.
  TapNode(Dismissal()->Card(32)->GetNode());
  EXPECT_NE(card(32).find("text \"SELECTED\""), std::string::npos);
  EXPECT_EQ(Dumped("Dismiss", "Dismiss/Yield/SelectCount"), "text \"1\"");
  EXPECT_EQ(Dumped("Dismiss", "Dismiss/Yield/Adp"), "text \"<color=#808080>00000</color>100\"");
  EXPECT_EQ(Dumped("Dismiss", "Dismiss/Yield/GreenCrest"), "text \"<color=#808080>0000000</color>2\"");
  // In lock mode a tap locks the card, and the card shows it.
  Tap("Dismiss", "Dismiss/ModeSelect/Lock");
  TapNode(Dismissal()->Card(33)->GetNode());
  EXPECT_NE(card(33).find("text \"LOCK\""), std::string::npos);
  // 32 was selected before the switch; entering lock mode emptied the selection, and the tap on 33
  // did not add to it.
  EXPECT_EQ(Dumped("Dismiss", "Dismiss/Yield/SelectCount"), "text \"0\"");
}

TEST_F(DismissTest, ADismissalIsConfirmedSentAndLoggedThenTheListIsReadAgain) {
  Open();
  // With an empty selection the same call reports that nothing is chosen and offers no
  // confirmation.
  Dismissal()->SaleConfirmation();
  EXPECT_EQ(LastDialog()->spec.message, "アドミラルが選択されていません。");
  // 33 is tapped before 32 on purpose: the request below has to list the ids in tap order, not in
  // list order.
  Click(33);
  Click(32);
  Dismissal()->SaleConfirmation();
  ASSERT_EQ(LastDialog()->ButtonNames(), (std::vector<std::string>{"キャンセル", "解任する"}));
  EXPECT_EQ(LastDialog()->spec.parent.Get(), Dismissal()->Dialogs.Get());
  server->ClearRecords();
  LastDialog()->Press("解任する");
  // Waits for the completion message, since the sale and the reload run on after the button press.
  Until([this] { return LastDialog()->spec.message == "アドミラルを解任しました。"; });
  EXPECT_EQ(Sent("ActionSaleAdmiral"), (std::vector<std::string>{"id: 33 id: 32"}));
  const auto events = Events();
  // One event for each admiral dismissed, although both went out in one request.
  EXPECT_EQ(std::count(events.begin(), events.end(), "dismiss_admiral"), 2);
  auto* s = Dismissal();
  // Eight admirals less the two dismissed; the reload has taken new copies.
  EXPECT_EQ(s->Admirals.size(), 6u);
  EXPECT_TRUE(s->Selector->SelectedIds.empty());
  EXPECT_EQ(training::HeldCount(6), 5200);
}

TEST_F(DismissTest, AYieldPastAHoldingLimitWarnsByNameAndAFailedSaleLogsNothing) {
  struct Case {
    int green;
    bool warned;
  };
  // Dismissing 32 brings 2 green crests: 9997 + 2 = 9999 still fits, 9998 + 2 = 10000 is one too
  // many and must warn.
  for (Case c : {Case{9997, false}, Case{9998, true}}) {
    SCOPED_TRACE(c.green);
    Open(kDismissAdmirals + Stock(Item(1, 13, c.green) + Item(2, 6, 100)));
    Click(32);
    Dismissal()->SaleConfirmation();
    // The fault is set twice because the sale is sent twice, as the wait for two requests below
    // shows; both attempts have to fail.
    server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionSaleAdmiral"}});
    server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionSaleAdmiral"}});
    // Remembers where the log stands, so that events from opening the screen or from the previous
    // case are not counted.
    const size_t logged = Events().size();
    LastDialog()->Press("解任する");
    // Gives the warning time to open. In the case without one, the press has already started the
    // sale.
    Frames(30);
    if (c.warned) {
      EXPECT_EQ(LastDialog()->spec.message,
                "解任後に取得できるアイテムが上限を超えています。\nグリーンクレスト\n上限を超えるアイテムは破棄されます。\n解任を続けますか？");
      LastDialog()->Press("解任する");
    }
    Until([this] { return Sent("ActionSaleAdmiral").size() == 2; });
    Settle();
    const auto events = Events();
    EXPECT_EQ(std::count(events.begin() + logged, events.end(), "dismiss_admiral"), 0);
    // A failed sale keeps the selection, so the player can try again.
    EXPECT_EQ(Dismissal()->Selector->SelectedIds, (std::vector<int64_t>{32}));
  }
}

TEST_F(DismissTest, LockChangesGoOutWhenLeavingAndTheSelectionComesBackWithoutLockedOnes) {
  Open();
  Click(32);
  Click(33);
  auto* s = Dismissal();
  // Setting the ids does not switch the mode by itself; ModeChange applies it. 1 is the lock mode
  // and 0 the selecting mode.
  s->ModeSelector->SelectedIds = {1};
  s->ModeChange();
  EXPECT_TRUE(s->Selector->SelectedIds.empty());
  EXPECT_TRUE(s->Selector->DisableIds.empty());
  Click(12);  // deck admirals too can be locked in this mode
  Click(31);  // unlocked
  Click(34);
  Click(34);  // toggled back: no change
  // 12 and 31 remain as changes. The second tap on 34 restored its first state, which removes it
  // from the list.
  EXPECT_EQ(s->ChangeAdmirals.size(), 2u);
  s->ModeSelector->SelectedIds = {0};
  s->ModeChange();
  // 12 locked now stays disabled; 31 unlocked becomes selectable.
  Click(31);
  Click(33);
  EXPECT_EQ(s->Selector->SelectedIds, (std::vector<int64_t>{31, 33}));
  // Cleared just before leaving, so that the requests compared below are those sent on the way
  // out.
  server->ClearRecords();
  Tap("Dismiss", "Dismiss/FilterConfirm");
  Run(core::GameManager::NextScene("AdmiralDetail", With("AdmiralId", int64_t{33})));
  Settle();
  // Two requests, the newly locked first and the unlocked second.
  EXPECT_EQ(Sent("SetUserAdmiralAttr"), (std::vector<std::string>{"id: 12 lock: LOCK_STATUS_LOCKED",
                                                                    "id: 31 lock: LOCK_STATUS_UNLOCKED"}));
  // Meanwhile 33 is locked elsewhere: it does not come back.
  server->User({{"records", Admirals(" items { id: 33 admiral_id: 401 level: 1 lock: LOCK_STATUS_LOCKED }" +
                                     Unit(31, 401, 1) + Unit(32, 401, 1))}});
  // The new records have to be in the local store before the screen returns, because the restored
  // selection is checked against them.
  Run(api::DataManager::SyncUserAllAsync(true));
  Run(core::GameManager::BackScene());
  Settle();
  ASSERT_EQ(Current(), "Dismiss");
  // 31 and 33 were selected on leaving; 33 is locked by now, so 31 alone is restored.
  EXPECT_EQ(Dismissal()->Selector->SelectedIds, (std::vector<int64_t>{31}));
  EXPECT_TRUE(Dismissal()->ChangeAdmirals.empty());
}

TEST_F(DismissTest, AFullSelectionLeavesOnlyTheSelectedCardsTappable) {
  std::string rows;
  // Ids 100 to 200 are 101 admirals, one more than the limit, so that one is left over once the
  // selection is full.
  for (int64_t id = 100; id < 201; ++id) rows += Unit(id, 401, 1);
  Open(Admirals(rows));
  auto* s = Dismissal();
  // 99 chosen beyond the first cards; the hundredth by a tap.
  for (int64_t id = 102; id < 201; ++id) {
    // 102 to 200 are 99 ids, written straight into the selector, without taps.
    s->Selector->SelectedIds.push_back(id);
    std::erase(s->DisableIds, id);
  }
  Click(100);
  ASSERT_EQ(s->Selector->SelectedIds.size(), 100u);
  // With 100 selected the leftover 101 is blocked, but 102 stays tappable because deselecting must
  // remain possible. Taking 102 out frees a place and 101 opens again.
  EXPECT_FALSE(s->Card(101)->IsSelectable);
  EXPECT_TRUE(s->Card(102)->IsSelectable);
  Click(102);
  EXPECT_TRUE(s->Card(101)->IsSelectable);
}

TEST_F(DismissTest, TheListIsSortedAndFilteredAndTakesTheShorterArrayAfterADismissal) {
  Open();
  auto* s = Dismissal();
  auto ids = [s] {
    std::vector<int64_t> out;
    for (const auto& a : s->Admirals) out.push_back(a->Id());
    return out;
  };
  // By obtain order; the experience item last in either direction.
  EXPECT_EQ(ids(), (std::vector<int64_t>{11, 12, 13, 31, 32, 33, 34, 35}));
  // 0 reverses the order of the ordinary admirals; 35 stays at the end.
  core::binding::DataBinding::SetValue("Scene.OrderDirection", engine::reflect::Value(0));
  Frames(2);
  EXPECT_EQ(ids(), (std::vector<int64_t>{34, 33, 32, 31, 13, 12, 11, 35}));
  s->FilterSelector->SelectedIds = {0x200};  // the elect faction
  Tap("Dismiss", "Dismiss/FilterConfirm");
  auto listed = ids();
  EXPECT_NE(std::find(listed.begin(), listed.end(), 34), listed.end());
  for (int64_t other : {32, 33, 35}) EXPECT_EQ(std::find(listed.begin(), listed.end(), other), listed.end()) << other;
  Click(34);
  // Dismisses while the filter is on, to show that the reload drops 34 and keeps the filter.
  s->SaleConfirmation();
  LastDialog()->Press("解任する");
  Until([this] { return LastDialog()->spec.message == "アドミラルを解任しました。"; });
  listed = ids();
  EXPECT_EQ(std::find(listed.begin(), listed.end(), 34), listed.end());
  EXPECT_EQ(s->FilterBy, 0x200);
  // No card is found for an admiral who is gone.
  EXPECT_FALSE(s->Card(34));
}

}  // namespace
}  // namespace kavro::scenes::training

namespace kavro::scenes::training {
namespace {

// Leaves through a long tap and comes back, then compares the filter choices, the listed cards and
// the scroll position with those before.
TEST_F(DismissTest, ALongTapOpensTheDetailAndTheFilterAndScrollComeBackWithTheScreen) {
  Open();
  auto* s = Dismissal();
  s->Card(35)->OnLongTap();  // an experience item has no detail
  Settle();
  EXPECT_EQ(Current(), "Dismiss");
  s->FilterSelector->SelectedIds = {0x2, 0x100};  // rarity 2 of the all faction: 32 stays listed
  Tap("Dismiss", "Dismiss/FilterConfirm");
  // The chosen ids are combined as bits: 0x2 and 0x100 give 0x102.
  EXPECT_EQ(s->FilterBy, 0x102);
  EXPECT_FALSE(s->Card(34));  // of the elect faction
  // Set before the long tap, so that it is part of what the screen saves when it is left.
  s->ScrollView->SetVerticalNormalizedPosition(0.25f);
  s->Card(32)->OnLongTap();
  Until([] { return Current() == "AdmiralDetail"; });
  EXPECT_EQ(Opened()->Get<int64_t>("AdmiralId"), 32);
  Run(core::GameManager::BackScene());
  Settle();
  // Fetched again because the pointer from before the scene change is not to be relied on.
  s = Dismissal();
  EXPECT_EQ(s->FilterSelector->SelectedIds, (std::vector<int64_t>{0x2, 0x100}));
  EXPECT_EQ(s->FilterBy, 0x102);
  EXPECT_TRUE(s->Card(32));
  EXPECT_FALSE(s->Card(34));
  EXPECT_FLOAT_EQ(s->ScrollView->VerticalNormalizedPosition(), 0.25f);
}

}  // namespace
}  // namespace kavro::scenes::training
