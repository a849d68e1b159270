// The HUD in the battle screen against the devserver: options across battles, the skill
// buttons' tap and hold flows by answer, the command buttons and their guard, withdrawal, the
// continue, and the sequencer's runs on its own timeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_fleet.h"
#include "battle/battle_test_util.h"
#include "battle/battle_unit.h"
#include "battle/skill/battle_skill.h"
#include "battle/skill/battle_skill_info.h"
#include "binding/data_binding.h"
#include "engine/core/rect_transform.h"
#include "engine/media/animator.h"
#include "engine/platform/device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/task/when_all.h"
#include "engine/timeline/director.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "framework/game_manager.h"
#include "framework/save_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "scenes/battle/adv_cutin_window.h"
#include "scenes/battle/hud/hud_test_support.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/condition.h"
#include "scenes/battle/hud/continue_controller.h"
#include "scenes/battle/hud/screen_effects.h"
#include "scenes/battle/hud/skill_effect_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/hud/strategy_admirals.h"
#include "scenes/battle/hud/strategy_skill_button.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "scenes/battle/unit/unit_controller.h"
#include "ui/timeline/director_extensions.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::battle::testing {
namespace {

using controls::battleui::Strategy;
using controls::battleui::StrategySkillButton;
using engine::platform::PreferenceStore;
using programmable_timeline::core::extensions::PlayableDirectorExtensions;

// Fixture for the tests that drive the real battle screen by pointer. The scene's Trace hook feeds
// `trace`, and the tests count its entries to tell which sounds, camera moves and effects a step
// caused. A test that needs a count for one step clears `trace` just before it; otherwise entries
// from earlier steps add up.
class HudBattleTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // The hook captures `this`, so it may not outlive the fixture; TearDown resets it.
    BattleScene::Trace() = [this](const std::string& what) { trace.push_back(what); };
    // A choice saved by an earlier test would otherwise decide whether cut-ins and skill details
    // are on. Without the keys both options start as on, which the tests below build on.
    PreferenceStore::DeleteKey(Strategy::kSkillCutInKey);
    PreferenceStore::DeleteKey(Strategy::kSkillDetailKey);
  }
  void TearDown() override {
    // Reset before the base class tears down, so nothing reported during that teardown is written
    // through the captured fixture.
    BattleScene::Trace() = nullptr;
    HudTest::TearDown();
  }

  static engine::Vector2 CenterOf(engine::Node* node) { return engine::ui::CentreOf(*node); }
  // Compares whole strings. Entries that carry details after a prefix, such as "effect:Buff/...",
  // need a prefix search instead.
  int Seen(const std::string& what) const { return static_cast<int>(std::count(trace.begin(), trace.end(), what)); }
  bool CameraMoved() const {
    return std::any_of(trace.begin(), trace.end(), [](const std::string& t) { return t.rfind("camera:", 0) == 0; });
  }

  // The skill button holding the skill of that id, charged when asked.
  static StrategySkillButton* ButtonOf(BattleScene* scene, int32_t skillId, bool charge = true) {
    // Searches panel by panel, the left slot before the right, and returns the first match, or
    // null when no slot holds the skill. Callers assert on the result before they use it.
    for (auto& admiral : scene->Strategy->StrategyAdmiralsController->Admiral) {
      for (auto* button : {admiral->LeftButton, admiral->RightButton}) {
        // An empty slot has no skill object, so this test has to come before the id is read.
        if (!button->Skill || button->Skill->SkillId != skillId) continue;
        if (charge) {
          // The skill is changed behind the button's back, so the button is refreshed afterwards.
          // A charged skill then has 1000 Sp and its button reads "100".
          button->Skill->Charge(1000);
          button->ShowUpdate();
        }
        return button;
      }
    }
    return nullptr;
  }
  // Lets a sequencer run end.
  void UntilEffectsEnd(BattleScene* scene) {
    // Waits for both signs of the end: the flag, which a caller holds around the run, and the
    // sequencer's node, which is active while the film shows. Waiting for one alone could return
    // while the other is still pending.
    auto* sequencer = scene->SkillEffectController;
    RunUntil([&] { return !sequencer->Effecting && !sequencer->GetNode()->ActiveSelf(); });
  }
  // The list keeps dialogs that have been answered, so this may be a closed one. Tests compare the
  // list's size when they must know that a new dialog opened. The pointer is borrowed from the
  // shell.
  api::testing::FakeShell::Dialog* LastDialog() { return shell->dialogs.empty() ? nullptr : shell->dialogs.back().get(); }

  // In the order reported, with the kind first: "se:" and a sound's name, "camera:" and a side
  // with its position, "effect:" and a rank.
  std::vector<std::string> trace;
};

TEST_F(HudBattleTest, TheOptionsAreRestoredFromTheStoreAndSavedOnEveryTap) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  Strategy* strategy = scene->Strategy;
  // Id 1 stands for on and id 0 for off in both selectors.
  EXPECT_EQ(strategy->SkillCutInSelector->SelectedIds, (std::vector<int64_t>{1}));
  EXPECT_EQ(strategy->SkillDetailSelector->SelectedIds, (std::vector<int64_t>{1}));
  EXPECT_FALSE(scene->SkillEffectController->IsSkipSkillCutInEffect());

  Tap(strategy->SkillCutInOffSelectItem->GetNode());
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PreferenceStore::GetInt(Strategy::kSkillCutInKey, -1), 0);
  EXPECT_EQ(PreferenceStore::GetInt(Strategy::kSkillDetailKey, -1), 1);  // both are stored
  EXPECT_TRUE(scene->SkillEffectController->IsSkipSkillCutInEffect());

  // The next battle: the stored choices, and any value but 1 reads as off.
  PreferenceStore::SetInt(Strategy::kSkillDetailKey, 7);
  // Leaving for another scene and coming back builds a new battle screen, so the old `scene`
  // pointer is dead from here and is fetched again below.
  Run(core::GameManager::ChangeScene("Home"));
  Settle();
  scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->Strategy->SkillCutInSelector->SelectedIds, (std::vector<int64_t>{0}));
  // The 7 written above comes back as choice 0.
  EXPECT_EQ(scene->Strategy->SkillDetailSelector->SelectedIds, (std::vector<int64_t>{0}));
}

TEST_F(HudBattleTest, ASkillTapAsksAndEachAnswerDoesItsPart) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  StrategySkillButton* button = ButtonOf(scene, 1);  // a buff on the player's fleet
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->SpText->text, "100");

  // A queued answer is given to the next dialog as it opens, so the tap below runs through to the
  // cancel. With nothing queued a dialog stays open until the test presses a button on it.
  shell->answers = {"キャンセル"};
  Tap(button->GetNode());
  auto* dialog = LastDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->spec.message, "スキルを発動しますか？");
  EXPECT_EQ(dialog->ButtonNames(), (std::vector<std::string>{"キャンセル", "発動する"}));
  ASSERT_TRUE(dialog->spec.closeButton);
  EXPECT_EQ(dialog->spec.closeButton->Name, "キャンセル");
  // Cancelling costs nothing: the 1000 Sp charged by ButtonOf are still there and the flag is
  // released, so the next tap can ask again.
  EXPECT_EQ(button->Skill->Sp, 1000);
  EXPECT_FALSE(scene->SkillEffectController->Effecting);
  EXPECT_EQ(Seen("se:BSE06_007"), 0);

  // While the question is open every control is inert.
  Tap(button->GetNode());
  // Two dialogs: the cancelled one and this one, which stays open because no answer was queued.
  // The assertion also guards the index used further down.
  ASSERT_EQ(shell->dialogs.size(), 2u);
  EXPECT_TRUE(scene->SkillEffectController->Effecting);
  // Drops what came before, so the counts after the run belong to this one activation.
  trace.clear();
  Tap(scene->CommandButtons->StatusButton->GetNode());
  Tap(scene->CommandButtons->BattleStartButton->GetNode());
  EXPECT_EQ(Seen("se:BSE06_003"), 0);
  EXPECT_FALSE(scene->Attack);
  // Pressed only after the inert checks, since the answer is what lets the flow go on.
  ASSERT_TRUE(shell->dialogs[1]->Press("発動する"));
  UntilEffectsEnd(scene);
  EXPECT_EQ(Seen("se:BSE06_007"), 1);
  EXPECT_EQ(Seen("se:BSE06_012"), 1);  // one cut-in behind the film
  EXPECT_FALSE(CameraMoved());         // the player's own side, shown already
  // The buff on each unit of the player's fleet, at once.
  EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](const std::string& t) { return t.rfind("effect:Buff/", 0) == 0; }),
            static_cast<long>(scene->BattleSystem->PlayerFleet->Units.size()));
  // Activation spends the whole gauge, from 1000 to 0, and the label follows to "00".
  EXPECT_EQ(button->Skill->Sp, 0);
  EXPECT_FALSE(button->IsSelected);  // no direct-attack part: no standby
  EXPECT_EQ(button->SpText->text, "00");
  EXPECT_FALSE(scene->SkillEffectController->Effecting);
  // The film hides the interface while it plays, so both groups have to be fully visible again
  // afterwards.
  EXPECT_EQ(scene->Ui->alpha, 1);
  EXPECT_EQ(scene->Game->alpha, 1);
  // The targets are used up by the run; any left behind would be hit again by the next one.
  EXPECT_TRUE(scene->SkillEffectController->effectTargetPlayer.empty());

  // A short gauge ignores the tap without a message.
  const size_t dialogs = shell->dialogs.size();
  // Sp is 0 after the activation, so the tap is dropped before any question is asked, and the
  // dialog count stays as it was.
  Tap(button->GetNode());
  EXPECT_EQ(shell->dialogs.size(), dialogs);
}

TEST_F(HudBattleTest, NoSkillTapActsDuringAnEffectOrAfterAWithdrawal) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  StrategySkillButton* button = ButtonOf(scene, 1);
  ASSERT_NE(button, nullptr);
  // One guard per round: first the effect flag alone, then the withdrawal alone. Setting both each
  // time lets the second round clear the first one's flag, so neither hides a failure of the
  // other.
  for (bool withdraw : {false, true}) {
    scene->SkillEffectController->Effecting = !withdraw;
    scene->BattleSystem->IsWithdraw = withdraw;
    trace.clear();
    Tap(button->GetNode());
    EXPECT_TRUE(shell->dialogs.empty()) << withdraw;
    engine::ui::EventSystem::Press(CenterOf(button->GetNode()));
    // As long as the press that opens the pop-up in the hold test, so a missing pop-up here is due
    // to the guard and not to a short hold.
    Frames(40);
    engine::ui::EventSystem::Release(CenterOf(button->GetNode()));
    EXPECT_FALSE(scene->Strategy->IsShowSkillDetail());
    // The message reads the first entry, which is fine on an empty list too: it is evaluated only
    // when the check fails, and then there is an entry.
    EXPECT_TRUE(trace.empty()) << trace.front();
  }
}

TEST_F(HudBattleTest, HoldingShowsTheDetailAndAQuickTapDoesNot) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  StrategySkillButton* button = ButtonOf(scene, 1);
  ASSERT_NE(button, nullptr);
  const engine::Vector2 at = CenterOf(button->GetNode());

  // Pressed and not released, so the hold keeps running through the frames that follow.
  engine::ui::EventSystem::Press(at);
  Frames(40);
  EXPECT_TRUE(scene->Strategy->IsShowSkillDetail());
  EXPECT_EQ(Seen("se:BSE06_006"), 1);
  // Compares the full list, so a second pulse or one of another strength would fail as well.
  EXPECT_EQ(engine::platform::Haptics::Played(), (std::vector{engine::platform::HapticStrength::Light}));
  // The bound number is one above the button's own SkillId: a button with 0 publishes 1.
  EXPECT_EQ(core::binding::DataBinding::Get("SkillNo").AsInt(), button->SkillId + 1);
  const bool bottom = button->Skill->TriggerUnit()->Column() == battle_system::PositionColumn::Down;
  // The type depends on where the skill's owner stands: 1 for a unit in the Down column, 0 for the
  // others.
  EXPECT_EQ(scene->Strategy->SkillDetail->GetInteger("Type"), bottom ? 1 : 0);
  // The release closes the pop-up and asks nothing.
  engine::ui::EventSystem::Release(at);
  Frames(2);
  EXPECT_FALSE(scene->Strategy->IsShowSkillDetail());
  // A release normally counts as a tap; after a hold that opened the pop-up it must not also ask
  // to activate the skill.
  EXPECT_TRUE(shell->dialogs.empty());

  // A quick tap asks; its hold ends without a pop-up.
  shell->answers = {"キャンセル"};
  Tap(button->GetNode());
  EXPECT_EQ(shell->dialogs.size(), 1u);
  // Runs past the hold's waiting time, to show that the release ended the wait and no pop-up comes
  // late.
  Frames(40);
  EXPECT_FALSE(scene->Strategy->IsShowSkillDetail());
  // Still the one sound from the first hold, as `trace` has not been cleared since.
  EXPECT_EQ(Seen("se:BSE06_006"), 1);

  // With the detail option off a long press shows nothing and its release asks.
  Tap(scene->Strategy->SkillDetailOffSelectItem->GetNode());
  shell->answers = {"キャンセル"};
  engine::ui::EventSystem::Press(at);
  Frames(40);
  EXPECT_FALSE(scene->Strategy->IsShowSkillDetail());
  engine::ui::EventSystem::Release(at);
  Frames(2);
  // One question from the quick tap and one from this release: with the option off, a long press
  // ends like a tap.
  EXPECT_EQ(shell->dialogs.size(), 2u);

  // An empty slot answers a hold with a refusal sound.
  Tap(scene->Strategy->SkillDetailOnSelectItem->GetNode());
  // Stays null when each left slot that is on screen holds a skill, and the check is then skipped.
  // Slots that are not active in the hierarchy are passed over because a press could not reach
  // them.
  StrategySkillButton* empty = nullptr;
  for (auto& admiral : scene->Strategy->StrategyAdmiralsController->Admiral) {
    if (!admiral->LeftButton->Skill && admiral->LeftButton->GetNode()->ActiveInHierarchy()) empty = admiral->LeftButton;
  }
  if (empty) {
    trace.clear();
    engine::ui::EventSystem::Press(CenterOf(empty->GetNode()));
    Frames(40);
    engine::ui::EventSystem::Release(CenterOf(empty->GetNode()));
    EXPECT_EQ(Seen("se:main_SE008"), 1);
    EXPECT_FALSE(scene->Strategy->IsShowSkillDetail());
  }
}

TEST_F(HudBattleTest, TheCommandButtonsSwitchMoveAndShowTheStatusUnderTheirGuard) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  auto* commands = scene->CommandButtons;
  auto* admirals = scene->Strategy->StrategyAdmiralsController->Animator();
  // Reads the parameter afresh at each call, since the checks below follow it through several
  // taps.
  auto statusShown = [&] { return scene->Strategy->Animator()->GetBool("IsStatusDisplay"); };

  // Each guard stops every command.
  struct Guard {
    const char* name;
    std::function<void()> set;
    std::function<void()> clear;
  };
  // Lets one lambda take the lock and another give it back: emplace constructs it and reset
  // destroys it, and the lock holds for the time between.
  std::optional<core::ActionLock> lock;
  for (const Guard& g : {Guard{"action lock", [&] { lock.emplace(); }, [&] { lock.reset(); }},
                         Guard{"effecting", [&] { scene->SkillEffectController->Effecting = true; },
                               [&] { scene->SkillEffectController->Effecting = false; }},
                         Guard{"withdraw", [&] { scene->BattleSystem->IsWithdraw = true; },
                               [&] { scene->BattleSystem->IsWithdraw = false; }}}) {
    // The guard is up for the four taps and cleared at the end of the round, so each one is shown
    // to stop the buttons by itself.
    g.set();
    trace.clear();
    for (auto* button : {commands->StatusButton, commands->SwitchButton, commands->MoveButton, commands->MenuButton}) {
      Tap(button->GetNode());
    }
    // An empty trace means the taps are ignored without even the refusal sound that the enemy's
    // side gives further down.
    EXPECT_TRUE(trace.empty()) << g.name;
    EXPECT_FALSE(scene->MenuDialog->IsOpen()) << g.name;
    g.clear();
  }

  // The status button twice on the player's side: on, then off.
  Tap(commands->StatusButton->GetNode());
  EXPECT_TRUE(commands->IsStatusDisplay());
  EXPECT_TRUE(statusShown());
  EXPECT_TRUE(admirals->GetBool("IsStatusDisplay"));
  Tap(commands->StatusButton->GetNode());
  EXPECT_FALSE(statusShown());

  // Moving with the status shown closes it at once, then the camera turns.
  Tap(commands->StatusButton->GetNode());
  trace.clear();
  Tap(commands->MoveButton->GetNode());
  EXPECT_FALSE(commands->IsStatusDisplay());
  EXPECT_FALSE(admirals->GetBool("IsStatusDisplay"));
  // Read straight after the tap, before any wait: the closing state on layer 1 has to be entered
  // at once, not when the camera arrives.
  EXPECT_EQ(admirals->GetCurrentAnimatorStateInfo(1).name, "CloseStatus");
  // The move holds the action lock until it is done; the camera's side is settled only once the
  // lock is free.
  RunUntil([&] { return !core::GameManager::ActionLocked(); });
  EXPECT_EQ(scene->CurrentCameraPosition, BattleScene::CameraPosition::Enemy);
  EXPECT_FALSE(commands->IsPlayer());
  // The move's own sound. Closing the status on the way adds no second one.
  EXPECT_EQ(Seen("se:BSE06_003"), 1);

  // On the enemy's side the status and switch buttons refuse with a sound; nothing swaps.
  const int32_t position = scene->BattleSystem->PlayerFleet->Units[0]->Position;
  trace.clear();
  Tap(commands->StatusButton->GetNode());
  Tap(commands->SwitchButton->GetNode());
  RunUntil([&] { return !core::GameManager::ActionLocked(); });
  // One refusal for each of the two buttons.
  EXPECT_EQ(Seen("se:main_SE008"), 2);
  EXPECT_FALSE(statusShown());
  // The switch must leave the first unit's position alone here; the same tap changes it once the
  // camera is back on the player's side.
  EXPECT_EQ(scene->BattleSystem->PlayerFleet->Units[0]->Position, position);
  EXPECT_FALSE(core::GameManager::ActionLocked());

  // Back on the player's side the switch swaps the rows.
  Tap(commands->MoveButton->GetNode());
  RunUntil([&] { return !core::GameManager::ActionLocked(); });
  Tap(commands->SwitchButton->GetNode());
  RunUntil([&] { return !core::GameManager::ActionLocked(); });
  EXPECT_NE(scene->BattleSystem->PlayerFleet->Units[0]->Position, position);

  // The menu opens the battle menu.
  Tap(commands->MenuButton->GetNode());
  EXPECT_TRUE(scene->MenuDialog->IsOpen());
}

TEST_F(HudBattleTest, AWithdrawalEndsTheBattleAndStopsEveryControl) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  auto* withdraw = scene->MenuDialog->GetNode()->GetComponent<ui::strategy::dialogs::Dialogs>();
  ASSERT_NE(withdraw, nullptr);

  // Not on a tutorial stage.
  const auto stage = scene->Stage;
  // A copy, because the stage is shared data: changing it in place would turn it into a tutorial
  // for other readers too. Only the scene's pointer is swapped, and it is put back after the
  // check.
  auto tutorial = std::make_shared<api::types::master::Stage>(*stage);
  // The icon address is what the withdrawal check recognises a tutorial by.
  tutorial->SetIconAddress("Tutorial");
  scene->Stage = tutorial;
  withdraw->OpenWithdrawConfirm();
  ASSERT_NE(LastDialog(), nullptr);
  EXPECT_EQ(LastDialog()->spec.message, "チュートリアル中のため撤退できません");
  EXPECT_EQ(LastDialog()->ButtonNames(), (std::vector<std::string>{"閉じる"}));
  EXPECT_FALSE(scene->BattleSystem->IsWithdraw);
  scene->Stage = stage;

  // Charged, so that its tap would open a question if the withdrawal did not stop it.
  StrategySkillButton* button = ButtonOf(scene, 1);
  withdraw->OpenWithdrawConfirm();
  EXPECT_EQ(LastDialog()->spec.message, "バトルから撤退しますか？");
  EXPECT_EQ(LastDialog()->ButtonNames(), (std::vector<std::string>{"キャンセル", "撤退する"}));
  trace.clear();
  ASSERT_TRUE(LastDialog()->Press("撤退する"));
  EXPECT_TRUE(scene->BattleSystem->IsWithdraw);
  EXPECT_EQ(Seen("se:main_SE002"), 1);
  EXPECT_TRUE(scene->PlayableDirector()->IsPlaying());
  // The film jumps to the defeat label and plays on from there; the tolerance allows for the time
  // that has passed since the jump.
  EXPECT_NEAR(scene->PlayableDirector()->time(), 13.0, 0.1);  // "BattleFailedLabel"
  // Taken after the withdrawal's own dialogs, so that any growth would come from the two taps
  // below.
  const size_t dialogs = shell->dialogs.size();
  Tap(button->GetNode());
  Tap(scene->CommandButtons->StatusButton->GetNode());
  EXPECT_EQ(shell->dialogs.size(), dialogs);
  EXPECT_FALSE(scene->CommandButtons->IsStatusDisplay());
  // The loss that follows offers no continue.
  RunUntil([] { return Current() != "Battle"; });
  EXPECT_EQ(Current(), "Home");
}

TEST_F(HudBattleTest, TheFooterBarsFollowTheFleetsOnTheirAnimationsEvent) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  auto* footer = scene->Ui->GetNode()->Find("Footer");
  ASSERT_NE(footer, nullptr);
  auto* player = footer->Find("PlayerHp")->GetComponent<FooterStatusController>();
  auto* enemy = footer->Find("EnemyHp")->GetComponent<FooterStatusController>();
  // The footer's controller hides its bars when it is created; the footer's animation brings
  // them in.
  EXPECT_TRUE(player->GetNode()->ActiveInHierarchy());
  EXPECT_TRUE(enemy->GetNode()->ActiveInHierarchy());
  // Only the model is changed and no refresh is called, so the bar can follow only through the
  // event of its animation, which the frames below give time to fire.
  scene->BattleSystem->EnemyFleet->Hp -= 100;
  Frames(40);
  // The player's fleet took no damage, so its bar must still match; only the enemy's has dropped
  // by 100.
  EXPECT_EQ(player->Slider->Value(), static_cast<float>(scene->BattleSystem->PlayerFleet->Hp));
  EXPECT_EQ(enemy->Slider->Value(), static_cast<float>(scene->BattleSystem->EnemyFleet->Hp));
  EXPECT_EQ(enemy->Slider->MaxValue(), static_cast<float>(scene->BattleSystem->EnemyFleet->MaxHp));
}

TEST_F(HudBattleTest, AConditionRowShowsItsExpandButtonOnlyForMoreThanFourEffects) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  struct Case {
    const char* fleet;
    int unit;
    int effects;
    bool shown;
  };
  // The limit is tested from both sides, 5 effects against 4, on both fleets, and with a row that
  // has none.
  const Case cases[] = {{"PlayerFleet", 0, 5, true}, {"PlayerFleet", 1, 4, false}, {"EnemyFleet", 5, 6, true},
                        {"EnemyFleet", 4, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fleet) + " " + std::to_string(c.unit) + ": " + std::to_string(c.effects));
    auto* fleet = std::string(c.fleet) == "PlayerFleet" ? scene->BattleSystem->PlayerFleet.get()
                                                         : scene->BattleSystem->EnemyFleet.get();
    auto& unit = *fleet->Units[static_cast<size_t>(c.unit)];
    engine::Node* row = scene->Strategy->Items->Find(std::string("Units/") + c.fleet + "/Condition" + std::to_string(c.unit));
    ASSERT_NE(row, nullptr);
    engine::Node* expand = row->Find("Expand");
    // Counts icons by their own active flag, not by what the collapsed row displays. With 6
    // effects it returns 6, although the row draws four until it is expanded.
    auto icons = [row] {
      int n = 0;
      for (auto* item : row->GetComponentsInChildren<BattleConditionItem>(false)) n += item->GetNode()->ActiveSelf();
      return n;
    };
    // The screen loads with the button hidden while its unit shows no effects.
    Frames(1);
    ASSERT_TRUE(unit.DisplayEffects().empty());
    EXPECT_FALSE(expand->ActiveSelf());
    std::vector<std::shared_ptr<battle_system::BattleEffect>> given;
    // Separate ids, and values of 10, 20, 30 and so on, keep the effects distinct, so the row's
    // count should equal the number applied.
    for (int32_t id = 1; id <= c.effects; ++id) {
      battle_system::testing::TestAtkEffect effect(battle_system::ParamType::Fixed, 10 * id, battle_system::ParamType::None, 0);
      effect.EffectId = id;
      effect.HalfTurn = 8;
      effect.isShowIcon = true;
      effect.SetTriggerUnit(&unit);
      // Keeps the effect that the unit returns. The local one ends with this pass, so the later
      // change to isShowIcon has to go through these pointers.
      given.push_back(unit.ApplyEffect(effect));
    }
    scene->Strategy->ShowUpdate();
    Frames(1);
    EXPECT_EQ(expand->ActiveSelf(), c.shown);
    EXPECT_EQ(icons(), c.effects);
    // The effects stop showing: the button goes with them.
    for (auto& effect : given) effect->isShowIcon = false;
    // The unit works out its effects first, then the panel is redrawn from them. In the other
    // order the row would be drawn from the old state.
    unit.UpdateEffects();
    scene->Strategy->ShowUpdate();
    Frames(1);
    EXPECT_FALSE(expand->ActiveSelf());
    EXPECT_EQ(icons(), 0);
  }
}

// By pointer, at the centre of the first icon of the player's first unit: the press reaches the
// icon (its detail opens with the effect's name), not a skill button lying over it.
TEST_F(HudBattleTest, AConditionIconLiesClearOfTheSkillButtonsAndItsPressOpensItsDetail) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  auto& unit = *scene->BattleSystem->PlayerFleet->Units[0];
  battle_system::testing::TestAtkEffect effect(battle_system::ParamType::Fixed, 10, battle_system::ParamType::None, 0);
  effect.EffectId = 1;
  effect.HalfTurn = 4;
  effect.isShowIcon = true;
  effect.Name = "攻撃力上昇";
  effect.SetTriggerUnit(&unit);
  unit.ApplyEffect(effect);
  scene->Strategy->ShowUpdate();
  Frames(2);
  engine::Node* row = scene->Strategy->Items->Find("Units/PlayerFleet/Condition0/Icons");
  ASSERT_NE(row, nullptr);
  auto items = row->GetComponentsInChildren<BattleConditionItem>(false);
  // Exactly one, so that front() below is valid and is surely the icon of the effect just applied.
  ASSERT_EQ(items.size(), 1u);
  engine::Node* icon = items.front()->GetNode();
  const engine::Vector2 at = CenterOf(icon);
  // Asks what a press at this point would hit, which also catches a control that covers the icon
  // without being a skill button.
  engine::Node* top = engine::ui::EventSystem::RaycastTop(at);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top == icon || top->IsChildOf(icon)) << top->Name();
  for (auto* button : scene->GetNode()->GetComponentsInChildren<StrategySkillButton>(false)) {
    auto corners = button->GetNode()->GetRectTransform()->GetWorldCorners();
    // Corner 0 holds the smaller coordinates and corner 2 the larger ones, so the point is inside
    // when both axes lie between them. Points on the edge count as inside.
    const bool under = at.x >= corners[0].x && at.x <= corners[2].x && at.y >= corners[0].y && at.y <= corners[2].y;
    EXPECT_FALSE(under) << button->GetNode()->Parent()->Parent()->Name() << "/" << button->GetNode()->Name();
  }

  engine::Node* detail = scene->Strategy->EffectDetail->GetNode();
  engine::ui::EventSystem::Press(at);
  Frames(2);
  EXPECT_TRUE(detail->ActiveSelf());
  // The detail shows full turns: 4 half turns read as 2.
  EXPECT_EQ(detail->Find("Name")->GetComponent<engine::ui::Text>()->text, "攻撃力上昇 / 2ターン");
  // The press must open the effect's detail alone; a skill pop-up would mean that a button took it
  // as well.
  EXPECT_FALSE(scene->Strategy->IsShowSkillDetail());
  engine::ui::EventSystem::Release(at);
  Frames(2);
  EXPECT_FALSE(detail->ActiveSelf());
  EXPECT_TRUE(shell->dialogs.empty());
}

// The layout's blackout starts clear and holds the last frame of a fade; the battle camera keeps
// a 16:9 framing; the cut-in camera draws into the texture the cut-in view shows.
TEST_F(HudBattleTest, TheLayoutCarriesItsBlackoutAndItsCameraViews) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  auto* blackout = scene->Ui->GetNode()->Find("BlackOut")->GetComponent<ui::blackout::FadeOut>();
  ASSERT_NE(blackout, nullptr);
  EXPECT_EQ(blackout->Image->color.a, 0.0f);
  auto fade = blackout->StartAnimation("FadeOut");
  RunUntil([&] { return fade.IsCompleted(); });
  // A few frames past the end, since a colour that falls back to its start value would do so after
  // the animation has finished.
  Frames(3);
  EXPECT_EQ(blackout->Image->color.a, 1.0f);
  EXPECT_EQ(blackout->Image->color.r, 0.0f);

  // Computed from the current screen size with a base of 5, so the check holds at whatever
  // resolution the tests run.
  EXPECT_FLOAT_EQ(scene->Camera->orthographicSize,
                  controls::battleui::CameraSizeFitter::OrthographicSize(5, engine::ui::Screen::width(),
                                                                          engine::ui::Screen::height()));
  auto* sequencer = scene->SkillEffectController;
  // The sequencer's node is inactive outside a run; it is switched on for a frame so that its view
  // and camera are set up, and off again at the end.
  sequencer->GetNode()->SetActive(true);
  Frames(1);
  auto* view = sequencer->GetNode()->Find("CutInView")->GetComponent<engine::ui::RawImage>();
  // Checked for null first, because two missing textures would also compare equal below.
  ASSERT_TRUE(view->texture);
  EXPECT_EQ(view->texture, sequencer->SkillEffectCamera->targetTexture);
  sequencer->GetNode()->SetActive(false);
}

// By pointer: an admiral's icon switches every panel to its status view and back, and a tap on
// a status view flips what every status view shows.
TEST_F(HudBattleTest, TheAdmiralIconsSwitchThePanelsAndAStatusViewFlipsTheStatus) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_TRUE(scene);
  auto& panels = scene->Strategy->StrategyAdmiralsController->Admiral;
  // Panels stacked at one place would send the taps below to the wrong one and still look
  // switched.
  EXPECT_NE(CenterOf(panels[0]->GetNode()), CenterOf(panels[1]->GetNode()));
  Tap(panels[1]->Icon->GetNode());
  EXPECT_FALSE(scene->Strategy->StrategyAdmiralsController->ShowSkill);
  for (auto& panel : panels) {
    EXPECT_TRUE(panel->Status->ActiveSelf());
    EXPECT_FALSE(panel->Skills->ActiveSelf());
  }
  Tap(panels[1]->Status);
  for (auto& panel : panels) EXPECT_TRUE(panel->AdmiralStatus->GetBool("IsAttack"));
  // Another panel's icon turns the view back, which shows that the choice is shared and not kept
  // per panel.
  Tap(panels[3]->Icon->GetNode());
  EXPECT_TRUE(scene->Strategy->StrategyAdmiralsController->ShowSkill);
  for (auto& panel : panels) EXPECT_TRUE(panel->Skills->ActiveSelf() && !panel->Status->ActiveSelf());
}

class HudContinueTest : public HudBattleTest {
 protected:
  // A lost battle with the continue screen up.
  BattleScene* Lost() {
    BattleScene* scene = OpenAtStrategy();
    if (!scene) return nullptr;
    // The defeat is set up by hand, without playing the turns: the fleet's Hp goes to 0 and the
    // film is paused so that it does not run on beneath the continue screen.
    scene->BattleSystem->PlayerFleet->Hp = 0;
    scene->PlayableDirector()->Pause();
    scene->ContinueController->GetNode()->GetComponent<engine::media::Animator>()->SetBool("Show", true);
    // Opening the battle has sent requests and events of its own; they are dropped so the tests
    // see only what the continue sends.
    server->ClearRecords();
    engine::platform::AnalyticsSink::Clear();
    return scene;
  }
  // Changes the count only in the client's copy of the inventory. The server keeps its own, which
  // replaces this one when a continue is answered.
  static void SetRavEzede(int32_t count) {
    for (auto& item : api::DataManager::User()->MutableInventory().Items()) {
      if (item->Item() && item->Item()->ItemId() == 8) item->MutableItem().SetCount(count);
    }
  }
};

TEST_F(HudContinueTest, BelowTheCostOnlyTheLackDialogOpens) {
  BattleScene* scene = Lost();
  ASSERT_NE(scene, nullptr);
  // One below the cost of 15.
  SetRavEzede(14);
  Run(scene->ContinueController->Continue());
  EXPECT_TRUE(scene->ContinueController->PrismLack->IsOpen());
  EXPECT_EQ(scene->BattleSystem->PlayerFleet->Hp, 0);
  EXPECT_FALSE(scene->BattleSave->Continue);
  // The configuration is still sent, but no continue is requested.
  EXPECT_EQ(Batches(), (std::vector<std::string>{"UpdateUserConfig"}));
}

TEST_F(HudContinueTest, AContinueGoesOnWithoutItsRecordAndAppliesOncePerCharge) {
  BattleScene* scene = Lost();
  ASSERT_NE(scene, nullptr);
  // Exactly the cost, which is enough.
  SetRavEzede(15);
  auto& skill = *scene->BattleSystem->PlayerFleet->Units[0]->Skills[0];
  // Emptied so that the 500 Sp given by the continue can be read directly.
  skill.Sp = 0;
  // A save that does not write is logged and does not hold the batch back; the batch refused
  // (silently, by the caller's own code) leaves the continue applied.
  namespace fs = std::filesystem;
  const fs::path record = adv::manager::SaveManager::SavePath() / "LastBattle.sav";
  ASSERT_TRUE(fs::exists(record));
  // The record's name is taken by a folder with something in it, so no file can be written or
  // moved there and the save fails.
  fs::remove(record);
  fs::create_directories(record / "taken");
  // Two faults, because the refused batch is sent a second time within the same call, as the
  // expected list shows. With a single fault the second sending would succeed.
  for (int i = 0; i < 2; ++i) server->Fault({{"kind", "item_error"}, {"name", "ActionBattleContinue"}, {"code", 31}});
  Run(scene->ContinueController->Continue());
  EXPECT_EQ(Batches(), (std::vector<std::string>{"UpdateUserConfig", "ActionBattleContinue,UpdateUserConfig",
                                                 "ActionBattleContinue,UpdateUserConfig"}));
  EXPECT_EQ(scene->BattleSystem->PlayerFleet->Hp, scene->BattleSystem->PlayerFleet->MaxHp);
  EXPECT_EQ(skill.Sp, 500);
  bool logged = false;
  for (const auto& r : engine::platform::AnalyticsSink::Records()) {
    // Collects over the records with `|=`, as the message may stand among others.
    logged |= r.name.find("Save file LastBattle.sav could not be written") != std::string::npos;
  }
  EXPECT_TRUE(logged);
  // Frees the name again, so the second attempt can write its record.
  fs::remove_all(record);

  // Tried again: the same benefit, one charge, then the answer's dialog and the battle goes on.
  server->ClearRecords();
  // Kept as a running task and not awaited: it stops at the dialog, which is answered below, and
  // waiting for its end here would never return.
  auto flow = scene->ContinueController->Continue();
  RunUntil([&] { return LastDialog() && LastDialog()->spec.message == "コンティニューしました"; });
  ASSERT_TRUE(LastDialog());
  // Still 500 and not 1000: the second attempt does not add the benefit again.
  EXPECT_EQ(skill.Sp, 500);
  EXPECT_EQ(Batches(), (std::vector<std::string>{"UpdateUserConfig", "ActionBattleContinue,UpdateUserConfig"}));
  EXPECT_EQ(Count(Events(), "battle_continue"), 1);
  // The server's 100 less one charge gives 85. The refused attempts cost nothing, and the 15 set
  // on the client has been overwritten.
  EXPECT_EQ(api::DataManager::User()->Inventory()->RavEzede(), 100 - 15);  // charged once, by the server
  EXPECT_TRUE(Record()->Continue);
  ASSERT_TRUE(LastDialog()->Press("閉じる"));
  RunUntil([&] { return flow.IsCompleted(); });
  // Two calls to Continue, but only the one that the server accepted is counted.
  EXPECT_EQ(scene->ContinueCount, 1);
  EXPECT_EQ(api::DataManager::User()->Config()->Items().at("Battle_Continue"), "1");
}

TEST_F(HudContinueTest, TheConfirmationsAskInTheirOrder) {
  BattleScene* scene = Lost();
  ASSERT_NE(scene, nullptr);
  scene->ContinueController->ContinueConfirm();
  EXPECT_EQ(LastDialog()->spec.message, "コンティニューしますか？");
  EXPECT_EQ(LastDialog()->ButtonNames(), (std::vector<std::string>{"いいえ", "はい"}));
  // Without a close button the player has to pick one of the two answers.
  EXPECT_FALSE(LastDialog()->spec.closeButton);
  EXPECT_EQ(LastDialog()->spec.parent.Get(), scene->Dialogs);
  ASSERT_TRUE(LastDialog()->Press("いいえ"));
  // Declining sends nothing, so the single batch at the end of this test comes from the exit
  // alone.
  EXPECT_TRUE(Batches().empty());
  scene->ContinueController->ExitConfirm();
  EXPECT_EQ(LastDialog()->spec.message, "バトルから撤退しますか？");
  trace.clear();
  ASSERT_TRUE(LastDialog()->Press("はい"));
  RunUntil([] { return Current() == "Home"; });
  EXPECT_EQ(Seen("se:main_SE003"), 1);
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBattleEnd"}));
}

}  // namespace
}  // namespace kavro::scenes::battle::testing

namespace kavro::scenes::battle::testing {
namespace {

// Drives the sequencer directly, with queued cut-ins and targets in place of activated skills, and
// follows the film through its timeline variable "i", the index of the current cut-in.
class SequencerTest : public HudBattleTest {
 protected:
  using Sequencer = ui::skilleffect::SkillEffectController;
  using Rank = Sequencer::SkillRankType;
  // Queues `count` entries and the given enemy-side targets, as recordings would.
  static void Queue(Sequencer* sequencer, BattleScene* scene, int count, Rank rank, int enemyTargets) {
    // The names "skill0", "skill1" and so on let a test tell which entry is current.
    for (int i = 0; i < count; ++i) {
      auto entry = std::make_shared<Sequencer::SkillEffect>();
      entry->SkillName = "skill" + std::to_string(i);
      sequencer->SkillEffectList.push_back(entry);
    }
    // Takes the enemy's units from the first on, so the number must not exceed the fleet's. With 0
    // the map gets no entry for the rank and stays empty, which means a run without targets.
    for (int i = 0; i < enemyTargets; ++i) {
      sequencer->effectTargetEnemy[rank].push_back(scene->EnemyFleetController->UnitControllers[static_cast<size_t>(i)]);
    }
  }
  static int32_t I(Sequencer* sequencer) {
    // Throws if the variable does not hold an int32_t.
    return std::get<int32_t>(PlayableDirectorExtensions::Get(sequencer->Director(), "i"));
  }
  std::vector<std::string> Cameras() const {
    // Keeps the order of the moves, so a test can compare the whole route and not just a count.
    std::vector<std::string> out;
    for (const auto& t : trace) {
      if (t.rfind("camera:", 0) == 0) out.push_back(t);
    }
    return out;
  }
};

TEST_F(SequencerTest, OtherSideTargetsTurnTheCameraByTheCutInsOrByAnAnimatedMove) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  auto* sequencer = scene->SkillEffectController;
  // The same queue runs twice, first with the cut-ins on and then with them off, chosen through
  // the option buttons.
  for (bool cutIns : {true, false}) {
    Tap((cutIns ? scene->Strategy->SkillCutInOnSelectItem : scene->Strategy->SkillCutInOffSelectItem)->GetNode());
    Queue(sequencer, scene, 1, Rank::Debuff, 2);
    trace.clear();
    // Starting the run directly bypasses the flow that would hold this flag, so the test sets it
    // and clears it itself.
    sequencer->Effecting = true;
    auto run = sequencer->StartSkillEffect();
    if (cutIns) {
      RunUntil([&] { return I(sequencer) == 0; });
      // The film opened on the cut-in with the camera already on the targets' side.
      EXPECT_EQ(scene->CurrentCameraPosition, BattleScene::CameraPosition::Enemy);
      EXPECT_EQ(scene->Ui->alpha, 0);
    }
    RunUntil([&] { return run.IsCompleted(); });
    sequencer->Effecting = false;
    EXPECT_EQ(Seen("se:BSE06_012"), cutIns ? 1 : 0) << cutIns;
    // With cut-ins the camera changes sides behind the film and reports no move, so only the way
    // back appears. Without them both ways are animated moves.
    const std::vector<std::string> expected =
        cutIns ? std::vector<std::string>{"camera:Player/Default"}
               : std::vector<std::string>{"camera:Enemy/Default", "camera:Player/Default"};
    EXPECT_EQ(Cameras(), expected) << cutIns;
    EXPECT_EQ(scene->CurrentCameraPosition, BattleScene::CameraPosition::Player);
    // The run empties its queue and targets; the second round depends on that, as Queue only
    // appends.
    EXPECT_TRUE(sequencer->SkillEffectList.empty());
    EXPECT_TRUE(sequencer->effectTargetEnemy.empty());
  }
}

TEST_F(SequencerTest, SkipsJumpByParityAndTheLastClosesTheFilm) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  auto* sequencer = scene->SkillEffectController;
  Queue(sequencer, scene, 3, Rank::Buff, 0);
  auto run = sequencer->StartSkillEffect();
  RunUntil([&] { return I(sequencer) == 0; });
  EXPECT_EQ(sequencer->CurrentSkillEffect()->SkillName, "skill0");
  // Tapped on the cut-in view: cut-in 0 goes on to "SecondLabel", cut-in 1 to "FirstLabel".
  Tap(sequencer->GetNode()->Find("Skip"));
  RunUntil([&] { return I(sequencer) == 1; });
  // Sampled just after the jump, so the time is still close to "SecondLabel".
  const double second = sequencer->Director()->time();
  EXPECT_LT(second, 1.7);
  Tap(sequencer->GetNode()->Find("Skip"));
  RunUntil([&] { return I(sequencer) == 2; });
  // Index 1 is odd, so the film has gone back to its beginning for cut-in 2 and its time is small
  // again.
  EXPECT_LT(sequencer->Director()->time(), 0.3);
  EXPECT_EQ(sequencer->CurrentSkillEffect()->SkillName, "skill2");
  // On the last one a tap closes the film.
  Tap(sequencer->GetNode()->Find("Skip"));
  // Closing has begun, so a further tap must do nothing.
  EXPECT_FALSE(sequencer->CanSkipEffect());
  RunUntil([&] { return run.IsCompleted(); });
  EXPECT_FALSE(sequencer->GetNode()->ActiveSelf());
  EXPECT_EQ(scene->Ui->alpha, 1);
  // Three cut-ins in one film make a single sound.
  EXPECT_EQ(Seen("se:BSE06_012"), 1);

  // Left alone, the cut-ins play through; once the first has closed, taps are ignored.
  Queue(sequencer, scene, 2, Rank::Buff, 0);
  auto second_run = sequencer->StartSkillEffect();
  RunUntil([&] { return I(sequencer) == 1; });
  EXPECT_FALSE(sequencer->CanSkipEffect());
  const double at = sequencer->Director()->time();
  Tap(sequencer->GetNode()->Find("Skip"));
  // A skip at index 1 would jump back to "FirstLabel" and lower the time; an ignored tap lets it
  // run on.
  EXPECT_GE(sequencer->Director()->time(), at);
  RunUntil([&] { return second_run.IsCompleted(); });
  EXPECT_TRUE(second_run.IsCompleted());

  // The current entry is clamped to the list.
  Queue(sequencer, scene, 2, Rank::Buff, 0);
  // No run is started; the index is set by hand past the two queued entries, and 5 has to give the
  // last one.
  PlayableDirectorExtensions::Set(sequencer->Director(), "i", int32_t{5});
  EXPECT_EQ(sequencer->CurrentSkillEffect(), sequencer->SkillEffectList.back());
  // No run has used up these entries, so they are removed by hand.
  sequencer->SkillEffectList.clear();
}

TEST_F(SequencerTest, AnEmptyRunOnlyRefreshesTheRows) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  trace.clear();
  auto run = scene->SkillEffectController->StartAttackSkillEffect();
  // Complete as soon as it returns, with no frame run: nothing is queued, so there is neither film
  // nor camera move to wait for.
  EXPECT_TRUE(run.IsCompleted());
  EXPECT_TRUE(Cameras().empty());
  EXPECT_FALSE(scene->SkillEffectController->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace kavro::scenes::battle::testing
