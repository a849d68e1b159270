// The sortie leg: the home screen's sortie opens the support pick, whose first candidate the
// road picks and confirms; the formation screen opens the active deck in battle mode, and its
// decide button saves the deck and opens the battle.
#include <string>

#include "app/road.h"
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

template <class T>
T* Loaded(const char* scene) {
  engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
  if (!s || !s->IsLoaded()) return nullptr;
  auto found = s->GetComponentsInChildren<T>(true);
  return found.empty() ? nullptr : found.front();
}

// Entry `n` of the shown list, once the list is built that far.
prefab::ListItem* Entry(size_t n) {
  auto* support = Loaded<FormationSupportScene>(FormationSupportScene::kSceneName);
  if (!support || !support->AllScrollRect) return nullptr;
  size_t seen = 0;
  for (auto* item : support->AllScrollRect->GetNode()->GetComponentsInChildren<prefab::ListItem>(false))
    if (item->Record() && seen++ == n) return item;
  return nullptr;
}
engine::Node* FirstCandidate() {
  prefab::ListItem* item = Entry(0);
  return item ? item->GetNode() : nullptr;
}
// The shown entry of the player `name`, or null.
engine::Node* CandidateOf(const std::string& name) {
  for (size_t n = 0; prefab::ListItem* item = Entry(n); ++n)
    if (item->Record()->UserName() == name) return item->GetNode();
  return nullptr;
}
// The panel shows the candidate `name`.
bool Picked(const std::string& name) {
  auto* support = Loaded<FormationSupportScene>(FormationSupportScene::kSceneName);
  return support && support->SelectedSupport != nullptr && support->SelectedSupportUser &&
         support->SelectedSupportUser->UserName() == name;
}
// The players of the first two rows, noted before the road picks.
std::string rowNames[2];

std::string Candidates() {
  auto* support = Loaded<FormationSupportScene>(FormationSupportScene::kSceneName);
  std::string text = std::to_string(support->AllSupports.size()) + (support->IsNpc ? " (NPC):" : ":");
  for (const auto& s : support->AllSupports) text += " " + s->UserName();
  return text;
}

std::string DeckUnits() {
  auto* formation = Loaded<FormationScene>(FormationScene::kSceneName);
  auto deck = formation->SortedDeck();
  std::string text = "deck " + std::to_string(deck->DeckNo()) + ", flagship " + std::to_string(deck->FlagShip()) + ":";
  const auto admirals = deck->Admirals(), battlearks = deck->Battlearks();
  for (size_t i = 0; i < admirals.size(); ++i) text += " " + std::to_string(admirals[i]) + "/" + std::to_string(battlearks[i]);
  return text + ", cost " + deck->CostView();
}

std::string Parameters() {
  auto state = core::GameManager::CurrentState();
  if (!state) return "(none)";
  return "DeckNo " + std::to_string(state->Data->GetInt("DeckNo")) + ", Stage " +
         std::to_string(state->Data->GetInt("Stage")) + ", Type " + std::to_string(state->Data->GetInt("Type")) +
         ", support " + (state->Data->Exist("SupportUser") ? "given" : "none");
}

}  // namespace

void AddFormationLeg() {
  Road::AddLeg("formation")
      .Screen(FormationSupportScene::kSceneName)
      .Until("the candidates", [] { return FirstCandidate() != nullptr; })
      .Print("candidates", Candidates)
      // The second row first, as a player comparing two candidates, then the first one.
      .Until("a second candidate", [] { return Entry(1) != nullptr; })
      .Do("note the first two rows",
          [] {
            for (size_t n = 0; n < 2; ++n) rowNames[n] = Entry(n)->Record()->UserName();
          })
      .TapNode("the second candidate", [] { return CandidateOf(rowNames[1]); })
      .Until("the second candidate's panel", [] { return Picked(rowNames[1]); })
      .Print("second row picked", [] { return rowNames[1]; })
      .TapNode("the first candidate", [] { return CandidateOf(rowNames[0]); })
      .Until("the candidate's panel", [] { return Picked(rowNames[0]); })
      .Print("first row picked", [] { return rowNames[0]; })
      .Tap("FormationSupport/FormationSupport/Detail/Decision")
      .Screen(FormationScene::kSceneName)
      .Print("deck", DeckUnits)
      .Tap("Formation/Formation/Ok")
      .Screen("Battle")
      .Print("battle", Parameters);
}

}  // namespace kavro::app
