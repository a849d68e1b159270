/*
 * Exercises dismantling from the hub to the reload after the sale, against a test server whose
 * faults and records the tests control. Open arrives with kArks and a stock, Click or TapNode
 * chooses cards, and the results are read from the screen, the bound values, the dumped nodes and
 * the requests sent. A test that lets the screen load again, or comes back to it from another one,
 * fetches it anew through Dismantling. The expected yields follow from the battlearks in kArks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/content_dump.h"
#include "screens/shipyard/dismantle_scene.h"
#include "screens/shipyard/shipyard_test_support.h"

namespace kavro::scenes::shipyard {
namespace {

using dismantle::DismantleScene;
using testing::Ark;
using testing::Battlearks;
using testing::ShipyardScreenTest;
using scenes::testing::Item;
using scenes::testing::Stock;

// 21 the support (locked) and 22, 23 in decks; 41 and 42 of master 501 (30 rud points; 20 of
// material A, 5 of D, one SP material A), 43 of 502 (experience only: 5 rud points and 10 of B),
// 44 locked.
const std::string kArks = Battlearks(" items { id: 21 battleark_id: 1 level: 1 lock: LOCK_STATUS_LOCKED }" +
                                     Ark(22, 2, 1) + Ark(23, 3, 1) + Ark(41, 501, 1) + Ark(42, 501, 1) +
                                     Ark(43, 502, 1) + " items { id: 44 battleark_id: 501 level: 1 lock: LOCK_STATUS_LOCKED }");

DismantleScene* Dismantling() { return ShipyardScreenTest::Screen<DismantleScene>("Dismantle"); }

// Click calls the card's handler directly, while TapNode goes through the card's node. Scrap lists
// the amounts in the fixed order A, B, C, D, SP-A, SP-B, which the expected vectors rely on.
class DismantleTest : public ShipyardScreenTest {
 public:
  // The screen opened from the hub, as the player reaches it.
  void Open(const std::string& stock = "") {
    // Starting at the hub and tapping through brings along the ids the hub rules out, which the
    // first test checks.
    Arrive("Shipyard", kArks + stock, Seen());
    Tap("Shipyard", "Shipyard/Tabs/DismantleTab/Dismantle");
    Until([] { return Current() == "Dismantle"; });
    ASSERT_EQ(Current(), "Dismantle");
    Frames(2);
  }
  static void Click(int64_t id) {
    // A failed ASSERT leaves only this helper, not the test that called it; it keeps a null card
    // from being used in the next line.
    ASSERT_TRUE(Dismantling()->Card(id)) << id;
    Dismantling()->Card(id)->OnPointerClick();
    Frames(2);
  }
  static core::binding::Value Bound(const char* key) { return core::binding::DataBinding::GetValue(key); }
  static std::vector<int32_t> Scrap() {
    const auto& s = Dismantling()->ScrapMaterial;
    return {s.MaterialA, s.MaterialB, s.MaterialC, s.MaterialD, s.SpMaterialA, s.SpMaterialB};
  }
};

TEST_F(DismantleTest, TheHubsRulesDisableTheirBattlearksAndTheYieldIsShownUnpadded) {
  Open();
  auto* s = Dismantling();
  EXPECT_EQ(Bar().SubTitle->text, "DISMANTLE");
  const auto& base = s->BaseDisableIds();
  // The support, its deck slot and its lock: once per reason.
  EXPECT_EQ(std::count(base.begin(), base.end(), 21), 3);
  EXPECT_EQ(std::count(base.begin(), base.end(), 44), 1);
  auto listed = [s](int64_t id) { return s->Listed(id); };
  EXPECT_TRUE(listed(21)->HasSupportFormationAnnotation);
  EXPECT_FALSE(listed(21)->HasFormationAnnotation);
  EXPECT_TRUE(listed(22)->HasFormationAnnotation);
  EXPECT_EQ(Bound("Akp"), core::binding::Value(0));
  Click(41);
  Click(43);
  Click(22);  // in a deck: refused
  EXPECT_EQ(s->Selector->SelectedIds, (std::vector<int64_t>{41, 43}));
  EXPECT_EQ(Bound("Akp"), core::binding::Value(35));
  EXPECT_EQ(Scrap(), (std::vector<int32_t>{20, 10, 0, 5, 1, 0}));
  EXPECT_EQ(core::binding::DataBinding::GetValue<int32_t>("ScrapMaterial.MaterialB"), 10);
  s->AllRelease();  // the preview of nothing
  // Releasing leaves the number 0, whereas the mode change below empties the selection and leaves
  // the text; the two paths differ in the type they bind.
  EXPECT_EQ(Bound("Akp"), core::binding::Value(0));
  Click(41);
  s->ModeSelector->SelectedIds = {1};
  s->ModeChange();  // emptied: the text
  EXPECT_EQ(Bound("Akp"), core::binding::Value(std::string("0")));
  EXPECT_EQ(Scrap(), (std::vector<int32_t>(6, 0)));
  EXPECT_EQ(Bound("SelectCount"), core::binding::Value(0));
}

TEST_F(DismantleTest, TheCardsShowTheChoiceAndTheLockAndThePreviewItsYield) {
  Open();
  // A line of the card's dump ending in `shown` (the card's place in the list goes before it).
  auto shows = [](const std::vector<std::string>& lines, const std::string& shown) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(shown); });
  };
  auto card = [](int64_t id) { return engine::ui::DumpContent(*Dismantling()->Card(id)->GetNode()); };
  ASSERT_TRUE(Dismantling()->Card(41) && Dismantling()->Card(22) && Dismantling()->Card(21));
  // A card that cannot be chosen says why: a deck's, the support's and its lock.
  EXPECT_TRUE(shows(card(22), ": text \"FORMATION\""));
  EXPECT_FALSE(shows(card(22), ": text \"SUPPORT\""));
  EXPECT_TRUE(shows(card(21), ": text \"SUPPORT\""));
  EXPECT_TRUE(shows(card(21), "/Lock: text \"LOCK\""));
  EXPECT_FALSE(shows(card(41), ": text \"FORMATION\""));
  TapNode(Dismantling()->Card(41)->GetNode());
  EXPECT_TRUE(shows(card(41), "/Selected/Mark: text \"SELECTED\""));
  const auto preview = engine::ui::DumpContent(*NodeAt("Dismantle", "Dismantle/Preview"));
  // The whole preview is compared, so a line added, renamed or moved in it changes the result.
  // 1/100 stands for one chosen card, and materials without a yield show a bare 0.
  EXPECT_EQ(preview, (std::vector<std::string>{"Dismantle/Preview/SelectCount: text \"1/100\"", "Dismantle/Preview/Akp: text \"30 AKP\"",
                                               "Dismantle/Preview/MaterialA: text \"A 20\"", "Dismantle/Preview/MaterialB: text \"B 0\"",
                                               "Dismantle/Preview/MaterialC: text \"C 0\"", "Dismantle/Preview/MaterialD: text \"D 5\"",
                                               "Dismantle/Preview/SpMaterialA: text \"SP-A 1\"",
                                               "Dismantle/Preview/SpMaterialB: text \"SP-B 0\""}));
  // In lock mode a tap locks the card, and the card shows it.
  EXPECT_FALSE(shows(card(42), "/Lock: text \"LOCK\""));
  Tap("Dismantle", "Dismantle/ModeSelect/Lock");
  TapNode(Dismantling()->Card(42)->GetNode());
  EXPECT_TRUE(shows(card(42), "/Lock: text \"LOCK\""));
}

TEST_F(DismantleTest, MaterialsPastTheLimitWarnByNameInOrderAndAFailedSaleLogsNothing) {
  struct Case {
    int heldA, heldD;
    const char* names;  // null: no warning
  };
  // 41 and 42 yield 40 of A and 10 of D against the limit of 1000; SP materials never warn.
  for (Case c : {Case{960, 990, nullptr}, Case{961, 990, "建造資材A"}, Case{961, 991, "建造資材A / "}}) {
    SCOPED_TRACE(c.heldA * 10000 + c.heldD);
    // 960 + 40 and 990 + 10 land exactly on 1000 and give no warning; 961 and 991 each go one
    // over. The name of item 74 is empty here, so the third text ends in the separator.
    Open(Stock(Item(1, 71, c.heldA) + Item(2, 74, c.heldD) + Item(3, 75, 99999)));
    Click(41);
    Click(42);
    Dismantling()->SaleConfirmation();
    ASSERT_EQ(LastDialog()->spec.message, "選択したバトルアークを解体しますか？");
    // The faults are bound to the sale call by name, and there are two because a failed sale is
    // sent a second time; the wait below for two sends counts on it.
    server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionSaleBattleark"}});
    server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionSaleBattleark"}});
    // Earlier cases leave events behind, so only those after this count are searched.
    const size_t logged = Events().size();
    LastDialog()->Press("解体する");
    Frames(30);
    // The warning's button has the same label as the first dialog's, so past the limit the sale
    // goes out only after a second press.
    if (c.names) {
      EXPECT_EQ(LastDialog()->spec.message, std::string("解体後に取得できる資材が上限を超えています。\n") + c.names +
                                                "\n上限を超える資材は破棄されます。\n解体を続けますか？");
      LastDialog()->Press("解体する");
    }
    Until([this] { return Sent("ActionSaleBattleark").size() == 2; });
    Settle();
    const auto events = Events();
    EXPECT_EQ(std::count(events.begin() + logged, events.end(), "dismantle_battleark"), 0);
    EXPECT_EQ(Dismantling()->Selector->SelectedIds, (std::vector<int64_t>{41, 42}));
  }
}

TEST_F(DismantleTest, ADismantlingSendsTheLockChangesFirstThenLoadsTheScreenAgain) {
  Open();
  auto* s = Dismantling();
  // Mode 1 is the lock mode, where a click toggles the lock, and mode 0 goes back to choosing
  // cards for the sale.
  s->ModeSelector->SelectedIds = {1};
  s->ModeChange();
  Click(44);  // unlocked here
  s->ModeSelector->SelectedIds = {0};
  s->ModeChange();
  Click(44);
  Click(42);
  server->ClearRecords();
  s->SaleConfirmation();
  LastDialog()->Press("解体する");
  Until([this] { return LastDialog()->spec.message == "バトルアークを解体しました。"; });
  // 44 is still locked on the server until the first batch is done, so the sale has to be a batch
  // of its own after it. The call for newly locked ones goes out even though it has no ids.
  EXPECT_EQ(Batches(), (std::vector<std::string>{"SetUserBattlearkAttr,SetUserBattlearkAttr", "ActionSaleBattleark"}));
  EXPECT_EQ(Sent("SetUserBattlearkAttr"), (std::vector<std::string>{"lock: LOCK_STATUS_LOCKED", "id: 44 lock: LOCK_STATUS_UNLOCKED"}));
  EXPECT_EQ(Sent("ActionSaleBattleark"), (std::vector<std::string>{"id: 44 id: 42"}));
  const auto events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "dismantle_battleark"), 2);
  s = Dismantling();
  // 44 and 42 are gone from the seven held at the start, which leaves five.
  EXPECT_EQ(s->Battleark.size(), 5u);
  EXPECT_TRUE(s->Selector->SelectedIds.empty());
  EXPECT_TRUE(s->ChangeBattlearks.empty());
  EXPECT_EQ(Scrap(), (std::vector<int32_t>(6, 0)));
  Frames(2);
  EXPECT_FALSE(s->Card(42));
  EXPECT_TRUE(s->Card(41));
}

TEST_F(DismantleTest, ALongTapOpensTheDetailAndTheSelectionComesBackWithoutLockedOnes) {
  Open();
  auto* s = Dismantling();
  s->Card(43)->OnLongTap();  // experience only: no detail
  Settle();
  EXPECT_EQ(Current(), "Dismantle");
  Click(41);
  Click(42);
  s->Card(41)->OnLongTap();
  Until([] { return Current() == "BattlearkDetail"; });
  EXPECT_EQ(Opened()->Get<int64_t>("BattlearkId"), 41);
  // Meanwhile 42 is locked elsewhere.
  server->User({{"records", Battlearks(Ark(41, 501, 1) + " items { id: 42 battleark_id: 501 level: 1 lock: LOCK_STATUS_LOCKED }")}});
  // The changed data is synced before going back, so the load finds 42 locked and drops it from
  // the restored selection.
  Run(api::DataManager::SyncUserAllAsync(true));
  Run(core::GameManager::BackScene());
  Settle();
  ASSERT_EQ(Current(), "Dismantle");
  EXPECT_EQ(Dismantling()->Selector->SelectedIds, (std::vector<int64_t>{41}));
  // 30 comes from 41 alone; both would give 60.
  EXPECT_EQ(Bound("Akp"), core::binding::Value(30));
}

}  // namespace
}  // namespace kavro::scenes::shipyard
