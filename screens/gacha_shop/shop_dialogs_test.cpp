/*
 * Drives the shop's purchase dialogs through a loaded Shop screen and checks counts, prices,
 * messages, sounds and the requests that go out. Each fixture's Open arrives at the shop with
 * chosen balances, opens one dialog and runs frames until it has settled. The tests then call the
 * dialog's methods directly or tap its nodes, and run the purchase to its end. Results are read
 * from the client's user data and from the recorded batches, so a refusal must leave both as they
 * were.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/ui/content_dump.h"
#include "engine/ui/pointer_test_support.h"
#include "screens/gacha_shop/buy_fast_ship_building.h"
#include "screens/gacha_shop/buy_items.h"
#include "screens/gacha_shop/pack_dialog.h"
#include "screens/gacha_shop/shop_purchase.h"
#include "screens/gacha_shop/shop_test_support.h"

namespace kavro::scenes::shop {
namespace {

using shop::dialogs::BuyFastShipBuilding;
using shop::dialogs::BuyItems;
using shop::dialogs::ListItem;
using shop::dialogs::PackDialog;
using shop::dialogs::PackSelectItem;
using shop::dialogs::adp::BuyAdp;
using shop::dialogs::akp::BuyAkp;
using testing::ShopScreenTest;

// Reads the client's copy of the inventory, so after a purchase it shows whether the answer was
// merged into the user data.
int32_t Held(int32_t item) { return api::DataManager::User()->Inventory()->Count()[item]; }

class PackDialogTest : public ShopScreenTest {
 protected:
  // Taps by pointer, at its centre, the pack row with that shop id in the dialog's list.
  static void TapPack(PackDialog* dialog, int64_t id) {
    // The ASSERT below needs a function returning void, and on failure it leaves just this helper:
    // the calling test carries on without a tap.
    PackSelectItem* pack = nullptr;
    for (auto* item : dialog->GetNode()->GetComponentsInChildren<PackSelectItem>(false))
      if (item->GetId() == id) pack = item;
    ASSERT_NE(pack, nullptr) << id;
    EXPECT_EQ(pack->GetNode()->Name(), "Pack" + std::to_string(id));
    EXPECT_TRUE(engine::ui::testing::Pointer([](double) { Frames(1); }).Tap(pack->GetNode())) << id;
  }
  template <class T>
  T* Open(int ravEzede) {
    // The balance has to be in the records before the screen loads. The frames after DialogOpen
    // let the opening finish, so that a tap meets rows already in place.
    Arrive("Shop", Records(ravEzede));
    T* dialog = Screen<T>("Shop");
    dialog->DialogOpen();
    Frames(30);
    return dialog;
  }
};

// Pack 12 costs the whole balance, 30 of 30, and leaves 0; pack 13 costs 10 and leaves 20. The
// request names the pack's row with count 1, whatever amount of the item the pack grants.
TEST_F(PackDialogTest, APackCostsItsFirstCostEntryAndExactlyEnoughBuysOneUnitOfIt) {
  struct Case {
    bool rud;
    int64_t pack;
    int32_t item;
    int32_t gained;
  };
  for (const Case& c : {Case{false, 12, 6, 1000}, Case{true, 13, 4, 300}}) {
    SCOPED_TRACE(c.pack);
    PackDialog* d = c.rud ? static_cast<PackDialog*>(Open<BuyAkp>(30)) : Open<BuyAdp>(30);
    EXPECT_EQ(d->Cost, 0);
    TapPack(d, c.pack);
    const int32_t price = c.pack == 12 ? 30 : 10;
    EXPECT_EQ(d->Cost, price);
    // The price must also be readable through the binding path, since the dialog's texts are fed
    // by paths and not by the field itself.
    EXPECT_EQ(core::binding::DataBinding::GetValue(c.rud ? "BuyAkp.AkpCost" : "BuyAdp.AdpCost").AsInt(), price);
    const int32_t before = Held(c.item);
    sounds.clear();
    Run(d->Buy());
    EXPECT_EQ(Sent("ActionBuyShop"),
              (std::vector<std::string>{"items { item_id: " + std::to_string(c.pack) + " count: 1 }"}));
    EXPECT_EQ(Held(c.item), before + c.gained);
    EXPECT_EQ(RavEzede(), 30 - price);
    EXPECT_EQ(LastMessage(), "アイテムを購入しました。");
    EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE009.wav"}));
    // A successful purchase clears the choice at once and the price falls back to 0 with it; the
    // dialog itself needs further frames to close.
    EXPECT_TRUE(d->Selector->SelectedIds.empty());
    EXPECT_EQ(d->Cost, 0);
    Frames(30);
    EXPECT_FALSE(d->Dialog->IsOpen());
  }
}

// The balance of 29 is one short of pack 12's price of 30. Both refusals, nothing chosen and too
// little currency, come before any request, hence no batches.
TEST_F(PackDialogTest, RefusalsKeepTheDialogOpenAndAFailureKeepsTheSelection) {
  BuyAdp* d = Open<BuyAdp>(29);
  Run(d->BuyAdmiralPoint());
  EXPECT_EQ(LastMessage(), "購入アイテムが選択されていません。");
  TapPack(d, 12);
  Run(d->BuyAdmiralPoint());
  EXPECT_EQ(LastMessage(), "アークプリズムが不足しています。");
  EXPECT_TRUE(Batches().empty());
  Frames(30);
  EXPECT_TRUE(d->Dialog->IsOpen());
  // A failed batch: the dialog is closed, the pack stays chosen until the next opening.
  TapPack(d, 11);
  // From here the server itself refuses the purchase. The balance stays at 29 and the dialog must
  // stop being busy, or no later purchase could start.
  server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionBuyShop"}});
  server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionBuyShop"}});
  Run(d->BuyAdmiralPoint());
  EXPECT_FALSE(d->Busy());
  EXPECT_EQ(d->Selector->SelectedIds.front(), 11);
  EXPECT_EQ(RavEzede(), 29);
  // Opening is what clears the old choice, so a pack left over from a failed purchase cannot be
  // bought by the next confirmation.
  d->DialogOpen();
  EXPECT_TRUE(d->Selector->SelectedIds.empty());
}

class FastTicketTest : public ShopScreenTest {
 protected:
  BuyFastShipBuilding* Open(int ravEzede, int held) {
    Arrive("Shop", Records(ravEzede) + " ");
    // The held count is changed in the client's data alone, after arrival. That is enough here
    // because the test using this helper sends no purchase.
    auto stack = api::DataManager::User()->Inventory()->GetInventory(82);
    stack->MutableItem().SetCount(held);
    BuyFastShipBuilding* d = Screen<BuyFastShipBuilding>("Shop");
    d->DialogOpen();
    Frames(30);
    return d;
  }
  // The button array is ordered plus first, minus second, as the layout fills it.
  static bool Plus(BuyFastShipBuilding* d) { return d->LimitCountButton[0]->interactable; }
  static bool Minus(BuyFastShipBuilding* d) { return d->LimitCountButton[1]->interactable; }
};

// With 2 held there is room for more than one ticket; with 49 held one ticket reaches 50 and plus
// goes off; with 50 held the count starts at 0 and the cost at 0. Minus is off in all three, as
// the count is never above its lowest value.
TEST_F(FastTicketTest, TheCountStaysWithinTheHoldingLimitAndTheCurrency) {
  struct Case {
    int held;
    int count;
    bool plus;
  };
  // A ticket costs 20 (the first fast-build row); the limit is 50.
  for (const Case& c : {Case{2, 1, true}, Case{49, 1, false}, Case{50, 0, false}}) {
    SCOPED_TRACE(c.held);
    BuyFastShipBuilding* d = Open(100, c.held);
    EXPECT_EQ(d->FastTicketCount, c.count);
    EXPECT_EQ(d->FastBuildingTicketBuyCost, 20 * c.count);
    EXPECT_EQ(d->AfterFastTicket, c.held + c.count);
    EXPECT_EQ(Plus(d), c.plus);
    EXPECT_FALSE(Minus(d));
  }
  // At the holding limit without currency the dialog shows 0 tickets for 0, both buttons off.
  BuyFastShipBuilding* full = Open(0, 50);
  ASSERT_TRUE(full->BuyDialog->IsOpen());
  // Reads the texts and buttons as they stand in the scene, which also proves that the layout's
  // bindings reach the dialog's fields.
  const std::string shown = engine::ui::DumpScene("Shop");
  const std::string window = "Shop/PurchaseDialogs/BuyFastShipBuilding/BuyDialog/Window/";
  for (const char* line : {"AfterFastTicket: text \"50\"", "Count: text \"00\"", "Cost: text \"0\"",
                           "Plus: picture (none), button (disabled)", "Minus: picture (none), button (disabled)"})
    EXPECT_NE(shown.find(window + line), std::string::npos) << line << "\n" << shown;
  // Plus stops when the currency no longer covers one more; minus stops at 1.
  BuyFastShipBuilding* d = Open(100, 2);
  // Calls the method more often than allowed to show that it refuses by itself, not just through a
  // disabled button. From 1, the count stops at 5 because 5 x 20 spends the 100; the holding
  // limit, 2 + 5 against 50, is far off.
  for (int i = 0; i < 8; ++i) d->PlusFastTicketCount();
  EXPECT_EQ(d->FastTicketCount, 5);
  EXPECT_EQ(d->FastTicketCountDisplay, "05");
  EXPECT_FALSE(Plus(d));
  for (int i = 0; i < 8; ++i) d->MinusFastTicketCount();
  EXPECT_EQ(d->FastTicketCount, 1);
  EXPECT_FALSE(Minus(d));
  // No master ticket item: a limit of 0 behaves as the limit held.
  for (const auto& item : api::DataManager::Master()->Items()->Items_())
    if (item->Id() == 82) item->SetLimit(0);
  // Opening again makes the dialog work out its count from the changed master row. With the limit
  // taken as the 2 held there is no room, so the count is 0 and the purchase is refused before a
  // request.
  d->DialogOpen();
  EXPECT_EQ(d->FastTicketCount, 0);
  sounds.clear();
  Run(d->BuyFastTicket());
  EXPECT_EQ(LastMessage(), "所持上限に達しているため購入ができません。");
  EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE002.wav"}));
  EXPECT_TRUE(Batches().empty());
}

// The build progress screen's stand-in: it counts its ticket counter refreshes.
class ProgressStandIn : public engine::CloneableComponent<ProgressStandIn, core::SceneBehaviour> {
 public:
  int refreshed = 0;
  void UpdateCountDisplay() { ++refreshed; }
};

TEST_F(FastTicketTest, APurchaseNamesTheTicketRowAndRefreshesALoadedProgressScreen) {
  // Registering the method under its name lets it be called by code that does not know this class.
  // The test never calls it itself, so the count of 1 below has to come from the purchase.
  engine::reflect::Register<ProgressStandIn>("Test.ProgressStandIn")
      .Base<core::SceneBehaviour>()
      .Method("UpdateCountDisplay", &ProgressStandIn::UpdateCountDisplay);
  // The first pass has no progress screen loaded, so the purchase must also go through with
  // nothing to refresh.
  for (bool progress : {false, true}) {
    SCOPED_TRACE(progress);
    ProgressStandIn* standIn = nullptr;
    Arrive("Shop", Records(100));
    if (progress) {
      engine::SceneManager::RegisterScene("Progress", [&](engine::Scene&) {
        standIn = engine::Node::Create("Progress")->AddComponent<ProgressStandIn>();
      });
      Run(engine::SceneManager::LoadSceneTask("Progress"));
    }
    BuyFastShipBuilding* d = Screen<BuyFastShipBuilding>("Shop");
    d->DialogOpen();
    d->PlusFastTicketCount();
    sounds.clear();
    Run(d->BuyFastTicket());
    // The count opens at 1 and one plus makes it 2: 2 x 20 = 40 leaves 60 of 100, and the 2
    // tickets held become 4. The dialog then starts over at 1, so the count after another purchase
    // reads 5.
    EXPECT_EQ(Sent("ActionBuyShop"), (std::vector<std::string>{"items { item_id: 9 count: 2 }"}));
    EXPECT_EQ(Held(82), 4);
    EXPECT_EQ(RavEzede(), 60);
    EXPECT_EQ(LastMessage(), "アイテムを購入しました。");
    EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE003.wav", "SE/main_SE009.wav"}));
    EXPECT_EQ(d->FastTicketCount, 1);
    EXPECT_EQ(d->AfterFastTicket, 5);
    if (progress) {
      EXPECT_EQ(standIn->refreshed, 1);
      Run(engine::SceneManager::UnloadSceneTask("Progress"));
    }
    EXPECT_TRUE(Spends().empty());
  }
}

class BuyItemsTest : public ShopScreenTest {
 protected:
  BuyItems* Open(const std::string& list, int points) {
    // The points are item 6, the currency of these lists. The category is opened by name directly,
    // without going through the category dialog.
    Arrive("Shop", Records(100, "", points));
    BuyItems* b = Screen<BuyItems>("Shop");
    b->OpenItemCountSelectDialog(list);
    Frames(30);
    return b;
  }
  static bool Plus(ListItem* row) { return row->ListCountButtons[0]->interactable; }
};

TEST_F(BuyItemsTest, ACategoryListsItsRowsLargestFirstAndEveryRowsPlusFollowsTheSharedBudget) {
  // Rows 22 (5 crests, 450) and 21 (1 crest, 100); 650 points: one of each, then 100 left.
  BuyItems* b = Open("AdmiralPowerup", 650);
  auto rows = b->Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->ShopData->Id(), 22);
  EXPECT_EQ(rows[1]->ShopData->Id(), 21);
  rows[0]->PlusItemCount();
  EXPECT_EQ(b->AllTotalCost, 450);
  EXPECT_FALSE(Plus(rows[0]));  // 450 more does not fit
  EXPECT_TRUE(Plus(rows[1]));   // exactly 100 more does
  rows[1]->PlusItemCount();
  rows[1]->PlusItemCount();
  EXPECT_EQ(rows[1]->BuyCount, 2);
  EXPECT_EQ(b->AllTotalCost, 650);
  EXPECT_FALSE(Plus(rows[1]));
  EXPECT_EQ(rows[1]->CounterText->text, "02");
  rows[1]->PlusItemCount();  // refused: no points left
  EXPECT_EQ(rows[1]->BuyCount, 2);
  // The confirmation takes the chosen rows in order; the purchase sends them with their counts.
  rows[0]->MinusItemCount();
  b->BuyConfirmation();
  ASSERT_EQ(b->BuyConfirmItemList.size(), 1u);
  // The list refers to the row itself, not to a copy, so the row's count is still the live one
  // when the purchase reads it.
  EXPECT_EQ(b->BuyConfirmItemList[0].Get(), rows[1]);
  Run(b->BuyItem());
  EXPECT_EQ(Sent("ActionBuyShop"), (std::vector<std::string>{"items { item_id: 21 count: 2 }"}));
  EXPECT_EQ(Held(6), 450);
  EXPECT_EQ(Held(13), 2);
  EXPECT_EQ(LastMessage(), "アイテムを購入しました。");
  EXPECT_EQ(b->AllTotalCost, 0);
  EXPECT_EQ(rows[1]->BuyCount, 0);
  EXPECT_TRUE(Plus(rows[0]));  // 450 again fits the new balance
}

// By pointer, as a player: the rows stand one below the other, and each row's plus and minus
// change that row's count, the second row too.
TEST_F(BuyItemsTest, EachRowsPlusAndMinusActOnThatRowByPointer) {
  BuyItems* b = Open("AdmiralPowerup", 5000);
  auto rows = b->Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(Centre(rows[0]->GetNode()), Centre(rows[1]->GetNode()));
  // The second row goes first: if both rows' buttons acted on one row, its count would be wrong
  // within the first pass. 5000 points keep the budget out of play.
  for (ListItem* row : {rows[1], rows[0]}) {
    SCOPED_TRACE(row->ShopData->Id());
    TapNode(row->ListCountButtons[0]->GetNode());
    TapNode(row->ListCountButtons[0]->GetNode());
    EXPECT_EQ(row->BuyCount, 2);
    TapNode(row->ListCountButtons[1]->GetNode());
    EXPECT_EQ(row->BuyCount, 1);
  }
  EXPECT_EQ(b->AllTotalCost, 450 + 100);
}

TEST_F(BuyItemsTest, TheConfirmationEndsWithItsPurchaseSoNoFurtherOkBuys) {
  BuyItems* b = Open("AdmiralPowerup", 650);
  b->Rows().at(1)->PlusItemCount();
  b->BuyConfirmation();
  Frames(30);
  engine::Node* ok = b->BuyItemConfirmDialog->GetNode()->Find("Window/OK");
  // However often OK is tapped, one request may go out, for the one row chosen.
  TapImpatiently(ok);
  EXPECT_EQ(Sent("ActionBuyShop"), (std::vector<std::string>{"items { item_id: 21 count: 1 }"}));
  EXPECT_EQ(LastMessage(), "アイテムを購入しました。");
  Frames(30);  // its closing move
  EXPECT_FALSE(b->BuyItemConfirmDialog->IsOpen());
  EXPECT_TRUE(b->BuyConfirmItemList.empty());
  // A purchase whose rows are all back at 0 sends nothing.
  b->BuyConfirmItemList.emplace_back(b->Rows().at(1));
  Run(b->BuyItem());
  EXPECT_EQ(Sent("ActionBuyShop").size(), 1u);
  EXPECT_EQ(Current(), "Shop");
}

TEST_F(BuyItemsTest, ARowStopsAtNinetyNineAndAHeldPlusStopsWithIt) {
  BuyItems* b = Open("AdmiralEvolve", 100000);
  ListItem* row = b->Rows().at(0);
  auto* plus = row->ListCountButtons[0].Get();
  auto corners = plus->GetNode()->GetRectTransform()->GetWorldCorners();
  // Corners 0 and 2 lie diagonally opposite, so their mean is the button's centre.
  engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  engine::ui::EventSystem::Press(at);
  // Holds the press for 120 x 0.05 = 6 seconds, long enough to repeat past 99. The 100000 points
  // cover far more than 99 x 200 = 19800, so the row's own cap is what stops it.
  for (int i = 0; i < 120; ++i) engine::MainLoop::Tick(0.05);
  EXPECT_EQ(row->BuyCount, 99);
  EXPECT_FALSE(plus->interactable);
  EXPECT_EQ(b->AllTotalCost, 99 * 200);
  engine::ui::EventSystem::Release(at);
  // Letting go must not count as one more click on the plus.
  Frames(3);
  EXPECT_EQ(row->BuyCount, 99);
}

TEST_F(BuyItemsTest, NothingChosenOrTooFewPointsSendNothingAndOtherNamesOpenNothing) {
  BuyItems* b = Open("Nothing", 1000);
  EXPECT_TRUE(b->MaterialItemList.empty());
  Frames(30);
  EXPECT_FALSE(b->ItemCountSelectDialog->IsOpen());
  b->BuyConfirmation();
  EXPECT_EQ(LastMessage(), "購入アイテムが選択されていません。");
  b = Open("SkillPowerup", 300);
  b->Rows().at(0)->PlusItemCount();
  b->BuyConfirmation();
  // Takes a point away after the confirmation has opened. The row was affordable at 300 and is not
  // at 299, so the purchase has to check the balance again; the choice survives the refusal.
  api::DataManager::User()->Inventory()->GetInventory(6)->MutableItem().SetCount(299);
  Run(b->BuyItem());
  EXPECT_EQ(LastMessage(), "コストが不足しています。");
  EXPECT_TRUE(Batches().empty());
  EXPECT_EQ(b->Rows().at(0)->BuyCount, 1);
}

TEST_F(BuyItemsTest, ARowGivenAnotherElementStartsAgainAtZero) {
  BuyItems* b = Open("AdmiralPowerup", 5000);
  ListItem* row = b->Rows().at(0);
  row->PlusItemCount();
  row->PlusItemCount();
  ASSERT_EQ(row->BuyCount, 2);
  Frames(3);
  EXPECT_EQ(row->BuyCount, 2);  // the same element: the count stays
  auto shops = MasterShops();
  b->MaterialItemList = shops->BattlearkPowerupList();
  // Replacing the list in the field is not seen by the repeater until its path is notified. The
  // first row then shows master row 25, and the 2 counted for the former element must not carry
  // over to it.
  core::binding::DataBinding::Notify("MaterialItem.MaterialItemList");
  Frames(3);
  ASSERT_FALSE(b->Rows().empty());
  EXPECT_EQ(b->Rows().at(0)->ShopData->Id(), 25);
  EXPECT_EQ(b->Rows().at(0)->BuyCount, 0);
}

}  // namespace
}  // namespace kavro::scenes::shop
