/*
 * Dresses one unit view for the battle unit it shows and undresses it again. Initialize loads the
 * two pictures, then picks clips, mask, effect scales, material and drawing order from the unit's
 * tags, FireType and position. SwapOrder repeats the steps that depend on the position, and
 * Release undoes the binding so that the view can take another unit. The clips hang on an override
 * controller wrapped around the animator's own; it has to come off before a new one goes on, which
 * InitializeAnimation sees to.
 */
#include "scenes/battle/unit/unit_controller.h"

#include <algorithm>
#include <array>

#include "data/battle_unit_status.h"
#include "engine/core/node.h"
#include "engine/media/resources.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "scenes/battle/unit/fleet_controller.h"

namespace kavro::scenes::battle::unit {
namespace {

using engine::media::AnimationClip;
using engine::media::AnimationClipPtr;
using engine::media::Resources;

// Where FireTarget sits for the units whose BattlearkImageId contains the key; x and y are local
// to its parent.
struct FireTargetRow {
  const char* key;
  float x;
  float y;
};
// Searched from the top, and the first key found wins. A new key that is part of a longer one must
// stand below it.
constexpr FireTargetRow kFireTargets[] = {
    {"GAM-21-B", 5.78f, 0.15f},   {"GAM-21-C", 4.7f, 0.15f},     {"KAM-34C-C", 4.73f, 0.15f},
    {"KOM-18-E", 4.5f, 0.1f},     {"MAM-20C-D", 4.5f, 0.1f},     {"MAS-19-B", 2.78f, 0.15f},
    {"MAS-19-C", 3.24f, 0.12f},   {"MELM-27C2-D", 4.51f, 0.03f}, {"MELS-27-A", 2.63f, 0.04f},
    {"MELS-27-B", 2.78f, 0.15f},  {"MELS-27C-B", 2.78f, 0.15f},  {"MELS-27-C", 3.24f, 0.12f},
    {"MELS-27C-C", 3.24f, 0.12f}, {"GAS-21-B", 2.78f, 0.15f},    {"GAS-21-C", 3.24f, 0.12f},
    {"BAM-25-C", 4.73f, 0.15f},   {"BAM-25-D", 4.55f, 0.08f},    {"BAS-25-B", 2.85f, 0.15f},
    {"BAS-25-C", 3.3f, 0.1f},
};

// The controller clip names and the picture clip each is replaced by.
enum class Slot { Idle, Fire, SkillFire, GatlingHit, CannonHit, SkillHit, Breakdown, Retreat };
// One clip of the base controller to replace. The admiral flag chooses between the two pictures'
// clips and is not looked at for Retreat, which belongs to the whole unit.
struct OverrideRow {
  const char* name;
  bool admiral;
  Slot slot;
};
// Gatling and cannon fire share one slot, because the builders below have already chosen the
// weapon's clip by FireType. Whichever of the two states the controller enters, the same clip
// plays.
constexpr OverrideRow kOverrides[] = {
    {"Admiral_Idle", true, Slot::Idle},           {"Admiral_GatlingFire", true, Slot::Fire},
    {"Admiral_CannonFire", true, Slot::Fire},     {"Admiral_SkillFire", true, Slot::SkillFire},
    {"Admiral_GatlingHit", true, Slot::GatlingHit}, {"Admiral_CannonHit", true, Slot::CannonHit},
    {"Admiral_SkillHit", true, Slot::SkillHit},   {"Admiral_Breakdown", true, Slot::Breakdown},
    {"Battleark_Idle", false, Slot::Idle},        {"Battleark_GatlingFire", false, Slot::Fire},
    {"Battleark_CannonFire", false, Slot::Fire},  {"Battleark_SkillFire", false, Slot::SkillFire},
    {"Battleark_GatlingHit", false, Slot::GatlingHit}, {"Battleark_CannonHit", false, Slot::CannonHit},
    {"Battleark_SkillHit", false, Slot::SkillHit}, {"Battleark_Breakdown", false, Slot::Breakdown},
    {"Unit_Retreat", false, Slot::Retreat},
};

AnimationClipPtr ClipOf(const BattleUnitAnimation& a, Slot slot) {
  switch (slot) {
    case Slot::Idle: return a.Idle;
    case Slot::Fire: return a.Fire;
    case Slot::SkillFire: return a.SkillFire;
    case Slot::GatlingHit: return a.GatlingHit;
    case Slot::CannonHit: return a.CannonHit;
    case Slot::SkillHit: return a.SkillHit;
    case Slot::Breakdown: return a.Breakdown;
    case Slot::Retreat: return a.Retreat;
  }
  return nullptr;
}

// A built-in clip renamed; none when the path holds nothing.
AnimationClipPtr LoadClip(const std::string& path, const std::string& name) {
  AnimationClipPtr clip = Resources::Load<AnimationClip>(path);
  if (clip) clip->SetName(name);
  return clip;
}

}  // namespace

// Looks the component up on first use and keeps it. A failed lookup is not remembered, so it is
// tried again on the next call, as it is after Release has cleared the reference.
engine::media::Animator* UnitController::Animator() {
  if (!_animator.Get()) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

engine::ui::SortingGroup* UnitController::SortingGroup() {
  if (!_sortingGroup.Get()) _sortingGroup = GetComponent<engine::ui::SortingGroup>();
  return _sortingGroup.Get();
}

// IsForceEnemy can make a view without a fleet, or one in the player's fleet, count as an enemy;
// it cannot turn an enemy into a player.
bool UnitController::IsEnemy() const {
  if (const unit::FleetController* fleet = FleetController.Get(); fleet && fleet->IsEnemy()) return true;
  return IsForceEnemy;
}

// Without a unit or its status no tag is present, so callers end up in their fallback.
bool UnitController::HasTag(TagType tag) const {
  if (!BattleUnit || !BattleUnit->Status) return false;
  const auto& tags = BattleUnit->Status->ShipType;
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The smallest size wins if several are tagged, and M stands in when there is none. The clip
// builders ask HasTag themselves and have fallbacks of their own.
UnitController::TagType UnitController::SizeTag() const {
  if (HasTag(TagType::ShiptypeS)) return TagType::ShiptypeS;
  if (HasTag(TagType::ShiptypeM)) return TagType::ShiptypeM;
  if (HasTag(TagType::ShiptypeL)) return TagType::ShiptypeL;
  return TagType::ShiptypeM;
}

engine::Task<void> UnitController::Initialize(unit::FleetController* fleetController,
                                              battle_system::BattleUnit* battleUnit) {
  // Set before the steps below, since IsEnemy asks the fleet when the material and the breakdown
  // clip are chosen.
  FleetController = fleetController;
  BattleUnit = battleUnit;
  const TagType size = SizeTag();
  std::vector<engine::Task<void>> pictures;
  // A missing status leaves the image ids empty; the pictures are still asked for, with the bare
  // Battle/ path.
  const battle_system::BattleUnitStatus* status = BattleUnit ? BattleUnit->Status.get() : nullptr;
  if (UnitPartsController* admiral = Admiral.Get()) {
    pictures.push_back(admiral->Initialize((status ? status->AdmiralImageId : std::string()) + "Battle/", size));
  }
  if (UnitPartsController* battleark = Battleark.Get()) {
    pictures.push_back(battleark->Initialize((status ? status->BattlearkImageId : std::string()) + "Battle/", size));
  }
  // The pictures load side by side, and the steps below start when the last is done. The unit is
  // already bound during this wait, while its clips and material are not yet in place.
  co_await engine::WhenAll(std::move(pictures));
  InitializeAnimation();
  InitializeShipMask();
  InitializeEffect();
  InitializeCircle();
  InitializeFireTarget();
  InitializeMaterial();
  InitializeSortingOrder();
  InitializeWave();
}

// Builds the folder from body and size. A small unit of normal body at position 3 with FireType 1
// reads its fire clip from Battle/Animation/Admiral/Normal/Small/GatlingFire/3 and names it
// Admiral_Fire3. Idle and both fire clips differ by position; the hit and breakdown clips do not.
BattleUnitAnimation UnitController::GetAdmiralAnimation() {
  const battle_system::BattleUnitStatus* status = BattleUnit ? BattleUnit->Status.get() : nullptr;
  std::string body = "Normal/";
  if (!status) {
    core::Debug::LogError("Unit:" + (status ? status->Name : std::string()) + "のSexはnullです");
  } else {
    const auto& sex = status->Sex;
    // Danbo is tested first and wins if both tags are present.
    if (std::find(sex.begin(), sex.end(), TagType::SexDanbo) != sex.end()) body = "Danbo/";
    else if (std::find(sex.begin(), sex.end(), TagType::SexMendako) != sex.end()) body = "Mendako/";
  }
  std::string size;
  if (HasTag(TagType::ShiptypeS)) {
    // There are two size folders here, so L shares the medium one.
    size = "Small";
  } else if (HasTag(TagType::ShiptypeM) || HasTag(TagType::ShiptypeL)) {
    size = "Medium";
  } else {
    core::Debug::LogWarning((status ? status->BattlearkImageId : std::string()) +
                            "のShipTypeが定義されていません。仮のAnimationを読み込みます。");
    size = "Small";
  }
  const std::string a = "Battle/Animation/Admiral/" + body + size + "/";
  const std::string pos = std::to_string(BattleUnit ? BattleUnit->Position : 0);
  // FireType 0 and 1 are gatlings, 2 and above cannons; a unit without status counts as a gatling.
  const bool gatling = !status || status->FireType < 2;
  BattleUnitAnimation clips;
  clips.Idle = LoadClip(a + "Idle/" + pos, "Admiral_Idle" + pos);
  clips.Fire = LoadClip(a + (gatling ? "Gatling" : "Cannon") + "Fire/" + pos, "Admiral_Fire" + pos);
  clips.SkillFire = LoadClip(a + "SkillFire/" + pos, "Admiral_SkillFire" + pos);
  clips.CannonHit = LoadClip(a + "CannonHit", "Admiral_CannonHit");
  clips.GatlingHit = LoadClip(a + "GatlingHit", "Admiral_GatlingHit");
  clips.Breakdown = LoadClip(a + "Breakdown", "Admiral_Breakdown");
  return clips;
}

// Here the weapon is part of the folder, not of the clip: a medium unit with FireType 3 reads
// Battle/Animation/Battleark/MediumCannon/Fire/ and its position. Only the breakdown clip differs
// by side, so the fleet must be set before this runs.
BattleUnitAnimation UnitController::GetBattlearkAnimation() {
  const battle_system::BattleUnitStatus* status = BattleUnit ? BattleUnit->Status.get() : nullptr;
  const bool gatling = !status || status->FireType < 2;
  std::string kind;
  if (HasTag(TagType::ShiptypeS)) kind = gatling ? "SmallGatling" : "SmallCannon";
  else if (HasTag(TagType::ShiptypeM) || HasTag(TagType::ShiptypeL)) kind = gatling ? "MediumGatling" : "MediumCannon";
  const std::string b = "Battle/Animation/Battleark/" + kind + "/";
  const std::string pos = std::to_string(BattleUnit ? BattleUnit->Position : 0);
  const std::string side = IsEnemy() ? "Enemy" : "Player";
  BattleUnitAnimation clips;
  clips.Idle = LoadClip(b + "Idle/" + pos, "Battleark_Idle" + pos);
  clips.Fire = LoadClip(b + "Fire/" + pos, "Battleark_Fire" + pos);
  clips.SkillFire = LoadClip(b + "SkillFire/" + pos, "Battleark_SkillFire" + pos);
  clips.CannonHit = LoadClip(b + "CannonHit", "Battleark_CannonHit");
  clips.GatlingHit = LoadClip(b + "GatlingHit", "Battleark_GatlingHit");
  clips.Breakdown = LoadClip(b + "Breakdown" + side, "Battleark_Breakdown" + side);
  return clips;
}

// Fills only Retreat. Without a size tag the size folder drops out and the clip is read straight
// from Battle/Animation/Unit/.
BattleUnitAnimation UnitController::GetUnitAnimation() {
  std::string size;
  if (HasTag(TagType::ShiptypeS)) size = "Small/";
  else if (HasTag(TagType::ShiptypeM) || HasTag(TagType::ShiptypeL)) size = "Medium/";
  BattleUnitAnimation clips;
  clips.Retreat = LoadClip("Battle/Animation/Unit/" + size + "Unit_Retreat", "Unit_Retreat");
  return clips;
}

void UnitController::InitializeAnimation() {
  // Puts the base controller back first. Otherwise the new override would wrap the old one, and
  // the old clips would stay loaded.
  ReleaseAnimation();
  engine::media::Animator* animator = Animator();
  if (!animator) return;
  _overrideController =
      std::make_shared<engine::media::AnimatorOverrideController>(animator->runtimeAnimatorController);
  const BattleUnitAnimation admiral = GetAdmiralAnimation();
  const BattleUnitAnimation battleark = GetBattlearkAnimation();
  const BattleUnitAnimation unit = GetUnitAnimation();
  for (const OverrideRow& row : kOverrides) {
    // Retreat is tested before the admiral flag, as its row carries false and would otherwise read
    // from the battleark's clips.
    const BattleUnitAnimation& source = row.slot == Slot::Retreat ? unit : row.admiral ? admiral : battleark;
    _overrideController->Set(row.name, ClipOf(source, row.slot));
  }
  // Installed last, when every row has been set.
  animator->runtimeAnimatorController = _overrideController;
}

void UnitController::ReleaseAnimation() {
  // Makes repeated calls harmless: Release followed by OnDestroy finds nothing left to do the
  // second time.
  if (!_overrideController) return;
  if (engine::media::Animator* animator = Animator()) {
    // The animator goes back to the base controller before the clips are unloaded, so it no longer
    // refers to them.
    animator->runtimeAnimatorController = _overrideController->runtimeAnimatorController;
  }
  for (const OverrideRow& row : kOverrides) {
    if (AnimationClipPtr clip = _overrideController->Get(row.name)) Resources::UnloadAsset(clip);
  }
  _overrideController.reset();
}

void UnitController::InitializeShipMask() {
  engine::ui::SpriteMask* mask = ShipMask.Get();
  if (!mask) return;
  const TagType size = SizeTag();
  // Medium covers units without a size tag too, through SizeTag.
  mask->sprite = size == TagType::ShiptypeS ? ShipMasks.Small : size == TagType::ShiptypeL ? ShipMasks.Large
                                                                                            : ShipMasks.Medium;
}

void UnitController::InitializeEffect() {
  if (!BattleUnit) return;
  float s;
  switch (BattleUnit->Column()) {
    case battle_system::PositionColumn::Up: s = PositionScale.Up; break;
    case battle_system::PositionColumn::Center: s = PositionScale.Center; break;
    case battle_system::PositionColumn::Down: s = PositionScale.Down; break;
    // An unknown column keeps the scales set before.
    default: return;
  }
  EffectScale = {s, s, 1};
  // Fire effects are two thirds of the column's scale and hit effects three quarters of that: a
  // scale of 1.5 gives 1 for fire and 0.75 for hits.
  FireEffectScale = {s / 1.5f, s / 1.5f, 1};
  HitEffectScale = {s / 1.5f * 0.75f, s / 1.5f * 0.75f, 1};
}

void UnitController::InitializeCircle() {
  engine::Node* circle = Circle.Get();
  if (!circle) return;
  const engine::Vector3 p = circle->LocalPosition();
  // Only the height depends on the size; z is kept, as it comes from the layout.
  circle->SetLocalPosition({-1.11f, SizeTag() == TagType::ShiptypeS ? 1.0f : 1.4f, p.z});
}

// The image id decides first, then size and FireType. When neither has a rule, as for every L unit
// outside the table, the target stays where it was.
void UnitController::InitializeFireTarget() {
  engine::Node* target = FireTarget.Get();
  if (!target || !BattleUnit || !BattleUnit->Status) return;
  const battle_system::BattleUnitStatus& status = *BattleUnit->Status;
  for (const FireTargetRow& row : kFireTargets) {
    if (status.BattlearkImageId.find(row.key) != std::string::npos) {
      target->SetLocalPosition({row.x, row.y, 0});
      return;
    }
  }
  const TagType size = SizeTag();
  // For a small unit FireType 1 to 5 share one point, whereas the medium rules below set the
  // gatling apart from 2 and 3, whose point lies further out.
  if (size == TagType::ShiptypeS && status.FireType >= 1 && status.FireType <= 5) {
    target->SetLocalPosition({2.64f, 0.04f, 0});
  } else if (size == TagType::ShiptypeM && status.FireType == 1) {
    target->SetLocalPosition({2.64f, 0.025f, 0});
  } else if (size == TagType::ShiptypeM && (status.FireType == 2 || status.FireType == 3)) {
    target->SetLocalPosition({4.67f, 0.025f, 0});
  }
}

// InitializeMaterial and Release both go through this list, so the renderers that are given a
// material are the ones that lose it.
std::vector<engine::ui::SpriteRenderer*> UnitController::PictureRenderers() const {
  std::vector<engine::ui::SpriteRenderer*> out;
  if (const UnitPartsController* admiral = Admiral.Get()) {
    for (auto* r : admiral->GetNode()->GetComponentsInChildren<engine::ui::SpriteRenderer>(true)) out.push_back(r);
  }
  if (const engine::Node* ship = Ship.Get()) {
    for (auto* r : ship->GetComponentsInChildren<engine::ui::SpriteRenderer>(true)) out.push_back(r);
  }
  return out;
}

void UnitController::InitializeMaterial() {
  if (!BattleUnit) return;
  const auto& materials = IsEnemy() ? EnemyUnitMaterial : UnitMaterial;
  const int position = BattleUnit->Position;
  // A position without a material is logged and the pictures get none, rather than keeping the one
  // of the former position.
  if (position < 0 || position >= static_cast<int>(materials.size())) {
    core::Debug::LogError("UnitController: no unit material for position " + std::to_string(position));
    _material = nullptr;
  } else {
    _material = materials[static_cast<size_t>(position)];
  }
  if (_material) {
    // The material is an object from the list and outlasts the binding, so values an earlier
    // effect left in it are set back before use.
    _material->SetFloat("LaserPos", 0);
    _material->SetFloat("OverlayAlpha", 0);
    _material->SetFloat("IsFlip", 0);
  }
  for (auto* renderer : PictureRenderers()) renderer->SetSharedMaterial(_material);
}

void UnitController::InitializeSortingOrder() {
  engine::ui::SortingGroup* group = SortingGroup();
  if (!group || !BattleUnit) return;
  const int column = static_cast<int>(BattleUnit->Column());
  // Columns lie 200 apart and the front row 50 above the rear: the rear orders are 100, 300 and
  // 500, the front ones 150, 350 and 550. So both rows of one column stay below the next column.
  // An unknown column falls under them all, with 0 or 50.
  const int base = column >= 0 && column <= 2 ? column * 200 + 100 : 0;
  group->sortingOrder = BattleUnit->Row() == battle_system::PositionRow::Front ? base + 50 : base;
}

void UnitController::InitializeWave() {
  if (!BattleUnit) return;
  const bool small = SizeTag() == TagType::ShiptypeS;
  if (engine::Node* wave = Wave.Get()) {
    const engine::Vector3 p = wave->LocalPosition();
    wave->SetLocalPosition({small ? -1.0f : 0.0f, small ? 0.1f : 0.0f, p.z});
  }
  // Each position has its own sixth of the cycle, so no two units of a fleet move in step:
  // position 3 starts at 5/6, position 5 at 0.
  static constexpr std::array<int, 6> kOffsets{1, 2, 3, 5, 4, 0};
  const int position = BattleUnit->Position;
  if (position < 0 || position > 5) return;
  if (engine::media::Animator* animator = Animator()) {
    animator->SetFloat("WaveOffset", static_cast<float>(kOffsets[static_cast<size_t>(position)]) / 6);
  }
}

// Has an effect only if a unit is already bound; otherwise Initialize does this later.
void UnitController::Start() { InitializeWave(); }

void UnitController::OnDestroy() { ReleaseAnimation(); }

// The order matters: the animator is still needed to take off the override and clear the flags, so
// the cached references go last. Afterwards BattleUnit is null, and the steps that need a unit
// return early.
void UnitController::Release() {
  for (auto* renderer : PictureRenderers()) renderer->SetSharedMaterial(nullptr);
  ReleaseAnimation();
  if (engine::ui::SpriteMask* mask = ShipMask.Get()) mask->sprite = nullptr;
  // A view bound anew (the next wave's enemy) starts intact, not as the wreck of the last one.
  if (engine::media::Animator* animator = Animator()) {
    // Cleared after ReleaseAnimation, so the flags are set on the base controller that the next
    // binding will wrap.
    animator->SetBool("Breakdown", false);
    animator->SetBool("Retreat", false);
  }
  BattleUnit = nullptr;
  FleetController = nullptr;
  _animator = nullptr;
  _sortingGroup = nullptr;
}

// Call it once the unit has its new position; everything here reads Position, Row or Column anew.
// Mask, circle and fire target depend on the unit itself and stay as they are.
void UnitController::SwapOrder() {
  InitializeEffect();
  InitializeMaterial();
  InitializeSortingOrder();
  InitializeWave();
  InitializeAnimation();
  engine::media::Animator* animator = Animator();
  // The new controller would show its first pose only at the next animator step. Updating by zero
  // time applies it now, without moving the animation on.
  if (animator && animator->GetNode()->ActiveInHierarchy()) animator->Update(0);
}

void UnitController::SetField(battle_system::SeaLevelId) {
  // The sea level is not used: Billow is switched off for every level.
  if (engine::media::Animator* animator = Animator()) animator->SetBool("Billow", false);
}

void UnitController::CalcAttackInfos() {
  // Cleared before the check, so a view without a unit ends up with no shots rather than those of
  // its last turn.
  Attacks.clear();
  if (!BattleUnit) return;
  // Each shot gets a shared object of its own, so that the list here and the target's Hits can
  // hold the same one, and times written later are seen by both.
  for (auto& shot : BattleUnit->Attack()) Attacks.push_back(std::make_shared<battle_system::BattleAttackInfo>(std::move(shot)));
}

UnitController::UnitController() = default;
UnitController::UnitController(const UnitController&) = default;
UnitController::~UnitController() = default;

}  // namespace kavro::scenes::battle::unit
