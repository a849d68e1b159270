// What the training room's screens show, against their golden files: each screen as the hub
// opens it, then with a base and a material chosen in the admiral box by taps, a selection on
// the dismissal screen, and a power-up played to its effect and back.
#include "app/screen_content_test_support.h"
#include "binding/selector.h"
#include "screens/formation/box_scenes.h"
#include "screens/training/dismiss_scene.h"
#include "screens/training/power_up_effect_scene.h"

namespace kavro::app::content {
namespace {

using scenes::formation::box::UnitBoxScene;
using scenes::trainingroom::dismiss::DismissScene;
using scenes::trainingroom::powerupeffect::PowerUpEffectScene;

const std::vector<std::string> kTrainingScreens = {"TrainingRoomTop", "PowerUp", "Evolution", "Awaken",
                                                   "Skill",           "Armament", "BadgePowerUp", "Dismiss"};
// The states reached by taps, captured under these names.
const std::vector<std::string> kStates = {"BadgePowerUpBase", "BadgePowerUpMaterials", "EvolutionBase",
                                          "AwakenBase",       "ArmamentBase",          "SkillBase",
                                          "DismissSelected",  "PowerUpBase",          "PowerUpMaterials",
                                          "PowerUpEffect",    "PowerUpAfter",          "PowerUpAtCap"};

// The shown card of admiral `id` in the list `repeater`, or null.
engine::Node* CardOf(core::repeater::SortableScrollRepeater* repeater, int64_t id) {
  if (!repeater) return nullptr;
  for (auto* item : repeater->ShownItems()) {
    auto* card = item->GetNode()->GetComponent<core::selector::SelectItem>();
    if (card && item->GetNode()->ActiveInHierarchy() && card->GetId() == id) return item->GetNode();
  }
  return nullptr;
}

std::function<engine::Node*()> BoxCard(int64_t id) {
  return [id] {
    auto* box = road::ScreenOf<UnitBoxScene>("AdmiralBox");
    return box ? CardOf(box->SortableRepeater.Get(), id) : nullptr;
  };
}

// From Home to the hub, and from its button to `screen`.
Road::Leg FromHub(const std::string& name, const std::string& screen) {
  auto leg = Road::AddLeg(name);
  road::FromHome(leg, "TrainingRoomTop");
  leg.Tap("TrainingRoomTop/TrainingRoomTop/Buttons/" + screen).Screen(screen);
  return leg;
}

// The button at `path` of `screen` opens the admiral box, whose card of admiral `id` is tapped;
// a box that takes several is confirmed.
void Choose(Road::Leg& leg, const std::string& screen, const std::string& path, int64_t id, bool confirm = false) {
  leg.Tap(screen + "/" + screen + "/" + path).Screen("AdmiralBox").TapNode("admiral " + std::to_string(id), BoxCard(id));
  if (confirm) leg.Tap("AdmiralBox/AdmiralBox/Confirm");
  leg.Screen(screen);
}

// The road's player: admirals 11 (アリア, in the first deck, locked, the favourite), 13 (ハラム,
// an armament form, awakened once), 14 (a second アリア in no deck, the material a badge or
// power-up box offers), 15 (an アリア at her stage's cap) and 16 (ミラ, at her rarity's cap).
void BuildTrainingRoad() {
  ReachHome();
  // The navigator's first line comes a moment after the hub.
  OpenFromHome("TrainingRoomTop", {"MessageWindow/Text"});
  for (const std::string& screen : kTrainingScreens)
    if (screen != "TrainingRoomTop") OpenFromHome(screen);

  auto badge = FromHub("badge power-up", "BadgePowerUp");
  Choose(badge, "BadgePowerUp", "BaseSelectButton", 11);
  Capture(badge, "BadgePowerUpBase", "BadgePowerUp");
  Choose(badge, "BadgePowerUp", "MaterialSelectButton", 14);
  Capture(badge, "BadgePowerUpMaterials", "BadgePowerUp");

  // The screens shown with a base chosen by pointer: the admiral record each is chosen for (at
  // her stage's cap, an armament form, at her rarity's cap, one with a skill).
  struct BaseChoice {
    const char* leg;
    const char* screen;
    int64_t admiral;
  };
  for (const BaseChoice& c : {BaseChoice{"evolution", "Evolution", 15}, BaseChoice{"awakening", "Awaken", 13},
                              BaseChoice{"armament", "Armament", 16}, BaseChoice{"skill power-up", "Skill", 11}}) {
    auto leg = FromHub(c.leg, c.screen);
    Choose(leg, c.screen, "BaseSelectButton", c.admiral);
    Capture(leg, std::string(c.screen) + "Base", c.screen);
  }

  auto dismiss = FromHub("dismissal", "Dismiss");
  dismiss.TapNode("admiral 14's card", [] {
    auto* s = road::ScreenOf<DismissScene>(DismissScene::kSceneName);
    return s ? CardOf(s->SortableRepeater.Get(), 14) : nullptr;
  });
  Capture(dismiss, "DismissSelected", "Dismiss");

  // A base at her stage's cap fed her own character (14, whom the power-up below consumes): the
  // preview of a level she keeps.
  auto capped = FromHub("power-up at the cap", "PowerUp");
  Choose(capped, "PowerUp", "Buttons/BaseSelectButton", 15);
  Choose(capped, "PowerUp", "Buttons/MaterialSelectButton", 14, true);
  Capture(capped, "PowerUpAtCap", "PowerUp");

  auto powerUp = FromHub("power-up", "PowerUp");
  Choose(powerUp, "PowerUp", "Buttons/BaseSelectButton", 11);
  Capture(powerUp, "PowerUpBase", "PowerUp");
  Choose(powerUp, "PowerUp", "Buttons/MaterialSelectButton", 14, true);
  Capture(powerUp, "PowerUpMaterials", "PowerUp");
  powerUp.Tap("PowerUp/PowerUp/Buttons/PowerUpStartButton")
      .Screen("PowerUpEffect")
      .Until("the reveal", [] {
        auto* s = road::ScreenOf<PowerUpEffectScene>(PowerUpEffectScene::kSceneName);
        return s && s->Revealed();
      });
  Capture(powerUp, "PowerUpEffect", "PowerUpEffect");
  powerUp.Screen("PowerUp");
  Capture(powerUp, "PowerUpAfter", "PowerUp");
}

TEST_F(ScreenContentTest, TrainingRoom) {
  std::vector<std::string> names = kTrainingScreens;
  names.insert(names.end(), kStates.begin(), kStates.end());
  // The navigator starts at a random line, and each line has its face.
  PlayAndCheck(BuildTrainingRoad, names,
               {{std::regex("(MessageWindow/Text: text )\"[^\n]*\""), "$1<a line>"},
                {std::regex("cai2H0[26]Za"), "cai2H0<2 or 6>Za"}});
}

}  // namespace
}  // namespace kavro::app::content
