// The sortie leg: the home screen's sortie opens the support pick, whose first candidate the
// road picks and confirms; the formation screen opens the active deck in battle mode, and its
// decide button saves the deck and opens the battle.
#include <string>

#include "app/road.h"
#include "app/road_screens.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "framework/game_manager.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "kavro/types/user.msg.h"
#include "screens/formation/formation_scene.h"
#include "screens/formation/formation_support_scene.h"

namespace kavro::app {
namespace {

using scenes::formation::formation::FormationScene;
using scenes::formation::support::FormationSupportScene;
namespace prefab = scenes::formation::support::prefab;

// Null while the scene is absent or still loading, and also when it holds no T, so a waiting step
// can call this on each frame and test the result.
template <class T>
T* Loaded(const char* scene) {
  engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
  if (!s || !s->IsLoaded()) return nullptr;
  auto found = s->GetComponentsInChildren<T>(true);
  return found.empty() ? nullptr : found.front();
}

// The first entry of the shown list, once the list is built.
engine::Node* FirstCandidate() {
  auto* support = Loaded<FormationSupportScene>(FormationSupportScene::kSceneName);
  if (!support || !support->AllScrollRect) return nullptr;
  // Items without a record are skipped, so the result stays null until one is filled.
  // PickFirstSupport uses this same function first as its wait and then as its tap target.
  for (auto* item : support->AllScrollRect->GetNode()->GetComponentsInChildren<prefab::ListItem>(false))
    if (item->Record()) return item->GetNode();
  return nullptr;
}

// Uses the scene without a null check, so it may run only after the wait for FirstCandidate, which
// needs the scene loaded. Two supports print as "2: A B", or "2 (NPC): A B" for an NPC list.
std::string Candidates() {
  auto* support = Loaded<FormationSupportScene>(FormationSupportScene::kSceneName);
  std::string text = std::to_string(support->AllSupports.size()) + (support->IsNpc ? " (NPC):" : ":");
  for (const auto& s : support->AllSupports) text += " " + s->UserName();
  return text;
}

// Needs the formation screen loaded; PickFirstSupport ends by waiting for that screen, so the
// print that follows it can rely on this.
std::string DeckUnits() {
  auto* formation = Loaded<FormationScene>(FormationScene::kSceneName);
  auto deck = formation->SortedDeck();
  std::string text = "deck " + std::to_string(deck->DeckNo()) + ", flagship " + std::to_string(deck->FlagShip()) + ":";
  // The two lists are parallel: index i in both is one pair, and the battlearks must be at least
  // as many as the admirals. Admirals 11, 12 with battlearks 21, 22 print as " 11/21 12/22".
  const auto admirals = deck->Admirals(), battlearks = deck->Battlearks();
  for (size_t i = 0; i < admirals.size(); ++i) text += " " + std::to_string(admirals[i]) + "/" + std::to_string(battlearks[i]);
  return text + ", cost " + deck->CostView();
}

// Reads the data carried by the current state, whichever screen that is, so it describes the
// battle only when printed after the wait for "Battle". For the support user just its presence is
// printed.
std::string Parameters() {
  auto state = core::GameManager::CurrentState();
  if (!state) return "(none)";
  return "DeckNo " + std::to_string(state->Data->GetInt("DeckNo")) + ", Stage " +
         std::to_string(state->Data->GetInt("Stage")) + ", Type " + std::to_string(state->Data->GetInt("Type")) +
         ", support " + (state->Data->Exist("SupportUser") ? "given" : "none");
}

}  // namespace

// Starts with the support pick opening and leaves the leg on the formation screen. SelectedSupport
// turning non-null is the sign that the tap on the candidate was taken; the decision button is
// tapped only after that.
void road::PickFirstSupport(Road::Leg& leg) {
  leg.Screen(FormationSupportScene::kSceneName)
      .Until("the candidates", [] { return FirstCandidate() != nullptr; })
      .Print("candidates", Candidates)
      .TapNode("the first candidate", FirstCandidate)
      .Until("the candidate's panel", [] {
        auto* support = Loaded<FormationSupportScene>(FormationSupportScene::kSceneName);
        return support && support->SelectedSupport != nullptr;
      })
      .Tap("FormationSupport/FormationSupport/Detail/Decision")
      .Screen(FormationScene::kSceneName);
}

// Has no step that leads from Home: it begins by waiting for the support pick, so a stage must
// already have been confirmed, as the home leg does at its end.
void AddFormationLeg() {
  auto leg = Road::AddLeg("formation");
  road::PickFirstSupport(leg);
  leg.Print("deck", DeckUnits)
      .Send("Formation/Formation/Ok")
      .Screen("Battle")
      .Print("battle", Parameters);
}

}  // namespace kavro::app
