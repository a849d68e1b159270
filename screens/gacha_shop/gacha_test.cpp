/*
 * Tests the gacha screen from its opening to the hand-over of a draw, together with its odds
 * dialog and carousel items. A test opens the screen with scene data, stock and a tutorial step,
 * moves the pager or calls the confirmation and start methods, and reads the dialogs, the captions
 * or the data that reached GachaEffect. Page moves are made by setting the page index and calling
 * the end-of-move handler, with no animation needed. Dialogs and hand-overs take frames to appear,
 * so the checks on them wait with Frames or Until.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/adv_start_fields.h"
#include "screens/gacha_shop/curve_items.h"
#include "screens/gacha_shop/gacha_scene.h"
#include "screens/gacha_shop/gacha_test_support.h"
#include "screens/gacha_shop/shop_test_support.h"

namespace kavro::scenes::shop {
namespace {

using gacha::gacha::GachaScene;
using nlohmann::json;

class GachaScreenTest : public testing::ShopScreenTest {
 protected:
  void SetUp() override {
    ShopScreenTest::SetUp();
    RegisterGachaScenes();
    // The draw effect screen is stood in for, since these tests only look at its name and the data
    // it was given.
    StandIn({"GachaEffect"});
  }
  // The screen opened with `data` from Home, the player holding `tickets` (item, count).
  GachaScene* Open(std::shared_ptr<core::SceneData> data, const std::string& stock = "", int ravEzede = 100,
                   json config = json::object({{"System_Tutorial_Main", "210"}}), const std::string& profile = "") {
    std::string records = Records(ravEzede, profile);
    // Placed before the last closing brace so that the extra items belong to the records' own
    // message.
    if (!stock.empty()) records.insert(records.rfind('}'), stock);
    Arrive("Gacha", records, config, data);
    shell->dialogs.clear();
    return Screen<GachaScene>("Gacha");
  }
  static std::shared_ptr<core::SceneData> Id(int32_t id) { return With("GachaId", id); }
  // The rows shown in an odds list of the dialog (-1 without the list).
  static int OddsRows(GachaScene* g, const std::string& list) {
    engine::Node* n = g->GachaRateDialog->GetNode()->Find("Window/" + list);
    // -1 tells a missing list from one that shows no rows, so a check for 0 also proves that the
    // list exists.
    if (!n) return -1;
    int shown = 0;
    // Counts rows by their own active flag, so a row that is kept but hidden is not counted.
    for (engine::Node* row : n->Children()) shown += row->ActiveSelf();
    return shown;
  }
};

// Asking for gacha 2 gives the order 2, 3, 1: the asked one leads and the remaining ones follow.
// The later checks on pages and pictures rely on this order.
TEST_F(GachaScreenTest, ThePublicGachasStartAtTheAskedOneWithItsCaptionsAndTheIndexWraps) {
  GachaScene* g = Open(Id(2));
  ASSERT_TRUE(g);
  EXPECT_EQ(Bar().SubTitle->text, "GACHA/ANALYZE");
  ASSERT_EQ(g->Gacha.size(), 3u);
  EXPECT_EQ(g->Gacha[0]->Id(), 2);
  EXPECT_EQ(g->Gacha[1]->Id(), 3);
  EXPECT_EQ(g->Gacha[2]->Id(), 1);
  EXPECT_EQ(g->CurrentGacha->Id(), 2);
  EXPECT_EQ(g->LeftUpText->text, "LU2");
  EXPECT_EQ(g->RightDownText->text, "RD2");
  EXPECT_EQ(g->LeftDownTextSpacing->spacing, 8.5f);
  EXPECT_EQ(g->Thumbnails.size(), 3u);  // no picture address: empty slots
  EXPECT_FALSE(g->Thumbnails[0]);
  // Gacha 1's pictures come from the server, whole-texture sprites pivoted at the corner; its
  // banner is missing there: an empty slot.
  ASSERT_TRUE(g->Thumbnails[2] && g->ThumbnailTexts[2]);
  EXPECT_EQ(g->Thumbnails[2]->rect, (engine::Rect{0, 0, 40, 30}));
  EXPECT_EQ(g->Thumbnails[2]->pivot, (engine::Vector2{0, 0}));
  EXPECT_EQ(g->ThumbnailTexts[2]->rect.height, 10);
  EXPECT_FALSE(g->Banners[2]);
  // The pairs go past both ends of the three entries: -1 is the last one, -3 is a full turn back
  // to 0, and -4 comes to 2.
  for (auto [i, want] : {std::pair{0, 0}, {-1, 2}, {1, 1}, {-3, 0}, {4, 1}, {-4, 2}}) EXPECT_EQ(g->GetIndex(i), want) << i;
  // The page index runs opposite to the list: page -1 is entry 1.
  g->InfiniteScrollRect->CurentPageIndex = -1;
  // This is what takes the new page over: it sets CurrentGacha from the pager and refreshes the
  // captions, which the next two checks read.
  g->OnMoveAnimationEnd();
  EXPECT_EQ(g->CurrentGacha->Id(), 3);
  EXPECT_EQ(g->LeftUpText->text, "LU3");
  // The odds of the centred gacha by rarity; it has no pick-ups.
  g = Open(Id(1));
  ASSERT_EQ(g->CurrentGacha->Id(), 1);
  g->GachaRateDialog->Open();
  g->DataBindingNotify();
  Frames(30);
  EXPECT_GT(OddsRows(g, "AdmiralRarity"), 0);
  EXPECT_FALSE(g->HasPickupAdmiral());
  // Exactly 0, not -1: the list is part of the dialog but shows no rows for a gacha without
  // pick-ups.
  EXPECT_EQ(OddsRows(g, "AdmiralPickup"), 0);
}

TEST_F(GachaScreenTest, TheOddsShowAPickupListOnlyForAGachaWithPickupsOfThatKind) {
  GachaScene* g = Open(Id(2));  // 2 (battleark pick-ups), 3 (admiral pick-ups), 1 (none)
  ASSERT_TRUE(g);
  engine::Node* window = g->GachaRateDialog->GetNode()->Find("Window");
  struct Case {
    int page;
    int32_t gacha;
    bool admirals;
    bool battlearks;
  };
  // Paged while the dialog is closed, then opened: shown, hidden and shown again.
  for (const Case& c : {Case{0, 2, false, true}, Case{-1, 3, true, false}, Case{-2, 1, false, false},
                        Case{-1, 3, true, false}}) {
    SCOPED_TRACE(c.gacha);
    g->InfiniteScrollRect->CurentPageIndex = c.page;
    // The pages map to entries by their negative: 0 is gacha 2, -1 is gacha 3 and -2 is gacha 1.
    // Page -1 comes twice, so a list hidden by gacha 1 has to return.
    g->OnMoveAnimationEnd();
    Frames(2);
    ASSERT_EQ(g->CurrentGacha->Id(), c.gacha);
    g->GachaRateDialog->Open();
    Frames(30);
    EXPECT_EQ(window->Find("AdmiralPickup")->ActiveSelf(), c.admirals);
    EXPECT_EQ(window->Find("BattlearkPickup")->ActiveSelf(), c.battlearks);
    // The list's own visibility and its rows are checked apart, since a visible list without rows
    // would be wrong as well.
    EXPECT_EQ(OddsRows(g, "AdmiralPickup") > 0, c.admirals);
    EXPECT_EQ(OddsRows(g, "BattlearkPickup") > 0, c.battlearks);
    g->GachaRateDialog->Close();
    Frames(30);
  }
}

TEST_F(GachaScreenTest, TheConfirmationTakesTicketsFirstThenTheCurrencyAndHandsTheDrawOverOnce) {
  struct Case {
    int times;
    std::string stock;
    int ravEzede;
    std::string expect;  // a dialog's name or a message
  };
  const std::string one = " items { id: 41 item { item_id: 87 count: 1 } }";
  const std::string ten = " items { id: 42 item { item_id: 88 count: 1 } }";
  // A ticket is taken although 100 of the currency would pay for a single draw. In the third case
  // the ten-draw ticket does not help a single draw, and exactly 50 is enough; 49 is one short,
  // and 100 does not reach the price of ten.
  for (const Case& c : {Case{1, one, 100, "OneGachaTicketDialog"}, Case{10, ten, 100, "TenGachaTicketDialog"},
                        Case{1, ten, 50, "アークプリズムを50個消費し、解析を開始しますか？"},
                        Case{1, "", 49, "アークプリズムが不足しています。"},
                        Case{10, "", 100, "アークプリズムが不足しています。"}}) {
    SCOPED_TRACE(c.expect);
    GachaScene* g = Open(Id(2), c.stock, c.ravEzede);
    g->GachaConfirmation(c.times);
    Frames(30);
    if (c.expect.find("Dialog") != std::string::npos) {
      auto* dialog = c.times == 1 ? g->OneGachaTicketDialog.Get() : g->TenGachaTicketDialog.Get();
      EXPECT_TRUE(dialog->IsOpen());
      // The ticket dialogs belong to the screen itself, so the shell must have received no message
      // box.
      EXPECT_TRUE(shell->dialogs.empty());
    } else {
      EXPECT_EQ(LastMessage(), c.expect);
      const bool short_ = c.expect.find("不足") != std::string::npos;
      // The last button tells the two boxes apart: a shortage can only be acknowledged, while a
      // payable draw offers the start.
      EXPECT_EQ(LastDialog()->ButtonNames().back(), short_ ? "確認" : "解析開始");
    }
  }
  // The currency draw: "解析開始" twice hands over once, with the detail and the paying entry.
  GachaScene* g = Open(Id(2), "", 100);
  // Needed before the starts: it stores the count 1 and the cost row. Without it Analyze would
  // take the ten-draw detail and set no CostItem.
  g->GachaConfirmation(1);
  sounds.clear();
  // The first start waits on its sound and delay while the second arrives, so this tests the gate;
  // only one sound and one hand-over may follow.
  g->AnalyzeStart();
  g->AnalyzeStart();
  Until([] { return Current() == "GachaEffect"; });
  ASSERT_EQ(Current(), "GachaEffect");
  auto data = CurrentData();
  EXPECT_EQ(data->GetInt("GachaId"), 2);
  EXPECT_EQ(data->GetInt("GachaDetailId"), 21);
  auto cost = data->Get<std::shared_ptr<api::types::user::Inventory>>("CostItem", nullptr);
  ASSERT_TRUE(cost);
  EXPECT_EQ(cost->Id(), 31);
  // The key is set only for a draw whose ten-draw detail has id 1, so it is absent here and not
  // merely false.
  EXPECT_FALSE(data->Exist("Tutorial"));
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SE/main_SE003.wav"), 1);
  EXPECT_EQ(core::GameManager::PreviewState()->Name(), "Home");  // replaced, not pushed
}

TEST_F(GachaScreenTest, AGachaClosedMeanwhileOrTooManyUnitsRefuseTheDraw) {
  GachaScene* g = Open(Id(3));
  g->GachaConfirmation(1);
  // The end date is moved into the past after the confirmation, so only the check at the start
  // itself can refuse the draw.
  g->CurrentGacha->MutableEndDate().SetSeconds(1577836801);
  g->AnalyzeStart();
  Frames(30);
  EXPECT_EQ(LastMessage(), "解析期間外です。");
  EXPECT_EQ(Current(), "Gacha");
  g = Open(Id(2), "", 100, json::object({{"System_Tutorial_Main", "210"}}), "max_admiral: -97");
  g->GachaConfirmation(1);
  Frames(30);
  EXPECT_TRUE(g->DoNotGachaDialog->IsOpen());
  // The unit limit answers with the screen's own dialog, and neither a price nor a shortage is
  // shown along with it.
  EXPECT_TRUE(shell->dialogs.empty());
}

TEST_F(GachaScreenTest, TheTutorialShowsOnlyItsGachaAfterItsStoryAndTheSpecialOneItsOwn) {
  GachaScene* g = Open(nullptr, "", 100, json::object({{"System_Tutorial_Main", "10"}}));
  // Step 10 alone leads here; no scene data is passed, and LoadView has to cope with that.
  ASSERT_TRUE(g->IsTutorial());
  ASSERT_EQ(g->Gacha.size(), 1u);
  EXPECT_EQ(g->Gacha[0]->Id(), 1);
  EXPECT_EQ(core::AdvStartFields::Get().StartScript, "tutorial2");
  EXPECT_EQ(g->LeftUpText->text, "ANALYZE");
  EXPECT_EQ(g->LeftDownTextSpacing->spacing, 19.0f);
  g->GachaConfirmation(10);
  EXPECT_EQ(LastMessage(), "解析を開始しますか？");
  // Runs the story's exit callback by hand, which is what moves the tutorial from step 10 to 20.
  Run(core::AdvStartFields::Get().OnExit());
  EXPECT_EQ(api::DataManager::User()->Config()->GetInt("System_Tutorial_Main", 0), 20);
  // Special: only the asked gacha while it is held; an unknown one leaves the carousel empty.
  auto special = std::make_shared<core::SceneData>();
  special->Set("SpecialGachaId", 3);
  g = Open(special);
  EXPECT_TRUE(g->IsSpecialGachaCost);
  ASSERT_EQ(g->Gacha.size(), 1u);
  EXPECT_EQ(g->Gacha[0]->Id(), 3);
  special->Set("SpecialGachaId", 99);
  // The same data object is used again with an id that no gacha has. LoadView returns early then,
  // which is why the special flag below stays false.
  g = Open(special);
  EXPECT_TRUE(g->Gacha.empty());
  EXPECT_FALSE(g->IsSpecialGachaCost);
  g->GachaConfirmation(1);  // no gacha: nothing, no failure
  EXPECT_TRUE(shell->dialogs.empty());
}

TEST_F(GachaScreenTest, TheTutorialAndTheSpecialDrawHandOverTheirOwnDetailAndEntryOnce) {
  using Entry = std::shared_ptr<api::types::user::Inventory>;
  // The tutorial's gacha (its ten-draw detail is 1): the explanation is awaited, then the
  // ten-draw goes with the entry of its first cost row, whatever was pressed.
  GachaScene* g = Open(nullptr, "", 100, json::object({{"System_Tutorial_Main", "10"}}));
  ASSERT_TRUE(g->IsTutorial());
  // The step is now 20, yet the draw below still carries Tutorial, because the screen remembered
  // the tutorial when it loaded.
  Run(core::AdvStartFields::Get().OnExit());
  // Analyze takes the tutorial path by this id, so the test sets it on the loaded gacha.
  g->Gacha[0]->MutableDetail10().SetId(1);
  sounds.clear();
  // One draw is asked for, but the hand-over must still name the ten-draw detail, as the tutorial
  // ignores the count.
  g->GachaConfirmation(1);
  LastDialog()->Press("解析開始");
  g->AnalyzeStart();  // again while the first waits
  Frames(30);
  // The start is now held at the explanation: the dialog is open and the screen has not changed.
  // Closing it lets the first start go on.
  ASSERT_TRUE(g->TutorialGachaBeforeDialog->IsOpen());
  EXPECT_EQ(Current(), "Gacha");
  g->TutorialGachaBeforeDialog->Close();
  Until([] { return Current() == "GachaEffect"; });
  ASSERT_EQ(Current(), "GachaEffect");
  auto data = CurrentData();
  EXPECT_EQ(data->GetInt("GachaDetailId"), 1);
  ASSERT_TRUE(data->Get<Entry>("CostItem", nullptr));
  EXPECT_EQ(data->Get<Entry>("CostItem", nullptr)->Id(), 31);
  EXPECT_TRUE(data->GetBool("Tutorial", false));
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SE/main_SE003.wav"), 1);

  // A special ticket's gacha: only its own button, and its one-draw paid by that present.
  auto special = std::make_shared<core::SceneData>();
  special->Set("SpecialGachaId", 3);
  auto ticket = std::make_shared<api::types::user::Inventory>();
  // The same id 36 is used in the stock below, so the entry handed to the screen is also one the
  // player holds.
  ticket->SetId(36);
  special->Set("UserInventory", ticket);
  const std::string present = " items { id: 36 present { detail_type: PRESENT_DETAIL_TYPE_ADMIN name: \"t\" end_date { "
                              "seconds: 4102444799 } reward { type: REWARD_TYPE_ITEM id: 8 count: 1 } } }";
  g = Open(special, present);
  Frames(2);
  engine::Node* buttons = g->GetNode()->Find("Buttons");
  EXPECT_TRUE(buttons->Find("Special")->ActiveSelf());
  EXPECT_FALSE(buttons->Find("One")->ActiveSelf());
  EXPECT_FALSE(buttons->Find("Ten")->ActiveSelf());
  sounds.clear();
  g->SpecialGachaConfirmation();
  ASSERT_EQ(LastMessage(), "解析を開始しますか？");
  LastDialog()->Press("解析開始");
  g->SpecialGachaAnalyzeStart();
  Until([] { return Current() == "GachaEffect"; });
  ASSERT_EQ(Current(), "GachaEffect");
  data = CurrentData();
  EXPECT_EQ(data->GetInt("GachaId"), 3);
  // Here 31 is the id of gacha 3's one-draw detail; the inventory entry 31 seen in the other draws
  // is something else. The entry that pays is 36, the present.
  EXPECT_EQ(data->GetInt("GachaDetailId"), 31);
  ASSERT_TRUE(data->Get<Entry>("CostItem", nullptr));
  EXPECT_EQ(data->Get<Entry>("CostItem", nullptr)->Id(), 36);
  EXPECT_TRUE(data->GetBool("IsSpecialGacha", false));
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SE/main_SE003.wav"), 1);
  // Elsewhere the special button is not offered.
  g = Open(Id(2));
  Frames(2);
  EXPECT_FALSE(g->GetNode()->Find("Buttons/Special")->ActiveSelf());
  EXPECT_TRUE(g->GetNode()->Find("Buttons/One")->ActiveSelf());
}

TEST_F(GachaScreenTest, OnePublicGachaStopsThePagingAndNoneLeavesEmptyCaptionsAndIdleHandlers) {
  // The rows hidden once synced: the screen lists what stays public.
  auto openWith = [this](std::initializer_list<int32_t> hidden) {
    // Home is opened first so that the master data is there to change. The gacha screen is then
    // opened from Home with NextScene, not with a second Arrive, and lists the rows as they were
    // changed.
    Arrive("Home", Records(100));
    for (const auto& g : api::DataManager::Master()->Gachas()->Items())
      if (std::find(hidden.begin(), hidden.end(), g->Id()) != hidden.end())
        g->SetHidden(api::types::master::HiddenStatus::Hidden);
    Run(core::GameManager::NextScene("Gacha", nullptr, core::GameManager::LoadingType::Fast));
    Settle();
    shell->dialogs.clear();
    return Screen<GachaScene>("Gacha");
  };
  GachaScene* g = openWith({2, 3});
  ASSERT_TRUE(g);
  ASSERT_EQ(g->Gacha.size(), 1u);
  // What remains is gacha 1, which the tutorial uses too; the step decides about the tutorial, not
  // the gacha.
  EXPECT_FALSE(g->IsTutorial());
  EXPECT_EQ(g->RightUpText->text, "ANALYZE");
  EXPECT_EQ(g->RightDownText->text, "[ -------- ]");
  EXPECT_EQ(g->RightDownTextSpacing->spacing, 19.0f);
  EXPECT_FALSE(g->InfiniteScrollRect->Enabled());
  EXPECT_FALSE(g->LeftArrow->Enabled());

  g = openWith({1, 2, 3});
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->Gacha.empty());
  EXPECT_FALSE(g->CurrentGacha);
  // No gacha is not the same as one: the fixed "ANALYZE" captions belong to a single entry, and an
  // empty list gives empty texts.
  EXPECT_EQ(g->LeftUpText->text, "");
  EXPECT_EQ(g->RightDownText->text, "");
  EXPECT_FALSE(g->CanOneTicketUse());
  // Each of these handlers asks for the centre gacha and gets null; they must end without a
  // dialog, a change of screen or a failure.
  g->OnMoveAnimationEnd();
  g->GachaConfirmation(1);
  g->AnalyzeStart();
  Frames(30);
  EXPECT_EQ(Current(), "Gacha");
  EXPECT_TRUE(shell->dialogs.empty());
}

TEST_F(GachaScreenTest, CarouselItemsFadeWithTheirDistanceAndASingleGachaShowsOnlyAtTheCentre) {
  GachaScene* g = Open(Id(2));
  ASSERT_FALSE(g->InfiniteScroll->itemList.empty());
  auto* item = g->InfiniteScroll->itemList.front()->GetComponent<gacha::gacha::CurveItems>();
  auto* strip = g->InfiniteScroll->GetNode()->GetRectTransform();
  struct Case {
    float x;
    float alpha;
    float title;
  };
  // Position 1 with pages 600 wide: one page off, then 0.7 and 0.75 pages off.
  for (const Case& c : {Case{0, 0.4f, 0}, Case{-180, 0.58f, 1}, Case{-150, 0.55f, 0}}) {
    SCOPED_TRACE(c.x);
    item->UpdateItem(1);
    // Moving the strip changes the distance to the centre: position 1 lies 600 to the side, so x =
    // -180 leaves 420, which is 0.7 of a page.
    strip->SetAnchoredPosition({c.x, strip->AnchoredPosition().y});
    item->Update();
    EXPECT_NEAR(item->CanvasGroup()->alpha, c.alpha, 1e-4);
    EXPECT_EQ(item->TextCanvasGroup()->alpha, c.title);
  }
  EXPECT_EQ(item->Index, 1);
  item->UpdateItem(-1);
  // The position wraps like the page index: -1 among three gachas is entry 2.
  EXPECT_EQ(item->Index, 2);
  // One gacha: other positions show no picture and the dummy banner.
  auto special = std::make_shared<core::SceneData>();
  special->Set("SpecialGachaId", 3);
  g = Open(special);
  auto* single = g->InfiniteScroll->itemList.front()->GetComponent<gacha::gacha::CurveItems>();
  auto* banner = g->InfiniteScroll->itemList.front()->GetComponent<gacha::gacha::CurveBannerItems>();
  // By the wrapping rule position 2 would show the only gacha again, so the items have to look at
  // the position itself to leave the neighbours empty.
  single->UpdateItem(2);
  banner->UpdateItem(2);
  EXPECT_FALSE(single->Thumbnail->GetNode()->ActiveSelf());
  EXPECT_EQ(banner->Banner->sprite, g->DummyBanner);
  single->UpdateItem(0);
  // Back at position 0 the same item must show its picture again, so hiding it was not final.
  EXPECT_TRUE(single->Thumbnail->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace kavro::scenes::shop
