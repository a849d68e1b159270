/*
 * Loads the part sprites of one layered picture, places the parts for the ship's size and shows
 * the ones that belong to it. Initialize stores the folder and size, waits for Load and then runs
 * Reset. ShipType ties the steps together: Load may change it, and both the position table and the
 * set of shown nodes depend on the final value. Loaded sprites are kept in a list until OnDestroy
 * gives them back.
 */
#include "scenes/battle/unit/unit_parts_controller.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"

namespace kavro::scenes::battle::unit {
namespace {

using kavro::addressable::AddressablesUtil;
using engine::ui::SpriteRenderer;

// Empty references are passed on as null, so the lists may hold null entries; Load tests for them,
// and in Reset they match no node.
void Append(std::vector<SpriteRenderer*>& out, const std::vector<engine::Ref<SpriteRenderer>>& list) {
  for (const auto& r : list) out.push_back(r.Get());
}
void Append(std::vector<engine::Node*>& out, const std::vector<engine::Ref<engine::Node>>& list) {
  for (const auto& n : list) out.push_back(n.Get());
}

}  // namespace

// The medium and large tables differ in "FireTarget" only; the small one has its own places
// throughout.
UnitPartsController::UnitPartsController()
    : InitialSmallPositions{{"Ship", {-1.01f, 1.3f}},   {"CannonA", {1.96f, 0.11f}}, {"CannonB", {1.96f, 0.41f}},
                            {"CannonC", {2.86f, 0.13f}}, {"Shadow", {-0.5f, 0.12f}}, {"FireTarget", {0.5f, 0}}},
      InitialMediumPositions{{"Ship", {-1.21f, 1.3f}},    {"CannonA", {1.86f, -0.82f}},
                             {"CannonB", {1.85f, -0.44f}}, {"CannonC", {4.15f, 0.12f}},
                             {"Shadow", {-0.51f, -1.16f}}, {"FireTarget", {0.54f, -0.095f}}},
      InitialLargePositions{{"Ship", {-1.21f, 1.3f}},    {"CannonA", {1.86f, -0.82f}},
                            {"CannonB", {1.85f, -0.44f}}, {"CannonC", {4.15f, 0.12f}},
                            {"Shadow", {-0.51f, -1.16f}}, {"FireTarget", {0.5f, -0.1f}}} {}

std::vector<SpriteRenderer*> UnitPartsController::Objects() const {
  std::vector<SpriteRenderer*> out;
  // Common renderers come first because Load probes the folder with the front entry. A type other
  // than the three sizes yields the common ones alone.
  Append(out, CommonObjects);
  if (ShipType == TagType::ShiptypeL) Append(out, LargeObjects);
  else if (ShipType == TagType::ShiptypeM) Append(out, MediumObjects);
  else if (ShipType == TagType::ShiptypeS) Append(out, SmallObjects);
  return out;
}

std::vector<engine::Node*> UnitPartsController::InitialObjects() const {
  std::vector<engine::Node*> out;
  Append(out, InitialCommonObjects);
  if (ShipType == TagType::ShiptypeL) Append(out, InitialLargeObjects);
  else if (ShipType == TagType::ShiptypeM) Append(out, InitialMediumObjects);
  else if (ShipType == TagType::ShiptypeS) Append(out, InitialSmallObjects);
  return out;
}

const UnitPartsController::Positions& UnitPartsController::InitialPositions() const {
  if (ShipType == TagType::ShiptypeS) return InitialSmallPositions;
  if (ShipType == TagType::ShiptypeL) return InitialLargePositions;
  // Unlike the object lists, an unknown size falls back to the medium places.
  return InitialMediumPositions;
}

engine::Task<void> UnitPartsController::Initialize(std::string address, TagType shipType) {
  // Load appends "<part>.png" directly, so the address has to end with a slash.
  Address = std::move(address);
  ShipType = shipType;
  co_await Load();
  Reset();
}

void UnitPartsController::Reset() {
  const std::vector<engine::Node*> initial = InitialObjects();
  // The argument true includes inactive nodes; without it a part once switched off could not be
  // found and shown again.
  for (SpriteRenderer* renderer : GetNode()->GetComponentsInChildren<SpriteRenderer>(true)) {
    engine::Node* node = renderer->GetNode();
    node->SetActive(std::find(initial.begin(), initial.end(), node) != initial.end());
  }
}

engine::Task<void> UnitPartsController::LoadAsset(SpriteRenderer* spriteRenderer, std::string address) {
  // The renderer may be destroyed during the wait, so it is held by reference and tested
  // afterwards. The sprite is recorded before that test, so it is released in either case.
  engine::Ref<SpriteRenderer> renderer(spriteRenderer);
  engine::media::SpritePtr sprite = co_await AddressablesUtil::LoadAsset<engine::media::Sprite>(std::move(address));
  if (sprite) _loadedAddressables.push_back(sprite);
  // A part that is not found clears the renderer, so no sprite of the previous folder stays
  // behind.
  if (renderer.Get()) renderer->sprite = sprite;
}

engine::Task<void> UnitPartsController::Load() {
  const std::vector<SpriteRenderer*> objects = Objects();
  // A picture without renderers of its size has nothing to probe.
  if (objects.empty() || !objects.front()) co_return;
  engine::media::SpritePtr probe =
      co_await AddressablesUtil::LoadAsset<engine::media::Sprite>(Address + objects.front()->GetNode()->Name() + ".png");
  // Nothing has been touched yet, so a folder without the probe sprite leaves the old sprites and
  // places as they are.
  if (!probe) co_return;
  _loadedAddressables.push_back(probe);
  // The dummy folders count as medium whatever size was asked for. This has to precede
  // InitialPositions and the later Reset, which both read ShipType.
  if (Address == "Admiral/Dummy/Battle/" || Address == "Battleark/Dummy/Battle/") ShipType = TagType::ShiptypeM;
  std::vector<engine::Task<void>> loads;
  // Sprites of every size are loaded, not just the current one. The probe part is loaded a second
  // time here and so has two entries in the list.
  for (const auto* list : {&CommonObjects, &SmallObjects, &MediumObjects, &LargeObjects}) {
    for (const auto& renderer : *list) {
      if (!renderer.Get()) continue;
      loads.push_back(LoadAsset(renderer.Get(), Address + renderer->GetNode()->Name() + ".png"));
    }
  }
  co_await engine::WhenAll(std::move(loads));
  const Positions& positions = InitialPositions();
  for (const auto& part : InitialPositionObjects) {
    if (!part.Get()) continue;
    auto it = positions.find(part->Name());
    if (it == positions.end()) continue;
    // The tables are two-dimensional, so each part keeps its own depth.
    const engine::Vector3 p = part->LocalPosition();
    part->SetLocalPosition({it->second.x, it->second.y, p.z});
  }
  const engine::Vector3 own = GetNode()->LocalPosition();
  GetNode()->SetLocalPosition({own.x, ShipType == TagType::ShiptypeS ? -1.1f : 0.0f, own.z});
}

void UnitPartsController::OnDestroy() {
  // One release per recorded load: a sprite that was loaded twice is in the list twice. Clearing
  // the list keeps a repeated call from releasing again.
  for (const auto& sprite : _loadedAddressables) AddressablesUtil::ReleaseAsset(sprite);
  _loadedAddressables.clear();
}

UnitPartsController::UnitPartsController(const UnitPartsController&) = default;
UnitPartsController::~UnitPartsController() = default;

}  // namespace kavro::scenes::battle::unit
