// What the battle, its HUD and its result pages show, against their golden files: the story
// cut-in, the HUD and the field at a strategy step, an option switched, the enemy side, the
// menu, a skill held, the cheat panel, the distance meter and a damage number while the attack
// plays, each result page at its end and the friend request, then on the losable stage the
// continue offer, a skill's cut-in after the continue and a condition icon held.
#include "app/screen_content_test_support.h"

#include <regex>
#include <sstream>

#include "base/cleanup.h"
#include "battle/battle_system.h"
#include "battle/skill/battle_skill.h"
#include "engine/core/rect_transform.h"
#include "engine/media/animator.h"
#include "engine/timeline/director.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/adv_cutin_window.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/damage_popup.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/continue_controller.h"
#include "scenes/battle/hud/distance_script.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "scenes/battle/hud/result/booty_controller.h"
#include "scenes/battle/hud/result/level_up_admiral.h"
#include "scenes/battle/hud/result/level_ups_controller.h"
#include "scenes/battle/hud/skill_effect_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/hud/strategy_admirals.h"
#include "scenes/battle/hud/strategy_skill_button.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::app::content {
namespace {

using scenes::battle::BattleScene;
namespace result = scenes::battle::ui::battleresult;

// The HUD's lines (the skill cut-ins' canvas beside it); the field's and the fleets' (world
// pictures behind it); the damage numbers'.
const std::vector<std::string> kHud = {"BattleScene/Ui/", "BattleScene/SkillEffectCanvas/"};
const std::vector<std::string> kField = {"BattleScene/Field/", "BattleScene/Fleets/"};
constexpr const char* kPopups = "BattleScene/DamagePopup/";

// A part of the battle screen's capture: the lines under these paths, kept under `name`.
struct Part {
  std::string name;
  std::vector<std::string> under;
};

std::string LinesUnder(const std::string& dump, const std::vector<std::string>& under) {
  std::string out;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    for (const std::string& prefix : under) {
      if (!line.starts_with(prefix)) continue;
      out += line + "\n";
      break;
    }
  }
  return out;
}

// Waits until the parts' lines have stayed the same for kSettledFrames frames (what else the
// screen does meanwhile plays no part), then keeps each part under its name; the displays that
// show nothing are the first part's faults.
void CaptureParts(Road::Leg& leg, std::vector<Part> parts, std::vector<std::string> blank = {}) {
  struct State {
    std::string last;
    int same = 0;
  };
  auto state = std::make_shared<State>();
  auto lines = [parts] {
    const std::string dump = engine::ui::DumpScene("Battle");
    std::string now;
    for (const Part& part : parts) now += LinesUnder(dump, part.under);
    return now;
  };
  leg.Until(
         parts.front().name + " settled",
         [state, lines] {
           std::string now = lines();
           state->same = now == state->last ? state->same + 1 : 0;
           state->last = std::move(now);
           return state->same >= kSettledFrames;
         },
         kSettleBound)
      .Do("capture " + parts.front().name, [parts, blank] {
        const Captured whole = CaptureNow({"Battle"}, blank);
        for (size_t i = 0; i < parts.size(); ++i) {
          Captures()[parts[i].name] = {LinesUnder(whole.dump, parts[i].under), i == 0 ? whole.faults : std::vector<std::string>{}};
        }
      });
}
void CaptureHud(Road::Leg& leg, const std::string& name, std::vector<std::string> blank = {}) {
  CaptureParts(leg, {{name, kHud}}, std::move(blank));
}

engine::Vector2 Centre(engine::Node* node) {
  auto corners = node->GetRectTransform()->GetWorldCorners();
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

engine::Node* CutinTap() {
  BattleScene* scene = BattleScene::Instance;
  auto* window = scene ? scene->AdvCutinWindow : nullptr;
  engine::Node* tap = window && window->TapButton ? window->TapButton->GetNode() : nullptr;
  return tap && tap->ActiveInHierarchy() ? tap : nullptr;
}

result::BattleResultController* Results() {
  BattleScene* scene = BattleScene::Instance;
  auto* screen = scene ? scene->BattleResultController : nullptr;
  return screen && screen->Shown() && !core::GameManager::IsLoading() ? screen : nullptr;
}

// The result screen rests on `page`, its opening played.
bool ResultRestsOn(result::PageType page) {
  auto* screen = Results();
  if (!screen || screen->CurrentPage() != page) return false;
  if (page == result::PageType::LevelUp) {
    auto* levelUps = screen->LevelUpsController.Get();
    if (!levelUps || levelUps->LevelUps.empty()) return false;
    auto* shown = levelUps->LevelUps[static_cast<size_t>(levelUps->PlayCount())].Get();
    return shown && shown->CheckAnimationEnd("Show");
  }
  if (page == result::PageType::Booty) {
    auto* booty = screen->BootyController.Get();
    return booty && result::script::booty::BootyController::CheckAnimationEnd(
                        booty->GetComponent<engine::media::Animator>(), "Show");
  }
  return true;
}

// Taps the result screen on, every 30 frames, until it rests on `page`.
void TapResultsTo(Road::Leg& leg, result::PageType page) {
  auto frames = std::make_shared<int>(0);
  leg.Until(
      "the result page " + std::to_string(static_cast<int>(page)),
      [frames, page] {
        if (ResultRestsOn(page)) return true;
        auto* screen = Results();
        if (screen && ++*frames % 30 == 0 && screen->TouchScreenAnimator) {
          Road::TapCentre(screen->TouchScreenAnimator->GetNode());
        }
        return false;
      },
      3000);
}

// Presses the pointer on the node `find` gives, and holds it.
void Hold(Road::Leg& leg, const std::string& what, std::function<engine::Node*()> find) {
  leg.Until(what + " shown", [find] { return find() != nullptr; })
      .Do("hold " + what, [find] { engine::ui::EventSystem::Press(Centre(find())); });
}
void Release(Road::Leg& leg, const std::string& what, std::function<engine::Node*()> find) {
  leg.Do("release " + what, [find] { engine::ui::EventSystem::Release(Centre(find())); });
}

engine::Node* FirstSkillButton() {
  return Road::Find("Battle/BattleScene/Ui/Strategy/Admirals/Admiral0/Skills/LeftSkill");
}

// The first condition icon of the player's first unit, once its row shows one.
engine::Node* FirstConditionIcon() {
  engine::Node* icons = Road::Find("Battle/BattleScene/Ui/Strategy/Items/Units/PlayerFleet/Condition0/Icons");
  if (!icons) return nullptr;
  for (engine::Node* icon : icons->Children()) {
    if (icon->ActiveInHierarchy()) return icon;
  }
  return nullptr;
}

// The skill button of the fixture's direct attack, once it can act.
engine::Node* ReadyDirectAttack() {
  for (auto& admiral : BattleScene::Instance->Strategy->StrategyAdmiralsController->Admiral) {
    for (auto* button : {admiral->LeftButton, admiral->RightButton}) {
      if (button && button->Skill && button->Skill->Name == "集中砲火" && button->Skill->IsActivatable() &&
          button->GetNode()->ActiveInHierarchy()) {
        return button->GetNode();
      }
    }
  }
  return nullptr;
}

controls::battleui::Strategy* StrategyPanel() { return BattleScene::Instance->Strategy; }

// The camera has turned to the player's side (or the enemy's) and the commands take taps again.
std::function<bool()> FacingPlayer(bool player) {
  return [player] {
    BattleScene* scene = BattleScene::Instance;
    return scene && scene->CommandButtons->IsPlayer() == player && !core::GameManager::ActionLocked() &&
           !scene->Busy();
  };
}

// The meter has come in and played its move.
bool MeterAtRest() {
  auto* meter = BattleScene::Instance->DistanceScript;
  auto* animator = meter->GetNode()->GetComponent<engine::media::Animator>();
  const auto state = animator->GetCurrentAnimatorStateInfo(0);
  return state.IsName("Show") && state.normalizedTime >= 1 && !meter->init && !meter->DistanceMeter->IsPlaying();
}

// A damage number stands whole on the screen: every digit it shows drawn from the digit
// pictures and fully opaque.
bool DamageNumberWhole() {
  for (const auto& shown : BattleScene::Instance->DamagePopup->Showing()) {
    if (!shown) continue;
    int digits = 0;
    bool whole = true;
    for (const auto& slot : shown->NumberSpriteRenderers) {
      if (!slot || !slot->GetNode()->ActiveSelf()) continue;
      ++digits;
      whole = whole && slot->sprite && slot->sprite->Address().starts_with("Battle/DamagePopup/") && slot->color.a > 0.999f;
    }
    if (digits > 0 && whole) return true;
  }
  return false;
}

result::script::ExperimentsController* ExperiencePage() {
  auto* screen = Results();
  return screen && screen->CurrentPage() == result::PageType::Experiment ? screen->ExperimentsDisplayController.Get()
                                                                         : nullptr;
}

// The experience page has filled its gauges of `phase` (the experience, then the bonds).
std::function<bool()> GaugesFilled(result::script::ExperimentsController::ExperimentControllerState phase) {
  return [phase] {
    auto* page = ExperiencePage();
    return page && page->CurrentState() == phase && page->Moved();
  };
}

engine::Node* FriendRequestPanel() {
  auto* screen = Results();
  engine::Node* panel = screen ? screen->FriendRequest.Get() : nullptr;
  if (!panel || !panel->ActiveInHierarchy()) return nullptr;
  const auto state = screen->FriendRequestAnimator->GetCurrentAnimatorStateInfo(0);
  return state.IsName("Shown") && state.normalizedTime >= 1 ? panel : nullptr;
}

// The friend request's answer box, once it has opened.
engine::Node* FriendAnswerClose() {
  BattleScene* scene = BattleScene::Instance;
  engine::Node* dialogs = scene ? Road::Find("Battle/BattleScene/Ui/BattleResult/FriendRequest/Dialogs") : nullptr;
  auto* box = dialogs ? dialogs->GetComponentInChildren<controls::dialogbox::DialogBox>() : nullptr;
  if (!box || !box->IsOpen() || box->IsPlayingAnimation || box->Buttons.empty() || !box->Buttons.front()) return nullptr;
  return box->Buttons.front()->GetNode();
}

// The cheat panel of the debug overlay, opened over the battle by the overlay's button, and
// closed again.
void AddCheatPanelCapture(Road::Leg& leg) {
  const std::string overlay = "KavroDebug/KavroDebug/";
  auto dialog = [] {
    engine::Node* node = Road::Find("KavroDebug/KavroDebug/BattleDebug/DebugDialog");
    return node ? node->GetComponent<controls::dialogbox::DialogBox>() : nullptr;
  };
  leg.Tap(overlay + "DebugButton")
      .Until("the cheat panel open", [dialog] { return dialog() && dialog()->IsOpen() && !dialog()->IsPlayingAnimation; });
  // The panel asks nothing: its dialog has no title or description of its own.
  Capture(leg, "BattleDebug", "KavroDebug", {"DebugDialog/Window/TitleLayout/Title", "DebugDialog/Window/Description"});
  leg.Tap(overlay + "BattleDebug/DebugDialog/Window/CloseButton")
      .Until("the cheat panel closed", [dialog] { return !dialog() || !dialog()->IsOpen(); });
}

void BuildBattleRoad() {
  // The debug overlay, loaded before the title as a start in another scene loads it.
  Road::AddLeg("the debug overlay")
      .Do("load the debug overlay", [] { engine::Forget(engine::SceneManager::LoadSceneTask("KavroDebug")); })
      .Until("the overlay loaded", [] { return engine::SceneManager::IsSceneLoaded("KavroDebug"); });
  AddTitleLeg();
  AddHomeLeg();
  AddFormationLeg();

  auto battle = Road::AddLeg("the battle's first turn");
  battle.Screen("Battle").Until("the story cut-in", [] { return CutinTap() != nullptr; });
  CaptureHud(battle, "BattleCutIn");
  battle.TapNode("the cut-in", CutinTap).Until("the strategy step", BattleAtStrategy);
  CaptureParts(battle, {{"BattleHud", kHud}, {"BattleField", kField}});
  // An option's chosen item is lit: the skill cut-ins off, then on again.
  battle.TapNode("the skill cut-in's OFF", [] { return StrategyPanel()->SkillCutInOffSelectItem->GetNode(); });
  CaptureParts(battle, {{"BattleSkillCutInOff", {"BattleScene/Ui/Strategy/SkillCutIn/"}}});
  battle.TapNode("the skill cut-in's ON", [] { return StrategyPanel()->SkillCutInOnSelectItem->GetNode(); })
      .Until("the skill cut-ins on", [] { return StrategyPanel()->SkillCutInSelector->IsSelected(1); });
  // The move button turns the camera to the enemy's side and back; its arrow turns with it.
  battle.TapNode("the move button", [] { return BattleScene::Instance->CommandButtons->MoveButton->GetNode(); })
      .Until("the enemy's side", FacingPlayer(false));
  CaptureHud(battle, "BattleEnemySide");
  battle.TapNode("the move button again", [] { return BattleScene::Instance->CommandButtons->MoveButton->GetNode(); })
      .Until("the player's side", FacingPlayer(true))
      .Until("the strategy step again", BattleAtStrategy);
  // The menu shows the stored volumes on its sliders.
  battle.TapNode("the menu button", [] { return BattleScene::Instance->CommandButtons->MenuButton->GetNode(); })
      .Until("the menu open",
             [] { return BattleScene::Instance->MenuDialog->IsOpen() && !BattleScene::Instance->MenuDialog->IsPlayingAnimation; });
  // The menu asks nothing: it has no title or description of its own.
  CaptureHud(battle, "BattleMenu", {"BattleMenu/Title", "BattleMenu/Description"});
  battle.TapNode("the menu's close button", [] { return BattleScene::Instance->MenuDialog->CloseButton->GetNode(); })
      .Until("the menu closed", [] { return !BattleScene::Instance->MenuDialog->IsOpen(); })
      .Until("the strategy step again", BattleAtStrategy);
  Hold(battle, "the first skill button", FirstSkillButton);
  battle.Until("the skill detail", [] {
    return BattleScene::Instance && BattleScene::Instance->Strategy->IsShowSkillDetail();
  });
  CaptureHud(battle, "BattleSkillDetail");
  Release(battle, "the first skill button", FirstSkillButton);
  battle.Until("the skill detail closed", [] { return !BattleScene::Instance->Strategy->IsShowSkillDetail(); });
  AddCheatPanelCapture(battle);
  // The attack: the meter comes in and moves the fleets one range closer; the volleys' numbers
  // are drawn from the digit pictures, and rest whole a moment between coming in and fading.
  battle.Until("the strategy step for the attack", BattleAtStrategy)
      .TapNode("the attack button", [] { return BattleScene::Instance->CommandButtons->BattleStartButton->GetNode(); })
      .Until("the meter at rest", MeterAtRest, 6000);
  CaptureParts(battle, {{"BattleDistance", {"BattleScene/Ui/Distance/"}}});
  // The fleets may stand out of range at first: each strategy step orders the attack again.
  battle.Until(
          "a damage number whole",
          [] {
            if (BattleAtStrategy()) Road::TapCentre(BattleScene::Instance->CommandButtons->BattleStartButton->GetNode());
            return DamageNumberWhole();
          },
          6000);
  CaptureParts(battle, {{"BattleDamagePopup", {kPopups}}});
  AddBattleLeg();

  auto results = Road::AddLeg("the result pages");
  using Phase = result::script::ExperimentsController::ExperimentControllerState;
  // The player's panel has no name; an announcement of levels alone has no detail line.
  const std::vector<std::string> blank = {"Experiments/Master/Name", "Lines1/DetailText"};
  results.Until("the experience gauges filled", GaugesFilled(Phase::NormalMove), 3000);
  CaptureHud(results, "BattleResult", blank);
  results.TapNode("the screen", [] { return Results()->TouchScreenAnimator->GetNode(); })
      .Until("the bond gauges filled", GaugesFilled(Phase::BondsMove), 3000);
  CaptureHud(results, "BattleResultBonds", blank);
  TapResultsTo(results, result::PageType::LevelUp);
  CaptureHud(results, "BattleLevelUp", blank);
  TapResultsTo(results, result::PageType::Booty);
  CaptureHud(results, "BattleBooty");
  AddResultLeg();

  AddLossLeg();
  AddFormationLeg();
  auto loss = Road::AddLeg("the loss");
  loss.Screen("Battle")
      .Until("the continue offer",
             [] {
               BattleScene* scene = BattleScene::Instance;
               if (!scene || core::GameManager::ActionLocked()) return false;
               auto* panel = scene->ContinueController;
               auto* animator = panel ? panel->GetNode()->GetComponent<engine::media::Animator>() : nullptr;
               if (animator && animator->GetBool("Show")) return true;
               if (engine::Node* tap = CutinTap()) {
                 Road::TapCentre(tap);
               } else if (BattleAtStrategy()) {
                 Road::TapCentre(scene->CommandButtons->BattleStartButton->GetNode());
               }
               return false;
             },
             20000);
  CaptureHud(loss, "BattleContinue");
  // Each continue adds to every gauge: the battle is continued until a skill is ready at a
  // strategy step, and that skill is used.
  auto offered = std::make_shared<bool>(false);
  loss.Until(
          "a ready skill at a strategy step",
          [offered] {
            BattleScene* scene = BattleScene::Instance;
            if (!scene || core::GameManager::ActionLocked() || core::GameManager::IsLoading()) return false;
            auto* animator = scene->ContinueController->GetNode()->GetComponent<engine::media::Animator>();
            if (animator->GetBool("Show")) {
              if (!*offered && animator->GetCurrentAnimatorStateInfo(0).IsName("Show")) {
                *offered = true;
                Road::ExpectAnswer("はい");
                Road::ExpectAnswer("閉じる");
                Road::TapCentre(scene->ContinueController->Content->GetNode()->Find("Continue"));
              }
              return false;
            }
            if (*offered) {
              *offered = false;
              return false;
            }
            if (engine::Node* tap = CutinTap()) {
              Road::TapCentre(tap);
            } else if (BattleAtStrategy()) {
              if (BattleReadySkill()) return true;
              Road::TapCentre(scene->CommandButtons->BattleStartButton->GetNode());
            }
            return false;
          },
          20000)
      .Answer("発動する")
      .TapNode("a ready skill", BattleReadySkill)
      .Until("the skill's cut-in", [] {
        auto* sequencer = BattleScene::Instance->SkillEffectController;
        auto* film = sequencer ? sequencer->BlackFilm : nullptr;
        return sequencer && sequencer->GetNode()->ActiveSelf() && film &&
               film->GetCurrentAnimatorStateInfo(0).IsName("Open");
      });
  CaptureHud(loss, "BattleSkillCutIn");
  // A direct attack waits for the turn's attack: its button stands by.
  loss.Until("the strategy step after the skill",
             [] {
               auto* sequencer = BattleScene::Instance->SkillEffectController;
               return BattleAtStrategy() && !sequencer->Effecting && !sequencer->GetNode()->ActiveSelf();
             },
             6000)
      .Answer("発動する")
      .TapNode("a ready direct attack", ReadyDirectAttack)
      .Until("its button on standby", [] {
        auto* sequencer = BattleScene::Instance->SkillEffectController;
        if (sequencer->GetNode()->ActiveSelf() || sequencer->Effecting || !BattleAtStrategy()) return false;
        for (auto& admiral : BattleScene::Instance->Strategy->StrategyAdmiralsController->Admiral) {
          for (auto* button : {admiral->LeftButton, admiral->RightButton}) {
            if (button && button->IsSelected) return true;
          }
        }
        return false;
      }, 6000);
  Hold(loss, "the first condition icon", FirstConditionIcon);
  CaptureHud(loss, "BattleCondition");
  Release(loss, "the first condition icon", FirstConditionIcon);
  AddContinuedBattleLeg();
  // A stranger lent the support: the result pages end with a friend request, which is sent.
  auto request = Road::AddLeg("the friend request");
  auto frames = std::make_shared<int>(0);
  request.Until(
      "the friend request",
      [frames] {
        if (FriendRequestPanel()) return true;
        auto* screen = Results();
        if (screen && ++*frames % 30 == 0 && screen->TouchScreenAnimator) Road::TapCentre(screen->TouchScreenAnimator->GetNode());
        return false;
      },
      3000);
  CaptureHud(request, "BattleFriendRequest");
  request.TapNode("the request's apply button", [] { return FriendRequestPanel()->Find("Window/ApplyButton"); })
      .Until("the request's answer", [] { return FriendAnswerClose() != nullptr; });
  CaptureHud(request, "BattleFriendRequestSent");
  request.TapNode("the answer's close button", FriendAnswerClose);
  AddResultLeg();
}

TEST_F(ScreenContentTest, BattleHudAndResults) {
  // A developer's account, for whom the overlay's button opens the battle's cheat panel.
  server->User({{"debug_status", 1}});
  // The supporters are strangers (one player asks to be a friend): the first of them lends the
  // support of the losable stage, and its result pages end with a friend request.
  server->User({{"records", "friends { items { id: 1 friend_id: 900004 status: FRIEND_STATUS_CONFIRM } }"}});
  // One seed for every battle: the waves' field and the shots are the same on every run.
  BattleScene::SeedSource() = [] { return 20240601; };
  base::Cleanup drawn([] { BattleScene::SeedSource() = [] { return battle_system::BattleSystem::DrawSeed(); }; });
  // The hit points left depend on how many shots landed before a capture, which varies from run
  // to run; the fleets' maximum (the fixture's) stays shown beside them.
  const std::vector<kavro::testing::GoldenMask> masks = {
      {std::regex("(FleetHp/Hp: text \")\\d+\""), "$1(hit points)\""},
      {std::regex("(Footer/\\w+: slider )\\d+ \\["), "$1(hit points) ["},
      // So do the skill points the admirals gathered by then.
      {std::regex("(Skill/SP: text \")\\d+\""), "$1(skill points)\""}};
  PlayAndCheck(BuildBattleRoad,
               {"BattleCutIn", "BattleHud", "BattleField", "BattleSkillCutInOff", "BattleEnemySide", "BattleMenu",
                "BattleSkillDetail", "BattleDebug", "BattleDistance", "BattleDamagePopup", "BattleResult",
                "BattleResultBonds", "BattleLevelUp", "BattleBooty", "BattleFriendRequest", "BattleFriendRequestSent",
                "BattleContinue", "BattleSkillCutIn", "BattleCondition"},
               masks);
}

}  // namespace
}  // namespace kavro::app::content
