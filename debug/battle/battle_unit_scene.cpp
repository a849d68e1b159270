/*
 * Shows one battle unit per side, built from a chosen admiral, battleark and position, and plays
 * its shots, hits and states on request. The plain fields describe the side being edited and the
 * Enemy fields the other; SwapSides exchanges them, so the rest of the code works on the current
 * side alone. Controls change an index and start InitializeUnitController, which brings the index
 * into range, builds a new unit, hands it to the views and publishes it to the data bindings. The
 * animation controls use the units last given to the views, so a build has to come first.
 */
#include "debug/battle/battle_unit_scene.h"

#include <algorithm>
#include <utility>

#include "api/data_manager.h"
#include "battle/battle_attack_info.h"
#include "battle/battle_system.h"
#include "battle/battle_unit.h"
#include "binding/data_binding.h"
#include "data/battle_unit_status.h"
#include "data/master/admiral_colors.h"
#include "data/master/unit_status_fill.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/ui/renderer.h"
#include "scenes/battle/unit/unit_controller.h"
#include "shell/menu.h"

namespace kavro::controls::battleunit {
namespace {

using api::DataManager;
using battle_system::BattleAttackInfo;
using battle_system::BattleUnit;
using battle_system::BattleUnitStatus;
using battle_system::TagType;
using core::binding::DataBinding;
namespace master = api::types::master;

// Rows of a master table in `No` order; equal numbers keep the table's order.
template <class Row, class Table>
std::vector<std::shared_ptr<Row>> ByNo(const std::shared_ptr<Table>& table) {
  // A null table gives an empty list and null rows are left out, so callers can dereference what
  // they get.
  std::vector<std::shared_ptr<Row>> rows;
  if (table) {
    for (const auto& row : table->Items()) {
      if (row) rows.push_back(row);
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->No() < b->No(); });
  return rows;
}

// `index` wrapped into 0 to count - 1: below 0 the last, at or past count the first.
int32_t Wrap(int32_t index, int32_t count) {
  // Meant for single steps, not a modulo: with count 3, -1 gives 2 and 3 gives 0, but 7 also gives
  // 0. With count 0 the result is -1 or 0 and no valid index, so callers must check for an empty
  // list before using it.
  if (index < 0) return count - 1;
  if (index >= count) return 0;
  return index;
}

bool Carries(const master::Battleark& b, TagType tag) {
  return std::find(b.ShipType().begin(), b.ShipType().end(), tag) != b.ShipType().end();
}

// Names, images, voice and colours come from the chosen rows, while the fighting values are fixed
// numbers, the same for any choice.
std::shared_ptr<BattleUnitStatus> PreviewStatus(const master::Admiral& a, const master::Battleark& b) {
  auto s = std::make_shared<BattleUnitStatus>();
  s->Name = a.Name() + " (" + b.Name() + ")";
  s->AdmiralName = a.Name();
  s->AdmiralImageId = a.ImageId();
  s->BattlearkImageId = b.ImageId();
  s->AdmiralVoiceAddress = a.VoiceAddress();
  s->Sex = a.Sex();
  s->SetAdmiralColor(data::unit_status::ToBattleColor(master::AdmiralColorOf(a)));
  s->AdmiralImageColor = a.ImageColor();
  s->SetCircleColor(data::unit_status::ToBattleColor(master::CircleColorOf(a)));
  s->Hp = 10000;
  s->Def = 1000;
  s->Atk = {1000, 1000, 1000};
  s->Acc = {1000, 1000, 1000};
  s->Count = {3.0, 3.0, 3.0};
  s->Luk = 0;
  s->Avd = 1000;
  s->Rep = 1000;
  s->Tags = {TagType::SexFemale, TagType::Arcana01, TagType::FactionAll};
  // Comes after the fixed values so that they cannot overwrite what it takes from the battleark.
  // InitializeUnitController reads FireType from the finished status.
  data::unit_status::FillShip(*s, b);
  s->AdmiralLevel = a.MaxLevel();
  s->AdmiralRarity = a.Rarity();
  return s;
}

// A unit in a battle of its own that lives as long as the unit is held (by a view, a shot
// record or the scene).
std::shared_ptr<BattleUnit> NewUnit(std::shared_ptr<BattleUnitStatus> status, int32_t position,
                                    battle_system::BattleServices services) {
  auto battle = std::make_shared<battle_system::BattleSystem>(std::vector<std::shared_ptr<BattleUnitStatus>>{}, 0, -1,
                                                              services, battle_system::BattleSystem::DrawSeed());
  // The unit gets a bare pointer to its battle and does not keep it alive.
  auto* unit = new BattleUnit(battle.get(), nullptr, std::move(status), position, true);
  // The deleter's captured pointer is what keeps the battle alive: the unit is deleted while the
  // deleter still holds it, so the battle cannot go first.
  return std::shared_ptr<BattleUnit>(unit, [battle](BattleUnit* u) { delete u; });
}

}  // namespace

// Passes functions and not the tables themselves, since LoadAsync syncs the master data only after
// this object has been constructed.
BattleUnitScene::BattleUnitScene() : _master([] { return DataManager::Master(); }, [] { return DataManager::User(); }) {}
BattleUnitScene::~BattleUnitScene() = default;

engine::Task<void> BattleUnitScene::LoadAsync(core::SceneState& state) {
  auto base = core::SceneBehaviour::LoadAsync(state);
  auto menu = scenes::game::Menu::SetEnableOnShell(false, false, false);
  co_await base;
  co_await menu;
  // Set before the first build, so the enemy view already has the flag when it is initialized.
  if (EnemyUnitController) EnemyUnitController->IsForceEnemy = true;
  // The builds below read the master tables, so the sync has to end first.
  co_await DataManager::SyncMasterAllAsync(false);
  // Builds the enemy side first: the swap makes it current, the second swap puts the sides back,
  // and the player's side is built last. The bindings, which hold one unit at a time, therefore
  // end up with the player's.
  SwapSides();
  co_await InitializeUnitController();
  SwapSides();
  co_await InitializeUnitController();
}

// Rebuilds the current side from its three indices. Without master data or admirals it returns
// before touching anything; with an empty list it stops after wrapping, and the unit shown before
// stays.
engine::Task<void> BattleUnitScene::InitializeUnitController() {
  auto all = DataManager::Master();
  if (!all || !all->Admirals()) co_return;
  const auto admirals = ByNo<master::Admiral>(all->Admirals());
  const auto battlearks = ByNo<master::Battleark>(all->Battlearks());
  Admiral = Wrap(Admiral, static_cast<int32_t>(admirals.size()));
  Battleark = Wrap(Battleark, static_cast<int32_t>(battlearks.size()));
  // Positions run from 0 to 5 and wrap: -1 gives 5 and 6 gives 0.
  Position = Position < 0 ? 5 : Position > 5 ? 0 : Position;
  if (admirals.empty() || battlearks.empty()) co_return;
  auto admiral = admirals[static_cast<size_t>(Admiral)];
  auto battleark = battlearks[static_cast<size_t>(Battleark)];
  auto status = PreviewStatus(*admiral, *battleark);
  // Follows the battleark just chosen, so the next fire type step starts from the type on show.
  AttackType = status->FireType;
  // The services hold the addresses of this scene's _master and _host, so the unit must not use
  // them after the scene is gone.
  auto unit = NewUnit(std::move(status), Position, battle_system::BattleServices{&_master, &_host, nullptr});
  _battleUnit = unit;
  _admiral = admiral;
  _battleark = battleark;

  // Read once before the waits below, so a change of sides in the meantime does not redirect this
  // build to the other view.
  View* view = UnitController;
  View* test = TestUnitController;
  if (view) {
    // The view receives a bare pointer; this entry keeps the unit alive and lets Shown find it for
    // the shot records.
    _shown[view] = unit;
    co_await view->Initialize(nullptr, unit.get());
  }
  if (test) {
    _shown[test] = unit;
    co_await test->Initialize(nullptr, unit.get());
    // The argument true includes inactive children, so parts that the initialization left hidden
    // are switched on here.
    for (auto* renderer : test->GetNode()->GetComponentsInChildren<engine::ui::SpriteRenderer>(true)) {
      renderer->GetNode()->SetActive(true);
    }
    for (auto* part : {test->Admiral.Get(), test->Battleark.Get()}) {
      if (!part) continue;
      engine::Vector3 at = part->GetNode()->LocalPosition();
      // Only the height is reset; x and z keep the values they had.
      at.y = 0;
      part->GetNode()->SetLocalPosition(at);
    }
  }
  // The side is asked of the view itself; without a view it counts as the player's.
  Team = UnitController && UnitController->IsEnemy() ? "Enemy" : "Player";
  // The bindings refer to these objects, which the members assigned above hold until the next
  // build.
  DataBinding::Set("Unit", engine::reflect::Ref(*unit), false);
  DataBinding::Set("Admiral", engine::reflect::Ref(*admiral), false);
  DataBinding::Set("Battleark", engine::reflect::Ref(*battleark), false);
  DataBinding::Set("Position", engine::reflect::Value(static_cast<int64_t>(Position)), false);
  DataBinding::Set("UnitFire", engine::reflect::Value(unit->GetFireName()), false);
  DataBinding::Set("Team", engine::reflect::Value(Team), false);
}

// Index steps.

void BattleUnitScene::PrevAdmiral() {
  // The step may leave the range by one, and the build brings it back: from 0 this gives -1, which
  // becomes the last admiral. The other index steps work the same way.
  --Admiral;
  engine::Forget(InitializeUnitController());
}
void BattleUnitScene::NextAdmiral() {
  ++Admiral;
  engine::Forget(InitializeUnitController());
}
void BattleUnitScene::PrevBattleark() {
  --Battleark;
  engine::Forget(InitializeUnitController());
}
void BattleUnitScene::NextBattleark() {
  ++Battleark;
  engine::Forget(InitializeUnitController());
}
void BattleUnitScene::PrevPosition() {
  --Position;
  engine::Forget(InitializeUnitController());
}
void BattleUnitScene::NextPosition() {
  ++Position;
  engine::Forget(InitializeUnitController());
}

void BattleUnitScene::PrevAttackType() { engine::Forget(StepFireType(-1)); }
void BattleUnitScene::NextAttackType() { engine::Forget(StepFireType(1)); }

// Moves through fire types 1 to 5. Passing an end also changes the size: from type 5 on a small
// ship, a step of 1 gives 6, which becomes type 1 on a medium ship.
engine::Task<void> BattleUnitScene::StepFireType(int32_t delta) {
  AttackType += delta;
  bool switchSize = false;
  if (AttackType < 1 || AttackType > 5) {
    AttackType = AttackType < 1 ? 5 : 1;
    switchSize = true;
  }
  // The first battleark of the table with that fire type whose size matches the current one
  // (or, on a switch, the other of small and medium), kept as its index in `No` order so that
  // the build shows it; none gives 0.
  Battleark = 0;
  auto all = DataManager::Master();
  if (all && all->Battlearks() && _battleark) {
    const master::Battleark& current = *_battleark;
    const bool small = Carries(current, TagType::ShiptypeS);
    const bool medium = Carries(current, TagType::ShiptypeM);
    // A current battleark that carries neither size tag matches nothing, so the index stays 0.
    auto fits = [&](const master::Battleark& b) {
      if (b.FireType() != AttackType) return false;
      const bool bSmall = Carries(b, TagType::ShiptypeS);
      const bool bMedium = Carries(b, TagType::ShiptypeM);
      return switchSize ? (small && bMedium) || (medium && bSmall) : (small && bSmall) || (medium && bMedium);
    };
    const auto& table = all->Battlearks()->Items();
    auto found = std::find_if(table.begin(), table.end(), [&](const auto& b) { return b && fits(*b); });
    if (found != table.end()) {
      const auto battlearks = ByNo<master::Battleark>(all->Battlearks());
      // The search runs in table order but the index must count in sorted order, so the row found
      // is looked up again by pointer. It is sure to be there, as both lists hold the same
      // non-null rows.
      Battleark = static_cast<int32_t>(std::find(battlearks.begin(), battlearks.end(), *found) - battlearks.begin());
    }
  }
  // The build also sets AttackType from the battleark chosen, so after a search without a match it
  // takes the fire type of the row at index 0.
  co_await InitializeUnitController();
}

// Sides.

void BattleUnitScene::SwapSides() {
  // Each per-side field has to be swapped here, or the two sides would mix; two calls restore the
  // start. The unit and rows of the last build are not swapped, which is why ChangeTeam builds
  // again.
  std::swap(UnitController, EnemyUnitController);
  std::swap(Admiral, EnemyAdmiral);
  std::swap(Battleark, EnemyBattleark);
  std::swap(Position, EnemyPosition);
  std::swap(AttackType, EnemyAttackType);
  std::swap(Team, EnemyTeam);
}

void BattleUnitScene::ChangeTeam() {
  SwapSides();
  engine::Forget(InitializeUnitController());
}

// Null for a null view or one that has not been given a unit yet.
std::shared_ptr<BattleUnit> BattleUnitScene::Shown(const View* view) const {
  auto it = view ? _shown.find(view) : _shown.end();
  return it == _shown.end() ? nullptr : it->second;
}

// Animations.

void BattleUnitScene::Fire() { engine::Forget(Shoot(false)); }
void BattleUnitScene::SkillFire() { engine::Forget(Shoot(true)); }

// Sends one shot record, the first of a count of three, from the current side's unit to the other
// side's. Either unit may be null if its view has not been built.
engine::Task<void> BattleUnitScene::Shoot(bool isSkill) {
  if (!UnitController) co_return;
  auto shot = std::make_shared<BattleAttackInfo>();
  shot->Index = 0;
  shot->Count = 3;
  shot->Hit = true;
  shot->Damage = 1000;
  shot->Attacker = Shown(UnitController);
  shot->Defender = Shown(EnemyUnitController);
  shot->isSkill = isSkill;
  co_await UnitController->Fire(std::move(shot));
}

void BattleUnitScene::Hit() { engine::Forget(TakeHits(false)); }
void BattleUnitScene::SkillHit() { engine::Forget(TakeHits(true)); }

// The roles are reversed from Shoot: the other side attacks and the current one defends. The three
// records show a hit of 1000 at once, a miss after one second and a critical of 9999 after two.
engine::Task<void> BattleUnitScene::TakeHits(bool isSkill) {
  if (!UnitController) co_return;
  struct Row {
    int32_t index;
    bool hit, miss, critical;
    int32_t damage, delay;
  };
  static constexpr Row kRows[] = {{0, true, false, false, 1000, 0},
                                  {1, false, true, false, 0, 1000},
                                  {2, true, false, true, 9999, 2000}};
  std::vector<View::Shot> hits;
  for (const Row& row : kRows) {
    auto shot = std::make_shared<BattleAttackInfo>();
    shot->Index = row.index;
    shot->Count = 3;
    shot->Hit = row.hit;
    shot->Miss = row.miss;
    shot->Critical = row.critical;
    shot->Damage = row.damage;
    shot->delayMilliSecond = row.delay;
    // A view lands each shot at its landing time: the same delay, so the three come apart.
    shot->delayMilliSecondHit = row.delay;
    shot->Attacker = Shown(EnemyUnitController);
    shot->Defender = Shown(UnitController);
    shot->isSkill = isSkill;
    hits.push_back(std::move(shot));
  }
  // Defence takes no arguments, so the records have to be in place before it is called.
  UnitController->Hits = std::move(hits);
  co_await UnitController->Defence();
}

void BattleUnitScene::Lockon() { engine::Forget(ToggleLockOn()); }

engine::Task<void> BattleUnitScene::ToggleLockOn() {
  engine::media::Animator* animator = UnitController ? UnitController->Animator() : nullptr;
  if (!animator) co_return;
  // The animator's own flag is the state, so each call asks for the opposite of what is showing.
  co_await UnitController->LockOn(!animator->GetBool("Lockon"));
}

void BattleUnitScene::Breakdown() {
  engine::media::Animator* animator = UnitController ? UnitController->Animator() : nullptr;
  if (animator) UnitController->SetBreakdown(!animator->GetBool("Breakdown"));
}

}  // namespace kavro::controls::battleunit
