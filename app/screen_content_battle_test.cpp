// What the battle, its HUD and its result pages show, against their golden files: the story
// cut-in, the HUD at a strategy step with a skill held, each result page, then on the losable
// stage the continue offer, a skill's cut-in after the continue and a condition icon held.
#include "app/screen_content_test_support.h"

#include <regex>

#include "battle/skill/battle_skill.h"
#include "engine/core/rect_transform.h"
#include "engine/media/animator.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/adv_cutin_window.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/damage_popup.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/continue_controller.h"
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

void BuildBattleRoad() {
  AddTitleLeg();
  AddHomeLeg();
  AddFormationLeg();

  auto battle = Road::AddLeg("the battle's first turn");
  battle.Screen("Battle").Until("the story cut-in", [] { return CutinTap() != nullptr; });
  Capture(battle, "BattleCutIn", "Battle");
  battle.TapNode("the cut-in", CutinTap).Until("the strategy step", BattleAtStrategy);
  Capture(battle, "BattleHud", "Battle");
  // The menu shows the stored volumes on its sliders.
  battle.TapNode("the menu button", [] { return BattleScene::Instance->CommandButtons->MenuButton->GetNode(); })
      .Until("the menu open",
             [] { return BattleScene::Instance->MenuDialog->IsOpen() && !BattleScene::Instance->MenuDialog->IsPlayingAnimation; });
  // The menu asks nothing: it has no title or description of its own.
  Capture(battle, "BattleMenu", "Battle", {"BattleMenu/Title", "BattleMenu/Description"});
  battle.TapNode("the menu's close button", [] { return BattleScene::Instance->MenuDialog->CloseButton->GetNode(); })
      .Until("the menu closed", [] { return !BattleScene::Instance->MenuDialog->IsOpen(); })
      .Until("the strategy step again", BattleAtStrategy);
  Hold(battle, "the first skill button", FirstSkillButton);
  battle.Until("the skill detail", [] {
    return BattleScene::Instance && BattleScene::Instance->Strategy->IsShowSkillDetail();
  });
  Capture(battle, "BattleSkillDetail", "Battle");
  Release(battle, "the first skill button", FirstSkillButton);
  battle.Until("the skill detail closed", [] { return !BattleScene::Instance->Strategy->IsShowSkillDetail(); });
  // The first volleys' damage numbers are drawn from the digit pictures (a popup lasts less than
  // a settle, so it is read here rather than captured).
  battle.Until(
      "a damage number of digit pictures",
      [] {
        if (BattleAtStrategy()) Road::TapCentre(BattleScene::Instance->CommandButtons->BattleStartButton->GetNode());
        for (const auto& shown : BattleScene::Instance->DamagePopup->Showing()) {
          if (!shown) continue;
          for (const auto& slot : shown->NumberSpriteRenderers) {
            if (slot && slot->GetNode()->ActiveSelf() && slot->sprite &&
                slot->sprite->Address().starts_with("Battle/DamagePopup/")) {
              return true;
            }
          }
        }
        return false;
      },
      6000);
  AddBattleLeg();

  auto results = Road::AddLeg("the result pages");
  results.Until("the experience page", [] { return ResultRestsOn(result::PageType::Experiment); });
  // The player's panel has no name; an announcement of levels alone has no detail line.
  const std::vector<std::string> blank = {"Experiments/Master/Name",
                                          "Lines1/DetailText"};
  Capture(results, "BattleResult", "Battle", blank);
  TapResultsTo(results, result::PageType::LevelUp);
  Capture(results, "BattleLevelUp", "Battle", blank);
  TapResultsTo(results, result::PageType::Booty);
  Capture(results, "BattleBooty", "Battle");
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
  Capture(loss, "BattleContinue", "Battle");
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
  Capture(loss, "BattleSkillCutIn", std::vector<std::string>{"Battle"});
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
  Capture(loss, "BattleCondition", "Battle");
  Release(loss, "the first condition icon", FirstConditionIcon);
  AddContinuedBattleLeg();
  AddResultLeg();
}

TEST_F(ScreenContentTest, BattleHudAndResults) {
  // The hit points left depend on how many shots landed before a capture, which varies from run
  // to run; the fleets' maximum (the fixture's) stays shown beside them.
  const std::vector<kavro::testing::GoldenMask> masks = {
      {std::regex("(FleetHp/Hp: text \")\\d+\""), "$1(hit points)\""},
      {std::regex("(Footer/\\w+: slider )\\d+ \\["), "$1(hit points) ["},
      // So do the skill points the admirals gathered by then.
      {std::regex("(Skill/SP: text \")\\d+\""), "$1(skill points)\""}};
  PlayAndCheck(BuildBattleRoad,
               {"BattleCutIn", "BattleHud", "BattleMenu", "BattleSkillDetail", "BattleResult", "BattleLevelUp", "BattleBooty",
                "BattleContinue", "BattleSkillCutIn", "BattleCondition"},
               masks);
}

}  // namespace
}  // namespace kavro::app::content
