/*
 * Checks the extension dialogs from opening to purchase, with a real shell component beside the
 * test shell. Enter arrives at a screen with given records and builds that component once. The
 * tests then open a dialog through the menu, the header or the shell's opener, and compare the
 * counts, the messages, the sounds and the requests sent. In these records a step costs 30 and the
 * master row has id 30, so the same number stands for a price in one check and for an item in
 * another.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "binding/data_binding.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_test_support.h"
#include "screens/gacha_shop/gear_scroll_item.h"
#include "screens/gacha_shop/gear_scroll_view.h"
#include "screens/gacha_shop/limit_extend.h"
#include "screens/gacha_shop/shop_test_support.h"
#include "shell/game_scene.h"
#include "shell/game_scene_layout.h"
#include "shell/layout_nodes.h"
#include "testing/layout_audit_test_support.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::shop {
namespace {

using shop::dialogs::AdmiralLimitExtend;
using shop::dialogs::BattlearkLimitExtend;
using shop::dialogs::LimitExtend;

// The shop's screens with the shell's own box maker and header openers beside the test shell.
class LimitExtendTest : public testing::ShopScreenTest {
 protected:
  void SetUp() override {
    ShopScreenTest::SetUp();
    StandIn({"BattlearkBox"});
  }
  void Enter(const std::string& address, const std::string& records) {
    Arrive(address, records);
    // A test may enter several times, as the loop over the currency cases does; the shell and the
    // dialogs built under it are then kept.
    if (game::GameScene::Instance) return;
    // The shell's canvas and its dialog layer, drawn above the screens.
    engine::Node* node = scenes::layout::Rect("Shell", nullptr, {960, 540}, {1920, 1080});
    engine::SceneManager::MoveNodeToScene(node, engine::SceneManager::GetSceneByName("Game"));
    // Inactive until the message box template and the dialog layer are assigned, so the shell
    // component does not wake without them.
    node->SetActive(false);
    node->AddComponent<engine::ui::Canvas>();
    shellScene = node->AddComponent<game::GameScene>();
    shellScene->MessageBoxPrefab = game::BuildDialogBoxTemplate(node, false);
    engine::Node* boxes = scenes::layout::Rect("DialogBoxs", node, {0, 0}, {1920, 1080});
    auto* layer = boxes->AddComponent<engine::ui::Canvas>();
    layer->overrideSorting = true;
    // The extension dialogs read this order when they are built and place themselves at 99.
    layer->sortingOrder = 100;
    shellScene->DialogBoxs = boxes;
    node->SetActive(true);
  }
  static std::string ShellMessage() {
    auto* box = game::GameScene::Instance->LastMessageBox();
    // Gives an empty text when no box is there, so a missing message fails the comparison instead
    // of crashing.
    return box && box->Description ? box->Description->text : "";
  }
  static bool Plus(LimitExtend* e) { return e->Buttons[0]->interactable; }

  game::GameScene* shellScene = nullptr;
};

TEST_F(LimitExtendTest, TheShellOpensEachDialogBelowTheCapFromTheMenuAndOverTheBoxes) {
  Enter("Shop", Records(100, "max_admiral: 995 max_battleark: 1000"));
  // From the menu's admiral entry: 995 opens at 1000 and plus refuses further steps.
  auto* view = Screen<shop::GearScrollView>("Shop");
  // Waits for the opening sweep to end and for an entry to come to rest. The frame limit keeps a
  // list that never settles from hanging the test.
  for (int i = 0; i < 80 && (view->IsOpening() || view->SelectedItem < 0); ++i) Frames(1);
  shop::GearScrollItem* admiral = nullptr;
  for (auto* item : view->Items())
    if (item->ShopName == "AdmiralLimit" && !admiral) admiral = item;
  // Ten entries make a cycle, so this is the distance to the admiral entry in the middle copy:
  // with index 3 and entry 12 selected, 13 - 12 is one step forward.
  view->Move(admiral->Index % 10 + 10 - view->SelectedItem);
  // Move sets SelectedItem to -1 at once, so this waits for the new rest and not the old one.
  for (int i = 0; i < 120 && view->SelectedItem < 0; ++i) Frames(1);
  Run(view->Items()[static_cast<size_t>(view->SelectedItem)]->Select());
  Frames(30);
  AdmiralLimitExtend* a = shop::dialogs::ShellAdmiralLimitExtend();
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->Dialog->IsOpen());
  EXPECT_EQ(a->AfterLimit, 1000);
  // The 100 held would pay for two steps at 60, so it is the cap of 1000 that refuses here and not
  // the currency.
  a->PlusAdmiralLimitCount();
  EXPECT_EQ(a->FiveCounter, 5);
  EXPECT_TRUE(core::binding::DataBinding::Contains("AdmiralLimitExtend"));
  a->Dialog->Close();
  Frames(30);
  // At 1000 the battleark one gives the shell's message instead.
  game::GameScene::Instance->BattlearkLimitExtendDialogOpen();
  EXPECT_EQ(ShellMessage(), "これ以上拡張することはできません。");
  // Over the boxes, through the header's extension part; the preserved root stays meanwhile.
  for (const char* box : {"AdmiralBox", "BattlearkBox"}) {
    SCOPED_TRACE(box);
    // Changing the screen must not remove the published root, since the dialog belongs to the
    // shell and not to the shop screen.
    Run(core::GameManager::NextScene(box, nullptr, core::GameManager::LoadingType::Fast));
    Settle();
    EXPECT_TRUE(core::binding::DataBinding::Contains("AdmiralLimitExtend"));
    game::GameScene::Instance->ExtendDialogOpen();
    Frames(30);
  }
  EXPECT_EQ(ShellMessage(), "これ以上拡張することはできません。");
}

TEST_F(LimitExtendTest, AnExtensionBuysItsStepsAndTheNextOpeningStartsAgainAtFive) {
  struct Case {
    int ravEzede;
    bool plus;
    std::string message;
  };
  // The amounts sit on the edges: 60 pays exactly two steps, 30 exactly one, and 29 is one short
  // of a single step.
  for (const Case& c : {Case{60, true, "所持上限を拡張しました。"}, Case{30, false, "所持上限を拡張しました。"},
                        Case{29, false, "アークプリズムが不足しています。"}}) {
    SCOPED_TRACE(c.ravEzede);
    Enter("Shop", Records(c.ravEzede, "max_admiral: 990"));
    game::GameScene::Instance->AdmiralLimitExtendDialogOpen();
    AdmiralLimitExtend* a = shop::dialogs::ShellAdmiralLimitExtend();
    Frames(30);
    EXPECT_EQ(Plus(a), c.plus);
    // Called in every case, also where the button is off, so the count of 5 afterwards shows that
    // Plus itself refuses.
    a->PlusAdmiralLimitCount();
    const int steps = c.plus ? 2 : 1;
    EXPECT_EQ(a->FiveCounterDisplay, c.plus ? "10" : "05");
    // Drops the sounds made so far, so that the lists below hold only those of Extend.
    sounds.clear();
    Run(a->Extend());
    EXPECT_EQ(LastMessage(), c.message);
    // The message has to hang on the dialog layer, or it could be drawn beneath the dialog's own
    // canvas.
    EXPECT_EQ(LastDialog()->spec.parent.Get(), game::GameScene::Instance->DialogBoxs.Get());
    Frames(30);
    EXPECT_FALSE(a->Dialog->IsOpen());
    if (c.ravEzede < 30) {
      // The refusal comes before the request, so nothing is sent and only the one sound is heard.
      EXPECT_TRUE(Batches().empty());
      EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE002.wav"}));
      continue;
    }
    // The request counts steps and not slots: ten slots go out as count 2, and the profile then
    // reads 990 + 10 = 1000.
    EXPECT_EQ(Sent("ActionBuyShop"),
              (std::vector<std::string>{"items { item_id: 30 count: " + std::to_string(steps) + " }"}));
    EXPECT_EQ(Profile()->MaxAdmiral(), 990 + 5 * steps);
    EXPECT_EQ(RavEzede(), c.ravEzede - 30 * steps);
    EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE003.wav", "SE/main_SE009.wav"}));
    EXPECT_EQ(Spends().back(), "AdmiralExtend:30");
    EXPECT_EQ(a->FiveCounter, 5);
    // The reset adds five to the new limit: 1005 after two steps, 1000 after one.
    EXPECT_EQ(a->AfterLimit, 990 + 5 * steps + 5);
  }
}

// Over the shop screen, by pointer: plus and minus step the count, the close button and the
// backdrop beside the window close the dialog, OK buys; at the cap the shell's message box
// closes by its own button.
TEST_F(LimitExtendTest, TheDialogAndTheCapsMessageActByPointerOverTheScreen) {
  Enter("Shop", Records(100, "max_admiral: 990 max_battleark: 1000"));
  // Each opening also checks the layout, so the reopened dialog is held to the same rules as the
  // first.
  auto open = [] {
    game::GameScene::Instance->AdmiralLimitExtendDialogOpen();
    Frames(30);
    kavro::testing::ExpectSoundLayout();
  };
  open();
  AdmiralLimitExtend* a = shop::dialogs::ShellAdmiralLimitExtend();
  ASSERT_TRUE(a && a->Dialog->IsOpen());
  // Closing only hides the extension dialog, so this node can be used again after each reopening.
  engine::Node* window = a->Dialog->WindowRect->GetNode();
  TapNode(window->Find("Plus"));
  EXPECT_EQ(a->FiveCounter, 10);
  TapNode(window->Find("Minus"));
  EXPECT_EQ(a->FiveCounter, 5);
  TapNode(a->Dialog->CloseButton->GetNode());
  Frames(30);
  EXPECT_FALSE(a->Dialog->IsOpen());
  open();
  // A point near the corner of the screen lies outside the window, so the tap lands on the
  // backdrop.
  engine::ui::testing::Pointer([](double dt) { engine::MainLoop::Tick(dt); }).TapAt({20, 20});
  Frames(30);
  EXPECT_FALSE(a->Dialog->IsOpen());
  open();
  TapNode(window->Find("OK"));
  // The OK handler first waits for a sound and a delay, so the request appears only some frames
  // after the tap.
  Until([&] { return !Sent("ActionBuyShop").empty(); });
  // The count is 1 because each opening starts again at five slots, whatever was tapped before.
  EXPECT_EQ(Sent("ActionBuyShop"), (std::vector<std::string>{"items { item_id: 30 count: 1 }"}));

  game::GameScene::Instance->BattlearkLimitExtendDialogOpen();
  Frames(30);
  auto* box = game::GameScene::Instance->LastMessageBox();
  ASSERT_TRUE(box && box->IsOpen());
  EXPECT_EQ(ShellMessage(), "これ以上拡張することはできません。");
  kavro::testing::ExpectSoundLayout();
  // Unlike the extension dialog, the message box is destroyed when it closes. The reference then
  // reads null, while the raw pointer must not be used after the tap.
  engine::Ref<controls::dialogbox::DialogBox> message(box);
  TapNode(box->Buttons.front()->GetNode());
  Frames(30);
  EXPECT_FALSE(message.Get());
}

TEST_F(LimitExtendTest, WithoutItsMasterRowTheStepIsFreeAndTheRequestNamesTheFallbackRow) {
  Enter("Shop", Records(100));
  auto& rows = api::DataManager::Master()->Shops()->Items();
  // The row has to go before the first opening: the price is read only when the dialog wakes, and
  // a later removal would leave StepCost at the old value.
  std::erase_if(rows, [](const auto& r) { return r && r->Type() == api::types::master::ShopType::BattlearkExtend; });
  game::GameScene::Instance->BattlearkLimitExtendDialogOpen();  // the first activation reads the price
  BattlearkLimitExtend* b = shop::dialogs::ShellBattlearkLimitExtend();
  EXPECT_EQ(b->StepCost(), 0);
  shell->answers = {api::testing::kTitle};
  Run(b->Extend());
  ASSERT_FALSE(Sent("ActionBuyShop").empty());
  // The subclass's fixed id 4 takes the place of the missing row's id, with the untouched count of
  // one step.
  EXPECT_EQ(Sent("ActionBuyShop").front(), "items { item_id: 4 count: 1 }");
  // Extend records a spend only when it has a row to take the price from.
  EXPECT_TRUE(Spends().empty());
}

}  // namespace
}  // namespace kavro::scenes::shop
