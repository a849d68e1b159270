/*
 * Runs the deck formation screen against written-out deck records and checks what it shows, what
 * it saves through SetUserDeck and which screen it opens. Open enters the screen, then Drop,
 * OpenSlot or the pointer act on the cards, and Settle comes before the outcome is read. A card
 * has two numbers: Index, which a drag leaves alone, and GetIndex, its present position. Drags
 * change positions only, and a save writes the deck in position order. Visits to other screens are
 * ended by Answer, after which Formation() has to be fetched again.
 */
#include <gtest/gtest.h>

#include "framework/adv_start_fields.h"
#include "screens/formation/deck_slider.h"
#include "screens/formation/formation_test_support.h"
#include "screens/formation/unit_card.h"
#include "shell/game_scene.h"

namespace kavro::scenes::formation::testing {
namespace {

using StageStoryType = adv::manager::StageStoryType;

// Deck 1: 11/21 in slot 0, 12/22 in slot 1, flagship slot 1; deck 2: 13/23 in slot 0.
const std::string kTwoDecks = kFormationRecords + " decks {" + DeckText(1, {11, 12, 0, 0, 0, 0}, {21, 22, 0, 0, 0, 0}, 1) +
                              DeckText(2, {13, 0, 0, 0, 0, 0}, {23, 0, 0, 0, 0, 0}, 0) + "}";

// Turns the six fixed slots into a vector, so that a test can compare them with a plain list of
// ids.
std::vector<int64_t> Ids(const std::array<int64_t, 6>& a) { return {a.begin(), a.end()}; }

// The framework builds a new fixture for each test, but the cases looped over inside one test
// share it. Those loops therefore call Open again for each case to start from an unedited deck.
class FormationTest : public FormationScreenTest {
 public:
  // Null data stands for entering without any hand-off. The records replace the default two decks
  // as a whole, so a test that passes its own must include kFormationRecords again.
  void Open(std::shared_ptr<core::SceneData> data = nullptr, const std::string& records = kTwoDecks,
            json config = json::object({{"System_Tutorial_Main", "210"}})) {
    Enter(FormationScene::kSceneName, std::move(data), records, config);
    ASSERT_EQ(Current(), FormationScene::kSceneName);
  }
  // Takes card numbers, not positions, and swaps through DragDrop directly without any pointer
  // movement. After Drop(1, 0) on a fresh screen, card 1 stands at position 0 and card 0 at
  // position 1.
  static void Drop(int dropped, int target) {
    auto* s = Formation();
    s->DragDrop->Swap(s->UnitCards[static_cast<size_t>(dropped)].Get(), s->UnitCards[static_cast<size_t>(target)].Get());
    Settle();
  }
  // Clicks the card's face. On the card whose status window is already open, the same click asks
  // for the window to close.
  static void OpenSlot(int slot) {
    Formation()->UnitCards[static_cast<size_t>(slot)]->UnitCardItem->OnPointerClick();
    Settle();
  }
  // Stores the value as an int. A key of another type counts as absent, which is why ids are
  // handed over through With as int64_t instead.
  static std::shared_ptr<core::SceneData> Bag(const char* key, int value) { return With(key, value); }
};

TEST_F(FormationTest, TheDeckNumberOpensAStoredDeckAndAKeyOfAnotherTypeCountsAsAbsent) {
  struct Case {
    std::shared_ptr<core::SceneData> data;
    int deck;
  };
  // Only Type has the wrong type here. DeckNo beside it must still be read, so one bad key does
  // not spoil the rest of the data.
  auto wrongType = Bag("DeckNo", 2);
  wrongType->Set("Type", 2);  // a number, not the story type
  // No data, the number 0 and the number 9, for which no deck is stored, all fall back to deck 1;
  // only the stored 2 is taken.
  for (const Case& c : {Case{nullptr, 1}, Case{Bag("DeckNo", 0), 1}, Case{Bag("DeckNo", 9), 1}, Case{wrongType, 2}}) {
    SCOPED_TRACE(c.deck);
    Open(c.data);
    auto* s = Formation();
    EXPECT_EQ(s->DeckNo(), c.deck);
    EXPECT_EQ(s->Deck->DeckNo(), c.deck);
    EXPECT_FALSE(s->IsBattleStart);
    EXPECT_EQ(s->StageNo, 0);
    EXPECT_EQ(s->Type, StageStoryType::StoryBattle);
  }
  EXPECT_EQ(Bar().Title->text, "<size=27>艦隊編成</size>");
}

// By pointer: a card dragged onto another swaps with that card, in either column, and the
// others keep their slots.
TEST_F(FormationTest, ACardDraggedOntoAnotherByPointerSwapsWithThatCard) {
  for (auto [dropped, target] : {std::pair{1, 0}, std::pair{0, 3}, std::pair{5, 4}}) {
    SCOPED_TRACE(std::to_string(dropped) + " onto " + std::to_string(target));
    // A new visit for each pair puts the cards back in their first order, which the expected
    // positions below start from.
    Open();
    auto* s = Formation();
    auto* moved = s->UnitCards[static_cast<size_t>(dropped)].Get();
    auto* covered = s->UnitCards[static_cast<size_t>(target)].Get();
    // Both centres are taken before the press, because the dragged card moves away from its place
    // afterwards.
    const engine::Vector2 from = Centre(moved->UnitCardItem->GetNode());
    const engine::Vector2 to = Centre(covered->UnitCardItem->GetNode());
    engine::ui::EventSystem::Press(from);
    Frames(1);
    // Moves in ten steps of a tenth with a frame after each, so the drag is seen under way. At
    // step 10, t is 1 and the pointer is exactly on the target.
    for (int step = 1; step <= 10; ++step) {
      const float t = static_cast<float>(step) / 10;
      engine::ui::EventSystem::Move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      Frames(1);
    }
    engine::ui::EventSystem::Release(to);
    Settle();
    for (int i = 0; i < 6; ++i) {
      // The two cards trade numbers and the others keep theirs. For 5 onto 4, card 5 expects 4,
      // card 4 expects 5, and cards 0 to 3 expect their own.
      const int expected = i == dropped ? target : i == target ? dropped : i;
      EXPECT_EQ(s->UnitCards[static_cast<size_t>(i)]->GetIndex(), expected) << "card " << i;
    }
    // The dropped card must also rest at the place of its new position, not where the pointer let
    // go of it.
    EXPECT_EQ(moved->GetNode()->GetRectTransform()->AnchoredPosition(), s->DragDrop->GetPosition(moved));
  }
}

TEST_F(FormationTest, DraggingMovesPositionsOnlyAndTheSortedDeckAndFlagshipFollowThem) {
  Open();
  auto* s = Formation();
  // Set by hand, so that finding it false later proves that the drag cleared it.
  s->IsDecision = true;
  Drop(1, 0);
  EXPECT_EQ(s->UnitCards[1]->Index(), 1);
  EXPECT_EQ(s->UnitCards[1]->GetIndex(), 0);
  // The deck itself is untouched by the drag; only SortedDeck below applies the positions, giving
  // 12 before 11.
  EXPECT_EQ(Ids(s->Deck->Admirals()), (std::vector<int64_t>{11, 12, 0, 0, 0, 0}));
  auto sorted = s->SortedDeck();
  EXPECT_EQ(Ids(sorted->Admirals()), (std::vector<int64_t>{12, 11, 0, 0, 0, 0}));
  EXPECT_EQ(Ids(sorted->Battlearks()), (std::vector<int64_t>{22, 21, 0, 0, 0, 0}));
  // The flagship was slot 1, held by card 1. That card now stands at position 0, so the flagship
  // number follows it there.
  EXPECT_EQ(sorted->FlagShip(), 0);
  EXPECT_FALSE(s->IsDecision);
  EXPECT_TRUE(s->IsDeckEdited());
  // The saved deck's flag_ship is the flagship's position.
  s->Ok();
  Settle();
  ASSERT_EQ(Sent("SetUserDeck").size(), 1u);
  // 0 is the default: the text form leaves it out.
  EXPECT_EQ(Sent("SetUserDeck")[0].find("flag_ship"), std::string::npos) << Sent("SetUserDeck")[0];
  EXPECT_NE(Sent("SetUserDeck")[0].find("admiral_1: 12"), std::string::npos);
  EXPECT_EQ(LastDialog()->spec.message, "編成内容を保存しました");
  // The stored deck already has 12 in slot 0 after the save. Cards left in their dragged positions
  // would swap the ids a second time.
  EXPECT_EQ(s->UnitCards[1]->GetIndex(), 1) << "the saved deck is in card order";
}

TEST_F(FormationTest, OnlyABackStepWithAnEditAsksAndTheAnswerDecides) {
  struct Case {
    const char* answer;  // empty: the close button
    std::string screen;
    size_t saves;
  };
  // Discard leaves without saving, the close button stays without saving, and save leaves after
  // one request.
  for (const Case& c : {Case{"破棄", "Home", 0}, Case{"", "Formation", 0}, Case{"保存", "Home", 1}}) {
    SCOPED_TRACE(c.answer);
    Open();
    Drop(1, 0);
    const size_t before = shell->dialogs.size();
    // The back step waits for the dialog's answer, so it is started without being waited for; the
    // three frames let the dialog appear.
    engine::Forget(core::GameManager::BackScene(std::shared_ptr<core::SceneData>()));
    Frames(3);
    ASSERT_EQ(shell->dialogs.size(), before + 1);
    EXPECT_EQ(LastDialog()->spec.message, "編成内容が保存されていません。\n現在の編成内容を保存しますか？");
    if (*c.answer) {
      LastDialog()->Press(c.answer);
    } else {
      LastDialog()->Close();
    }
    Settle();
    EXPECT_EQ(Current(), c.screen);
    EXPECT_EQ(Sent("SetUserDeck").size(), c.saves);
  }
  // Forward changes never ask.
  Open();
  Drop(1, 0);
  const size_t before = shell->dialogs.size();
  Formation()->NextScene("AdmiralBox");
  Settle();
  EXPECT_EQ(Current(), "AdmiralBox");
  EXPECT_EQ(shell->dialogs.size(), before);
  // The fallback is -1, so a 0 here means that the key was really handed over.
  EXPECT_EQ(Opened()->GetInt("Count", -1), 0);
}

TEST_F(FormationTest, ComingBackUndecidedRestoresTheIdsByPositionAndAfterASaveTheStoredDeck) {
  Open();
  Drop(1, 0);
  Formation()->NextScene("AdmiralBox");
  Settle();
  Answer(nullptr);
  ASSERT_EQ(Current(), FormationScene::kSceneName);
  auto* s = Formation();
  // The ids come back in the order they were dragged to, not in the stored order 11, 12.
  EXPECT_EQ(Ids(s->Deck->Admirals()), (std::vector<int64_t>{12, 11, 0, 0, 0, 0}));
  EXPECT_EQ(s->Deck->Name(), "第1");
  EXPECT_EQ(s->Deck->FlagShip(), 0);
  // The handed-over ids are taken out of the scene data once they are used.
  EXPECT_FALSE(CurrentData()->Exist("AdmiralIds"));
  // Restoring does not count as storing: 12, 11 still differs from the stored 11, 12, so the edit
  // can be saved now.
  EXPECT_TRUE(s->IsDeckEdited());
  s->Ok();
  Settle();
  s->NextScene("AdmiralBox");
  Settle();
  // After a save there is nothing undecided to carry along. Without the ids, coming back loads the
  // stored deck, which counts as unedited.
  EXPECT_FALSE(core::GameManager::PreviewState()->Data->Exist("AdmiralIds"));
  Answer(nullptr);
  EXPECT_FALSE(Formation()->IsDeckEdited());
  EXPECT_EQ(Ids(Formation()->Deck->Admirals()), (std::vector<int64_t>{12, 11, 0, 0, 0, 0}));
}

TEST_F(FormationTest, TheRulesComeInOrderAndTheCostLimitIsStrict) {
  struct Case {
    const char* name;
    std::string decks;
    bool battle;
    std::string message;  // empty: saved
    bool costLack;
  };
  const std::string other = DeckText(2, {13, 0, 0, 0, 0, 0}, {23, 0, 0, 0, 0, 0}, 0);
  // An admiral in a slot without a battleark is not a whole unit, so this deck cannot sortie.
  const std::string brokenOther = DeckText(2, {13, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0);
  // The two empty-deck cases differ only in whether deck 2 can sortie. The next four run in battle
  // mode, where the lone parts are named in the message. The last two set the cost against the
  // limit of 30: 36 is refused, exactly 30 is saved.
  const Case cases[] = {
      {"empty, no other deck can sortie", DeckText(1, {}, {}, -1) + brokenOther, false,
       "出撃可能な編成が無くなるため保存することが出来ません", false},
      {"empty, another deck can sortie", DeckText(1, {}, {}, -1) + other, false, "", false},
      {"battle mode, only the support", DeckText(1, {0, 0, 0, 0, 0, -1}, {0, 0, 0, 0, 0, -1}, -1) + other, true,
       "ユニットが編成されていません", false},
      {"lone admiral and lone battleark", DeckText(1, {11, 0, 0, 0, 0, 0}, {0, 22, 0, 0, 0, 0}, 0) + other, true,
       "アドミラル・バトルアークが編成されていません", false},
      {"lone battleark", DeckText(1, {11, 0, 0, 0, 0, 0}, {21, 22, 0, 0, 0, 0}, 0) + other, true,
       "アドミラルが編成されていません", false},
      {"lone admiral", DeckText(1, {11, 12, 0, 0, 0, 0}, {21, 0, 0, 0, 0, 0}, 0) + other, true,
       "バトルアークが編成されていません", false},
      {"cost 36 above 30", DeckText(1, {13, 12, 0, 0, 0, 0}, {23, 22, 0, 0, 0, 0}, 0) + other, false, "", true},
      {"cost 30 at the limit", DeckText(1, {13, 14, 0, 0, 0, 0}, {23, 21, 0, 0, 0, 0}, 0) + other, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = Bag("DeckNo", 1);
    if (c.battle) data->Set("BattleStart", true);
    data->Set("Type", StageStoryType::BattleOnly);
    Open(data, kFormationRecords + " decks {" + c.decks + "}");
    const size_t before = shell->dialogs.size();
    Formation()->Ok();
    Settle();
    // A case counts as saved when it expects neither a message nor the cost window, so each
    // refusal also checks that no request went out.
    const bool saved = c.message.empty() && !c.costLack;
    EXPECT_EQ(Sent("SetUserDeck").size(), saved ? 1u : 0u);
    // With another screen current there is no formation to ask, and that counts as no cost window.
    EXPECT_EQ(Formation() && Formation()->CostLack->IsOpen(), c.costLack);
    if (!c.message.empty()) {
      ASSERT_EQ(shell->dialogs.size(), before + 1);
      EXPECT_EQ(LastDialog()->spec.message, c.message);
      EXPECT_EQ(LastDialog()->ButtonNames(), (std::vector<std::string>{"OK"}));
    }
    if (c.costLack) {
      // Over the limit, the bound cost text is wrapped in red.
      EXPECT_EQ(Bound("DeckCost"), "<color=#F00>36</color>");
    }
  }
}

// Both decks can sortie at first, so emptying deck 1 is allowed because deck 2 remains. Emptying
// deck 2 must then be refused, which works only if the check uses the deck 1 just saved and not
// the one loaded at the start.
TEST_F(FormationTest, ASecondSaveInOneVisitSeesTheFirstSoOneDeckCanAlwaysSortie) {
  Open(nullptr, kFormationRecords + " decks {" + DeckText(1, {11, 0, 0, 0, 0, 0}, {21, 0, 0, 0, 0, 0}, 0) +
                    DeckText(2, {12, 0, 0, 0, 0, 0}, {22, 0, 0, 0, 0, 0}, 0) + "}");
  auto* s = Formation();
  s->Clear();
  Settle();
  EXPECT_EQ(s->Deck->Name(), "艦隊 1");
  // A cleared deck is not all zeros: the last slot keeps -1, the support's marker.
  EXPECT_EQ(Ids(s->Deck->Admirals()), (std::vector<int64_t>{0, 0, 0, 0, 0, -1}));
  s->Ok();
  Settle();
  ASSERT_EQ(Sent("SetUserDeck").size(), 1u);
  s->ChangeDeck(2, false, true);
  Settle();
  ASSERT_EQ(s->DeckNo(), 2);
  s->Clear();
  Settle();
  s->Ok();
  Settle();
  // The count still includes the first save, so 1 means that the second was refused.
  EXPECT_EQ(Sent("SetUserDeck").size(), 1u);
  EXPECT_EQ(LastDialog()->spec.message, "出撃可能な編成が無くなるため保存することが出来ません");
}

TEST_F(FormationTest, ASwitchAwayFromAnEditedDeckAsksAndTheCloseButtonKeepsTheDeck) {
  Open();
  auto* s = Formation();
  // Choosing the deck already shown is not a switch.
  s->ChangeDeck(1, false, false);  // the deck shown: nothing
  Settle();
  Drop(1, 0);
  s->ChangeDeck(2, false, false);
  Settle();
  EXPECT_EQ(LastDialog()->spec.message, "編成内容が保存されていません。\n現在の編成内容を保存しますか？");
  LastDialog()->Close();
  Settle();
  // Closing the question cancels the switch but keeps the edit, which is why the next attempt asks
  // again.
  EXPECT_EQ(s->DeckNo(), 1);
  s->ChangeDeck(2, false, false);
  Settle();
  LastDialog()->Press("破棄");
  Settle();
  EXPECT_EQ(s->DeckNo(), 2);
  EXPECT_EQ(Ids(s->Deck->Admirals()), (std::vector<int64_t>{13, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s->UnitCards[1]->GetIndex(), 1) << "cards back in their first order";
}

TEST_F(FormationTest, TheClearAsksOnceAndKeepsTheDeckNumber) {
  Open(Bag("DeckNo", 2));
  auto* s = Formation();
  const size_t before = shell->dialogs.size();
  // The clear is asked for twice in a row, through the game scene's hook and directly. Only one
  // dialog may open while the first question is pending.
  game::GameScene::Hooks().formationClearConfirmation();
  s->ClearConfirmation();
  ASSERT_EQ(shell->dialogs.size(), before + 1);
  EXPECT_EQ(LastDialog()->ButtonNames(), (std::vector<std::string>{"いいえ", "はい"}));
  LastDialog()->Press("はい");
  Settle();
  // The number must survive the clear, as it decides which stored deck a later save replaces; the
  // new name is built from it.
  EXPECT_EQ(s->Deck->DeckNo(), 2);
  EXPECT_EQ(s->Deck->Name(), "艦隊 2");
  EXPECT_EQ(Ids(s->Deck->Battlearks()), (std::vector<int64_t>{0, 0, 0, 0, 0, -1}));
  EXPECT_EQ(s->Deck->FlagShip(), -1);
  s->ClearConfirmation();
  EXPECT_EQ(shell->dialogs.size(), before + 2) << "a new question once the first is gone";
}

TEST_F(FormationTest, TheDecideButtonStartsTheStageByItsType) {
  struct Case {
    StageStoryType type;
    int stage;
    std::string screen;
    std::string script;
  };
  // One record serves all the cases and is compared by pointer, so the next screen must receive
  // this very object.
  auto support = std::make_shared<api::types::user::Support>();
  support->SetUserName("友");
  for (const Case& c : {Case{StageStoryType::BattleOnly, 102, "Battle", ""}, Case{StageStoryType::StoryBattle, 101, "ADVScene", "stage1-1"},
                        Case{StageStoryType::StoryOnly, 999, "ADVScene", ""}}) {
    SCOPED_TRACE(c.stage);
    Open(Sortie(c.stage, c.type, support));
    EXPECT_TRUE(Formation()->IsBattleStart);
    Formation()->Ok();
    Formation()->Ok();  // a second tap while the first runs
    Settle();
    EXPECT_EQ(Sent("SetUserDeck").size(), 1u);
    ASSERT_EQ(Current(), c.screen);
    auto data = CurrentData();
    EXPECT_EQ(data->GetInt("DeckNo"), 1);
    EXPECT_EQ(data->GetInt("Stage"), c.stage);
    EXPECT_EQ(data->Get<std::shared_ptr<api::types::user::Support>>("SupportUser"), support);
    EXPECT_EQ(data->Get<StageStoryType>("Type"), c.type);
    if (c.screen == "ADVScene") {
      // The fallback "-" tells a missing key from an empty script, which is what stage 999
      // expects.
      EXPECT_EQ(data->GetString("StartScript", "-"), c.script);
      // The fallback is true, so a missing key fails. Even the StoryOnly case hands over false.
      EXPECT_FALSE(data->GetBool("IsStoryOnly", true));
    }
  }
}

TEST_F(FormationTest, TheStatusWindowDecidesWholeUnitsOnlyAndKeepsTheSupportMarker) {
  Open(Sortie(102, StageStoryType::BattleOnly));
  auto* s = Formation();
  OpenSlot(0);
  ASSERT_EQ(s->SelectedUnitIndex(), 0);
  EXPECT_TRUE(s->StatusWindow->IsOpen());
  // Only an admiral left: refused, naming the battleark.
  s->SelectedUnit->Battleark = nullptr;
  // The refusal shows as a false result as well as a dialog, so a caller can tell that the unit
  // was not decided.
  EXPECT_FALSE(Run(s->TryDecideUnitAsync()));
  EXPECT_EQ(LastDialog()->spec.message, "バトルアークがセットされていないため、\n決定することができません。");
  // Removed: decided, the slot empties.
  s->UnitRemove();
  // The removal touches only the selected unit. The deck's slot empties once the window is
  // decided, as checked below.
  EXPECT_TRUE(s->IsSelectedUnitEdited());
  s->DecideStatusWindow();
  Settle();
  Frames(30);  // the close animation
  EXPECT_EQ(s->Deck->Admirals()[0], 0);
  EXPECT_FALSE(s->StatusWindow->IsOpen());
  // -1 stands for no selected slot.
  EXPECT_EQ(s->SelectedUnitIndex(), -1);
  // The support slot (the first without an admiral): the flagship is refused, a decision leaves
  // the deck as it is.
  ASSERT_TRUE(s->Deck->Units()[0]->IsSupport);
  const auto before = Ids(s->Deck->Admirals());
  OpenSlot(0);
  s->SetFlagShip();
  Settle();
  EXPECT_EQ(LastDialog()->spec.message, "ユニットが編成されていないため、旗艦に設定できません。");
  s->SelectedUnit->SetAdmiral(13);
  s->SelectedUnit->SetBattleark(23);
  // The decision is accepted, yet the ids stay the same: a whole unit put into the support slot
  // must not displace the support.
  EXPECT_TRUE(Run(s->TryDecideUnitAsync()));
  EXPECT_EQ(Ids(s->Deck->Admirals()), before);
  EXPECT_TRUE(s->Deck->Units()[0]->IsSupport);
}

// By pointer: the open status window leaves every card tappable (another card swaps its
// content, its own card closes it), and its buttons beside the cards act.
TEST_F(FormationTest, TheStatusWindowLeavesTheCardsTappableAndItsButtonsActByPointer) {
  Open();
  auto* s = Formation();
  auto face = [s](int slot) { return s->UnitCards[static_cast<size_t>(slot)]->UnitCardItem->GetNode(); };
  // No two neighbours in this order are the same card, so each tap swaps the window's content; a
  // repeated card would close it.
  for (int slot : {0, 2, 5, 3, 1}) {
    SCOPED_TRACE(slot);
    TapNode(face(slot));
    Frames(30);
    EXPECT_TRUE(s->StatusWindow->IsOpen());
    EXPECT_EQ(s->GetSelectedUnitIndex(), slot);
  }
  // The loop ended on slot 1, so Remove and Decide act on that slot.
  Tap(FormationScene::kSceneName, std::string(FormationScene::kSceneName) + "/StatusWindow/Buttons/Remove");
  Tap(FormationScene::kSceneName, std::string(FormationScene::kSceneName) + "/StatusWindow/Buttons/Decide");
  Frames(30);
  EXPECT_FALSE(s->StatusWindow->IsOpen());
  EXPECT_EQ(s->Deck->Admirals()[1], 0);
  TapNode(face(0));
  Frames(30);
  TapNode(face(0));
  Frames(30);
  EXPECT_FALSE(s->StatusWindow->IsOpen());
}

// By pointer: the cost-over dialog lies over the screen and closes by its button, its close
// button and its backdrop beside the window.
TEST_F(FormationTest, TheCostOverDialogClosesByEachOfItsControls) {
  const std::string decks = DeckText(1, {13, 12, 0, 0, 0, 0}, {23, 22, 0, 0, 0, 0}, 0) +
                            DeckText(2, {13, 0, 0, 0, 0, 0}, {23, 0, 0, 0, 0, 0}, 0);
  const std::string root(FormationScene::kSceneName);
  // The empty entry stands for the backdrop, tapped at a point beside the window.
  for (const char* closer : {"Buttons/Button0", "Close", ""}) {
    SCOPED_TRACE(closer);
    Open(Bag("DeckNo", 1), kFormationRecords + " decks {" + decks + "}");
    Tap(root, root + "/Ok");
    Frames(30);
    ASSERT_TRUE(Formation()->CostLack->IsOpen());
    if (*closer) {
      Tap(root, root + "/CostLack/" + closer);
    } else {
      engine::ui::testing::Pointer([](double dt) { engine::MainLoop::Tick(dt); }).TapAt({20, 20});
    }
    Frames(30);
    EXPECT_FALSE(Formation()->CostLack->IsOpen());
    // Closing the window is no consent to the cost: no way of closing it may save the deck.
    EXPECT_TRUE(Sent("SetUserDeck").empty());
  }
}

TEST_F(FormationTest, ClosingAnEditedSlotAsksAndTheCloseButtonReselectsItsCard) {
  Open();
  auto* s = Formation();
  OpenSlot(1);
  s->UnitRemove();
  OpenSlot(1);  // the same card again: close, asked first
  EXPECT_EQ(LastDialog()->spec.message, "ユニットの編成内容が保存されていません。\n現在の編成内容を保存しますか？");
  LastDialog()->Close();
  Settle();
  // Closing the question cancels the closing of the window too, so the slot stays selected with
  // its edit.
  EXPECT_TRUE(s->StatusWindow->IsOpen());
  EXPECT_EQ(s->GetSelectedUnitIndex(), 1);
  OpenSlot(1);
  LastDialog()->Press("破棄");
  Settle();
  Frames(30);
  EXPECT_FALSE(s->StatusWindow->IsOpen());
  EXPECT_EQ(s->Deck->Admirals()[1], 12) << "the drop keeps the slot";
}

TEST_F(FormationTest, TheAdmiralBoxGetsTheGroupExclusionsAndTheAnswerReopensTheSlot) {
  Open(nullptr, kFormationRecords + " decks {" + DeckText(1, {11, 12, 99, 0, 0, 0}, {21, 22, 24, 0, 0, 0}, 1) + "}");
  OpenSlot(1);
  Formation()->AdmiralBoxButton("アドミラル選択");
  Settle();
  ASSERT_EQ(Current(), "AdmiralBox");
  auto data = Opened();
  EXPECT_EQ(data->Get<int64_t>("BaseId"), 12);
  EXPECT_EQ(data->Get<int64_t>("DisableBaseSelectId"), 12);
  // 11 and 99 placed; 11's group (masters 1 and 501) holds records 11 and 14; 99 is not held.
  EXPECT_EQ(data->Get<std::vector<int64_t>>("DisableFormationIds"), (std::vector<int64_t>{11, 99, 11, 14}));
  // Battleark 22 is a medium ship: the experience item steers nothing.
  EXPECT_EQ(data->Get<std::vector<int64_t>>("SteerableUnavailableIds"), (std::vector<int64_t>{16}));
  EXPECT_EQ(data->GetString("SceneName"), "アドミラル選択");
  EXPECT_EQ(data->GetString("NonMaterial"), "NonMaterial");
  EXPECT_TRUE(data->Get<bool>("EnableBehindIds"));
  EXPECT_FALSE(data->GetString("FormationDeckCost").empty());
  // The id must be an int64_t; as a plain int it would count as absent.
  Answer(With("AdmiralId", int64_t{13}));
  ASSERT_EQ(Current(), FormationScene::kSceneName);
  Frames(2);
  auto* s = Formation();
  EXPECT_TRUE(s->StatusWindow->IsOpen());
  EXPECT_EQ(s->SelectedUnitIndex(), 1);
  EXPECT_EQ(s->SelectedUnit->AdmiralId(), 13);
  // The returned admiral is only a proposal: 13 replaces 12 in the selected unit and counts as an
  // edit until it is decided.
  EXPECT_TRUE(s->IsSelectedUnitEdited());
  // The hand-off keys are consumed on arrival, so a later entry with the same data does not reopen
  // the slot.
  EXPECT_FALSE(CurrentData()->Exist("Index"));
  EXPECT_FALSE(CurrentData()->Exist("EditingUnit"));
}

// The unit handed to a box comes back owning its deck: the screen that held the deck was
// unloaded meanwhile.
TEST_F(FormationTest, TheEditedUnitReadsItsDeckAfterABoxVisit) {
  Open(nullptr, kFormationRecords + " decks {" + DeckText(1, {11, 12, 99, 0, 0, 0}, {21, 22, 24, 0, 0, 0}, 1) + "}");
  OpenSlot(1);
  Tap(FormationScene::kSceneName, std::string(FormationScene::kSceneName) + "/StatusWindow/Buttons/AdmiralBox");
  ASSERT_EQ(Current(), "AdmiralBox");
  Answer(With("AdmiralId", int64_t{13}));
  ASSERT_EQ(Current(), FormationScene::kSceneName);
  Frames(2);
  using core::binding::DataBinding;
  EXPECT_EQ(DataBinding::GetValue<int32_t>("SelectedUnit.Deck.DeckNo"), 1);
  // Admiral2 counts from 1, so it is slot 1. It still reads 12 because the new admiral 13 is in
  // the edited unit only and not yet in the deck.
  EXPECT_EQ(DataBinding::GetValue<int64_t>("SelectedUnit.Deck.Admiral2"), 12);
  EXPECT_EQ(DataBinding::GetValue<int64_t>("SelectedUnit.Admiral.Id"), 13);
}

TEST_F(FormationTest, AnAdmiralReturnedIntoAMobSlotEmptiesItsBattlearkAndBadHandOffsAreDropped) {
  Open();
  OpenSlot(3);  // a mob filler of deck 1
  ASSERT_TRUE(Formation()->SelectedUnit->IsMob());
  Formation()->AdmiralBoxButton("");
  Settle();
  Answer(With("AdmiralId", int64_t{13}));
  Frames(2);
  auto unit = Formation()->SelectedUnit;
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->AdmiralId(), 13);
  EXPECT_FALSE(unit->IsMobAdmiral || unit->IsMobBattleark);
  // The mob's battleark was a filler, so it goes together with the mob admiral and leaves the slot
  // half filled.
  EXPECT_FALSE(unit->Battleark);
  // An index outside the slots and an id without an editing unit are dropped.
  auto data = Bag("Index", 7);
  // The slots run from 0 to 5, so 7 selects nothing instead of reaching past the cards.
  Open(data);
  EXPECT_TRUE(Formation()->UnitCardSelector->SelectedIds.empty());
  data = Bag("Index", 2);
  data->Set("AdmiralId", int64_t{13});
  Open(data);
  Frames(2);
  // The index alone is valid and may open slot 2, but the id 13 needs the editing unit to go into.
  // The 0 is the admiral of the slot's own unit; -1 would mean no unit at all.
  EXPECT_EQ(Formation()->SelectedUnit ? Formation()->SelectedUnit->AdmiralId() : -1, 0) << "the slot's own unit";
}

TEST_F(FormationTest, TheBattlearkBoxAndTheDetailScreensGetTheSlotsUnitAndItsTrialCost) {
  Open();
  OpenSlot(0);  // 11 (master 1: small and medium ships) with 21
  Formation()->BattlearkBoxButton("バトルアーク選択");
  Settle();
  ASSERT_EQ(Current(), "BattlearkBox");
  auto data = Opened();
  EXPECT_EQ(data->Get<int64_t>("BaseId"), 21);
  // Only 22, placed in the other slot, is barred; the open slot's own 21 is the base id instead.
  EXPECT_EQ(data->Get<std::vector<int64_t>>("DisableFormationIds"), (std::vector<int64_t>{22}));
  // Admiral 1 cannot steer the large battleark 23.
  EXPECT_EQ(data->Get<std::vector<int64_t>>("SteerableUnavailableIds"), (std::vector<int64_t>{23}));
  Answer(nullptr);
  Frames(2);
  auto* s = Formation();
  ASSERT_TRUE(s->StatusWindow->IsOpen());
  EXPECT_EQ(s->SelectedUnit->BattlearkId(), 21) << "the back button answers nothing";
  EXPECT_FALSE(s->IsSelectedUnitEdited());
  s->SelectedUnitAdmiralDetail();
  Settle();
  ASSERT_EQ(Current(), "AdmiralDetail");
  EXPECT_EQ(Opened()->Get<int64_t>("AdmiralId"), 11);
  // The trial cost is handed over as text, not as a number.
  EXPECT_EQ(Opened()->GetString("FormationDeckCost"), "28");
  Answer(nullptr);
  Frames(2);
  // Without an admiral the detail button only refuses.
  Formation()->UnitRemove();
  Formation()->SelectedUnitAdmiralDetail();
  Settle();
  EXPECT_EQ(Current(), FormationScene::kSceneName);
}

TEST_F(FormationTest, TutorialStepsPlayTheirStoriesAndFiftyClearsFirst) {
  struct Case {
    int step;
    const char* story;
    bool cleared;
  };
  // Only step 50 starts from a cleared deck; steps 70 and 90 keep the stored one.
  for (const Case& c : {Case{50, "tutorial6", true}, Case{70, "tutorial8", false}, Case{90, "tutorial10", false}}) {
    SCOPED_TRACE(c.step);
    // Without the reset, the script and exit callback of the previous step would still be there
    // and could hide a story that did not start.
    core::AdvStartFields::Reset();
    Open(nullptr, kTwoDecks, json::object({{"System_Tutorial_Main", std::to_string(c.step)}}));
    EXPECT_EQ(core::AdvStartFields::Get().StartScript, c.story);
    // The name serves as the test for a clear: a cleared deck 1 is renamed, while the stored deck
    // keeps its own name.
    EXPECT_EQ(Formation()->Deck->Name() == "艦隊 1", c.cleared);
    ASSERT_TRUE(core::AdvStartFields::Get().OnExit);
    Run(core::AdvStartFields::Get().OnExit());
    // Leaving the story moves the step on by ten, for instance from 50 to 60.
    EXPECT_NE(Sent("UpdateUserConfig").back().find(std::to_string(c.step + 10)), std::string::npos);
  }
}

}  // namespace
}  // namespace kavro::scenes::formation::testing
