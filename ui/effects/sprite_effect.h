// Pooled frame-by-frame sprite effects: named configurations of frames and display objects that
// show one frame after the other from the game clock.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "engine/media/sprite.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "framework/ui_behaviour.h"

namespace kavro::controls::spriteeffect {

// The frames of one effect.
class SpriteEffectConfig : public engine::CloneableComponent<SpriteEffectConfig> {
 public:
  std::string BaseAddress;
  std::vector<std::string> SpriteAddress;
  std::vector<std::string> ScreenSpriteAddress;
  float Interval = 0.1f;
  int Fadeout = -1;
  // Loaded frames in address order (null entries for empty addresses); null until loaded.
  // Display objects share these lists.
  std::shared_ptr<std::vector<engine::media::SpritePtr>> Sprites;
  std::shared_ptr<std::vector<engine::media::SpritePtr>> ScreenSprites;
  std::vector<engine::media::SpritePtr> _loadAssets;

  // Loads the frames that are not loaded yet, one at a time; a failed load is a null frame.
  engine::Task<void> Prepare();
  // Releases every loaded frame and empties the lists.
  void Release();

 private:
  engine::Task<void> LoadLayer(const std::vector<std::string>& addresses,
                               std::shared_ptr<std::vector<engine::media::SpritePtr>>& layer);
};

// One playing instance: a main renderer on its own node and a screen-layer renderer.
class SpriteEffectObject : public engine::CloneableComponent<SpriteEffectObject> {
 public:
  engine::Ref<engine::ui::SpriteRenderer> ScreenSpriteRenderer;

  engine::Task<void> Initialize(SpriteEffectConfig* spriteAnimationSet, engine::Vector3 position,
                                engine::Vector3 rotation, engine::Vector3 scale, int sortingOrder, bool isFlip);
  // False once the instance has passed its last frame.
  bool Animation(float time);
  void Release();
  void OnDestroy() override;

  int Index() const { return _index; }

 private:
  engine::ui::SpriteRenderer* Renderer();
  void ShowAlpha();

  engine::Ref<engine::ui::SpriteRenderer> _renderer;
  float _startTime = 0;
  float _interval = 0.1f;
  std::shared_ptr<std::vector<engine::media::SpritePtr>> _sprites;
  std::shared_ptr<std::vector<engine::media::SpritePtr>> _screenSprites;
  int _index = 0;
 public:
  using RefFields = engine::RefFields<&SpriteEffectObject::ScreenSpriteRenderer,
                                      &SpriteEffectObject::_renderer>;
};

class SpriteEffect : public engine::CloneableComponent<SpriteEffect, core::UIBehaviour> {
 public:
  SpriteEffect();
  SpriteEffect(const SpriteEffect&);
  ~SpriteEffect() override;
  engine::Ref<engine::Node> Config;
  engine::Ref<engine::Node> Contents;
  std::vector<engine::Ref<SpriteEffectConfig>> EffectConfigTemplates;
  engine::Ref<SpriteEffectObject> EffectObjectTemplate;
  int Reserve = 0;

  engine::Task<void> LoadAsync() override;
  engine::Task<void> ReleaseAsync() override;
  void Update() override;

  // True when the effect's configuration exists (made from a template on first use).
  engine::Task<bool> Prepare(std::string effectName);
  // Completes once the instance shows its first frame.
  engine::Task<void> Run(std::string effectName, engine::Vector3 position, engine::Vector3 rotation,
                         std::optional<engine::Vector3> scale, int sortingOrder, bool isFlip);
  void RemoveAll();

  const std::vector<engine::Ref<SpriteEffectObject>>& Pool() const { return _reservedSpriteObjects; }
  const std::vector<engine::Ref<SpriteEffectObject>>& Playing() const { return _spriteObjects; }
  // Null until the first Prepare.
  const std::map<std::string, engine::Ref<SpriteEffectConfig>>* Configs() const {
    return _configs ? &*_configs : nullptr;
  }

 private:
  SpriteEffectObject* NewObject();

  std::vector<engine::Ref<SpriteEffectObject>> _reservedSpriteObjects;
  std::vector<engine::Ref<SpriteEffectObject>> _spriteObjects;
  std::optional<std::map<std::string, engine::Ref<SpriteEffectConfig>>> _configs;
 public:
  using RefFields = engine::RefFields<&SpriteEffect::Config,
                                      &SpriteEffect::Contents,
                                      &SpriteEffect::EffectConfigTemplates,
                                      &SpriteEffect::EffectObjectTemplate,
                                      &SpriteEffect::_reservedSpriteObjects,
                                      &SpriteEffect::_spriteObjects>;
};

}  // namespace kavro::controls::spriteeffect
