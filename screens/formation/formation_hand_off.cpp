// Handing the edited slot to the unit boxes and detail screens, and taking their answer back.
#include <algorithm>
#include <unordered_set>

#include "api/data_manager.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "screens/formation/formation_scene.h"
#include "screens/formation/scene_keys.h"

namespace kavro::scenes::formation::formation {

namespace {

using AdmiralPtr = std::shared_ptr<api::types::user::Admiral>;
using BattlearkPtr = std::shared_ptr<api::types::user::Battleark>;

// Empty while there is no user data. The list can hold null entries, so the callers test each one
// before use.
std::vector<AdmiralPtr> HeldAdmirals() {
  auto user = api::DataManager::User();
  if (!user || !user->Admirals()) return {};
  return user->Admirals()->Items();
}

std::vector<BattlearkPtr> HeldBattlearks() {
  auto user = api::DataManager::User();
  if (!user || !user->Battlearks()) return {};
  return user->Battlearks()->Items();
}

}  // namespace

// A copy of the deck with the editing unit put at `slot`, so that ids and cost can be read as if
// the edit were already accepted. Without an editing unit it is a plain copy. Deck must be set.
FormationScene::DeckPtr FormationScene::TrialDeck(int slot) {
  auto t = std::make_shared<UserDeck>(*Deck);
  if (SelectedUnit) t->SetUnit(slot, SelectedUnit->AdmiralId(), SelectedUnit->BattlearkId());
  return t;
}

// Saves the edit in the scene's own data before another screen opens; ReadHandOff takes it up on
// return. "Index" is the card position, not the slot number, and the unit is cloned so that later
// changes to SelectedUnit leave the saved one alone.
void FormationScene::WriteEditing() {
  auto own = _own;
  if (!own) return;
  own->Set("Index", PositionOf(GetSelectedUnitIndex()));
  own->Set("EditingUnit", SelectedUnit ? SelectedUnit->Clone() : UnitPtr());
}

void FormationScene::AdmiralBoxButton(std::string sceneName) { engine::Forget(BoxButton(std::move(sceneName), true)); }
void FormationScene::BattlearkBoxButton(std::string sceneName) { engine::Forget(BoxButton(std::move(sceneName), false)); }

// `admiral` picks the box to open; `sceneName` only travels along in the data. It is taken by
// value because the task can outlive the caller's string. The lock lives until the task ends, so
// it also covers the scene change.
engine::Task<void> FormationScene::BoxButton(std::string sceneName, bool admiral) {
  auto lock = TakeAction();
  if (!lock || !Deck) co_return;
  const int slot = GetSelectedUnitIndex();
  WriteEditing();
  const int64_t baseId = !SelectedUnit ? 0 : admiral ? SelectedUnit->AdmiralId() : SelectedUnit->BattlearkId();
  // Held records that cannot go with the other half of the editing unit. With that half empty
  // nothing is ruled out and the list stays empty.
  std::vector<int64_t> steering;
  if (admiral && SelectedUnit && SelectedUnit->Battleark) {
    auto ship = SelectedUnit->Battleark->Master();
    for (const auto& a : HeldAdmirals())
      if (a && !a->Master()->GetIsSteerable(ship.get())) steering.push_back(a->Id());
  } else if (!admiral && SelectedUnit && SelectedUnit->Admiral) {
    auto pilot = SelectedUnit->Admiral->Master();
    for (const auto& b : HeldBattlearks())
      if (b && !b->Master()->GetIsSteerable(pilot.get())) steering.push_back(b->Id());
  }
  auto t = TrialDeck(slot);
  std::vector<int64_t> disabled;
  const auto ids = admiral ? t->Admirals() : t->Battlearks();
  // Ids below 1 are empty slots. The unit's own record is left out here and handed over separately
  // as the base.
  for (int64_t x : ids)
    if (x >= 1 && x != baseId) disabled.push_back(x);
  if (admiral) {
    // One admiral per master group: every record of a group already in the deck.
    std::unordered_set<int32_t> excluded;
    auto master = api::DataManager::Master();
    const auto held = HeldAdmirals();
    for (int64_t x : ids) {
      if (x < 1 || x == baseId) continue;
      auto it = std::find_if(held.begin(), held.end(), [x](const AdmiralPtr& a) { return a && a->Id() == x; });
      if (it == held.end()) {
        core::Debug::LogWarning("Formation: deck admiral " + std::to_string(x) + " is not held; no group to exclude");
        continue;
      }
      auto row = (*it)->Master();
      // The row's own id goes in first, so records of the same master are excluded even when the
      // master tables are not there to find the rest of the group.
      excluded.insert(row->Id());
      if (master && master->Admirals())
        for (const auto& m : master->Admirals()->Items())
          if (m && m->Group() == row->Group()) excluded.insert(m->Id());
    }
    // From master ids back to the player's records. A deck admiral was already added by its own id
    // above, so `disabled` can hold the same id twice.
    for (const auto& a : held)
      if (a && excluded.count(a->AdmiralId())) disabled.push_back(a->Id());
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("BaseId", baseId);
  data->Set("DisableBaseSelectId", baseId);
  data->Set("DisableFormationIds", disabled);
  data->Set("SceneName", sceneName);
  data->Set("NonMaterial", std::string("NonMaterial"));
  data->Set("SteerableUnavailableIds", steering);
  data->Set("EnableBehindIds", true);
  data->Set("FormationDeckCost", t->CostView());
  co_await core::GameManager::NextScene(admiral ? "AdmiralBox" : "BattlearkBox", data, core::GameManager::LoadingType::Fast);
}

void FormationScene::SelectedUnitAdmiralDetail() { engine::Forget(DetailButton(true)); }
void FormationScene::SelectedUnitBattlearkDetail() { engine::Forget(DetailButton(false)); }

engine::Task<void> FormationScene::DetailButton(bool admiral) {
  // An empty half gives 0: there is nothing to show, so the press is answered with another sound
  // and the screen stays.
  const int64_t id = !SelectedUnit ? 0 : admiral ? SelectedUnit->AdmiralId() : SelectedUnit->BattlearkId();
  if (id < 1) {
    co_await core::SoundManager::PlaySystemSE("SE/main_SE008.wav", -1, 1);
    co_return;
  }
  auto t = TrialDeck(GetSelectedUnitIndex());
  WriteEditing();
  co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
  auto data = std::make_shared<core::SceneData>();
  data->Set(admiral ? "AdmiralId" : "BattlearkId", id);
  data->Set("FormationDeckCost", t->CostView());
  co_await core::GameManager::NextScene(admiral ? "AdmiralDetail" : "BattlearkDetail", data,
                                        core::GameManager::LoadingType::Fast);
}

void FormationScene::NextScene(std::string sceneName) { engine::Forget(NextSceneAsync(std::move(sceneName))); }

// Unlike BoxButton this does not save the edit before it leaves.
engine::Task<void> FormationScene::NextSceneAsync(std::string sceneName) {
  auto lock = TakeAction();
  if (!lock) co_return;
  auto data = std::make_shared<core::SceneData>();
  data->Set("Count", 0);
  co_await core::GameManager::NextScene(sceneName, data, core::GameManager::LoadingType::Fast);
}

// The editing unit is read first because the ids that follow are applied to it. Keys are removed
// once used, so a later load does not apply them again; a valid "Index" stays. Without "Index" the
// two ids are left untouched.
void FormationScene::ReadHandOff(core::SceneData& data) {
  if (auto unit = keys::Typed<UnitPtr>(data, "EditingUnit")) SelectedUnit = *unit;
  data.Remove("EditingUnit");
  if (!data.Exist("Index")) return;
  const int p = data.GetInt("Index", 0);
  if (p < 0 || p >= UserDeck::kSlotCount) {
    core::Debug::LogWarning("Formation: \"Index\" " + std::to_string(p) + " names no slot; the hand-off is dropped");
    data.Remove("Index");
    data.Remove("AdmiralId");
    data.Remove("BattlearkId");
    return;
  }
  if (UnitCardSelector) UnitCardSelector->SelectedIds.push_back(p);
  for (bool admiral : {true, false}) {
    const char* key = admiral ? "AdmiralId" : "BattlearkId";
    if (!data.Exist(key)) continue;
    const int64_t id = data.GetLong(key, 0);
    data.Remove(key);
    if (!SelectedUnit) {
      core::Debug::LogWarning(std::string("Formation: \"") + key + "\" came back without an editing unit; dropped");
      continue;
    }
    UserUnit& u = *SelectedUnit;
    // References into the unit, so clearing a flag below changes the unit itself.
    bool& mob = admiral ? u.IsMobAdmiral : u.IsMobBattleark;
    bool& otherMob = admiral ? u.IsMobBattleark : u.IsMobAdmiral;
    auto set = [&u, admiral](int64_t record) {
      if (admiral) {
        u.SetAdmiral(record);
      } else {
        u.SetBattleark(record);
      }
    };
    // A real half takes whatever came back, 0 included, which empties it. A mob half gives way
    // only to a real record. If both halves are mobs and "AdmiralId" 12 comes back, the admiral
    // becomes 12, the battleark is set to 0 and both flags are cleared; with 0 the pair stays as
    // it was.
    if (!mob) {
      set(id);
    } else if (id >= 1) {
      set(id);
      mob = false;
      if (otherMob) {
        otherMob = false;
        if (admiral) {
          u.SetBattleark(0);
        } else {
          u.SetAdmiral(0);
        }
      }
    }
  }
}

}  // namespace kavro::scenes::formation::formation
