// One of the two layered pictures of a battle unit (the admiral or the battleark), assembled
// from part sprites loaded by folder and ship size; and the small records of the same
// pictures: the mask sprites by size and the animation clips of one picture.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/battle_enums.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/media/animation_clip.h"
#include "engine/media/sprite.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::battle::unit {

struct ShipMask {
  engine::media::SpritePtr Small;
  engine::media::SpritePtr Medium;
  engine::media::SpritePtr Large;
};

struct BattleUnitAnimation {
  engine::media::AnimationClipPtr Idle;
  engine::media::AnimationClipPtr Fire;
  engine::media::AnimationClipPtr SkillFire;
  engine::media::AnimationClipPtr CannonHit;
  engine::media::AnimationClipPtr GatlingHit;
  engine::media::AnimationClipPtr SkillHit;
  engine::media::AnimationClipPtr Breakdown;
  engine::media::AnimationClipPtr Retreat;
};

class UnitPartsController : public engine::CloneableComponent<UnitPartsController> {
 public:
  UnitPartsController(const UnitPartsController&);
  using TagType = battle_system::TagType;
  using Positions = std::map<std::string, engine::Vector2>;

  UnitPartsController();
  ~UnitPartsController() override;

  std::string Address = "*/*/Battle";
  TagType ShipType = TagType::ShiptypeM;
  std::vector<engine::Ref<engine::ui::SpriteRenderer>> CommonObjects;
  std::vector<engine::Ref<engine::ui::SpriteRenderer>> SmallObjects;
  std::vector<engine::Ref<engine::ui::SpriteRenderer>> MediumObjects;
  std::vector<engine::Ref<engine::ui::SpriteRenderer>> LargeObjects;
  std::vector<engine::Ref<engine::Node>> InitialCommonObjects;
  std::vector<engine::Ref<engine::Node>> InitialSmallObjects;
  std::vector<engine::Ref<engine::Node>> InitialMediumObjects;
  std::vector<engine::Ref<engine::Node>> InitialLargeObjects;
  std::vector<engine::Ref<engine::Node>> InitialPositionObjects;
  Positions InitialSmallPositions;
  Positions InitialMediumPositions;
  Positions InitialLargePositions;
  std::vector<engine::media::SpritePtr> _loadedAddressables;

  // The common renderers, then those of the current size.
  std::vector<engine::ui::SpriteRenderer*> Objects() const;
  std::vector<engine::Node*> InitialObjects() const;
  const Positions& InitialPositions() const;

  engine::Task<void> Initialize(std::string address, TagType shipType);
  // Switches on exactly the initial objects among the renderers below the picture.
  void Reset();
  void OnDestroy() override;

  using RefFields =
      engine::RefFields<&UnitPartsController::CommonObjects, &UnitPartsController::SmallObjects,
                        &UnitPartsController::MediumObjects, &UnitPartsController::LargeObjects,
                        &UnitPartsController::InitialCommonObjects, &UnitPartsController::InitialSmallObjects,
                        &UnitPartsController::InitialMediumObjects, &UnitPartsController::InitialLargeObjects,
                        &UnitPartsController::InitialPositionObjects>;

 private:
  engine::Task<void> Load();
  engine::Task<void> LoadAsset(engine::ui::SpriteRenderer* spriteRenderer, std::string address);
};

}  // namespace kavro::scenes::battle::unit
