// The battle field behind the two fleets: for a wave's environment it shows one sky look, the
// landform strips, one sea shape and the weather effects prepared under its four roots, loads
// their pictures, colours them, and turns every layer to the side in view. What it adjusts for
// display (a storm shown as heavy rain on a billowing sea, a shallow sea shown as a normal one
// outside morning and noon) stays here.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/battle_enums.h"
#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/media/material.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/renderer.h"
#include "scenes/battle/field/sky_controller.h"
#include "ui/effects/scroll_sprite.h"

namespace kavro::scenes::battle::fields {

class FieldsController : public engine::CloneableComponent<FieldsController> {
 public:
  FieldsController();
  FieldsController(const FieldsController&);
  ~FieldsController() override;
  using LandformId = battle_system::LandformId;
  using WeatherId = battle_system::WeatherId;
  using DayPartId = battle_system::DayPartId;
  using SeaLevelId = battle_system::SeaLevelId;
  // The children of a root by name, in hierarchy order.
  using NodeMap = std::vector<std::pair<std::string, engine::Ref<engine::Node>>>;

  static constexpr const char* BasePath = "Battle/Field/";
  // The light's rotation over a billowing sea (the identity: shining straight along +z).
  static constexpr engine::Quaternion kBillowLightRotation{};

  engine::Ref<engine::Node> Effect;
  NodeMap EffectList;
  engine::Ref<engine::Node> Sky;
  engine::Ref<fields::SkyController> SkyController;
  engine::Ref<engine::Node> Wave;
  NodeMap WaveList;
  engine::Ref<engine::Node> Landform;
  NodeMap LandformList;
  engine::media::MaterialPtr Splash;
  DayPartId _dayPartId = DayPartId::Unknown;
  SeaLevelId _seaLevel = SeaLevelId::Unknown;
  WeatherId _weatherId = WeatherId::Unknown;
  std::vector<LandformId> _landformIds;
  // The last environment, editable for TestSetting.
  DayPartId DPI = DayPartId::Unknown;
  SeaLevelId SLI = SeaLevelId::Unknown;
  WeatherId WI = WeatherId::Unknown;
  std::vector<LandformId> LIs;
  engine::Ref<engine::ui::Light> Light;
  std::vector<engine::media::SpritePtr> loadSprites;
  std::vector<engine::media::TexturePtr> loadTextures;
  std::vector<engine::Ref<ScrollSprite>> _scrollSprites;
  std::vector<engine::Ref<engine::ui::Image>> _images;
  std::vector<engine::Ref<engine::ui::SpriteRenderer>> _spriteRenderers;
  std::vector<engine::Ref<engine::ui::MeshRenderer>> _meshRenderers;

  // Dresses the field for a wave; the loads inside are made one after the other.
  engine::Task<void> Initialized(LandformId landform, WeatherId weather, DayPartId dayPart, SeaLevelId seaLevel);
  // Turns every layer to face the player's side (true) or the enemy's.
  void SetDirection(bool isPlayer);
  void ActiveResetAll();
  // Runs the set-up with the public copies (by hand; nothing calls it).
  engine::Task<void> TestSetting();

  engine::Task<engine::media::SpritePtr> LoadSprite(std::string address);
  engine::Task<engine::media::TexturePtr> LoadTexture(std::string address);

  static std::string GetDayPartString(DayPartId dayPart);
  static std::string GetSeaLevelString(SeaLevelId seaLevel);
  std::string GetWeatherType() const;
  std::vector<std::string> GetEffectItems() const;
  static std::vector<std::string> GetEffectItems(DayPartId dayPartId, bool sunset, WeatherId weatherId,
                                                 SeaLevelId seaLevelId);
  std::string GetWaveShapeName() const;

  void OnDestroy() override;

  using RefFields = engine::RefFields<&FieldsController::Effect, &FieldsController::Sky,
                                      &FieldsController::SkyController, &FieldsController::Wave,
                                      &FieldsController::Landform, &FieldsController::Light,
                                      &FieldsController::_scrollSprites, &FieldsController::_images,
                                      &FieldsController::_spriteRenderers, &FieldsController::_meshRenderers>;

 private:
  engine::Task<void> SetUpSea(engine::Node* entry, const std::string& look, const std::string& shape);
  engine::Task<void> SetUpEffects(const std::string& look);
  void TurnLight();
  void CollectForDirection();

  bool _lightRotationKept = false;
  engine::Quaternion _sceneLightRotation;
};

}  // namespace kavro::scenes::battle::fields
