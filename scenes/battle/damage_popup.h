// Damage numbers over the units: pooled popup objects of digit sprites and a label sprite that
// pop in, rise and fade out, advanced once a frame by their owner.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/media/sprite.h"
#include "engine/task/task.h"
#include "framework/animation.h"
#include "framework/ui_behaviour.h"

namespace engine {
class Node;
}
namespace engine::ui {
class SpriteRenderer;
}

namespace kavro::scenes::battle::damagepopup {

class DamagePopupObject : public engine::CloneableComponent<DamagePopupObject> {
 public:
  // The digit slots, most significant first: their count is the longest number shown.
  std::vector<engine::Ref<engine::ui::SpriteRenderer>> NumberSpriteRenderers;
  engine::ui::SpriteRenderer* LabelRenderer = nullptr;

  DamagePopupObject() = default;
  DamagePopupObject(const DamagePopupObject& other);

  // Shows `damage` (nines in every slot when it has more digits than slots) with `labelSprite`
  // under it; the task completes when the object is released.
  engine::Task<void> Initialize(int32_t damage, const std::vector<engine::media::SpritePtr>* numberSprites,
                                engine::media::SpritePtr labelSprite, engine::Vector3 position,
                                engine::Vector3 scale, int32_t sortingOrder, bool isFlip);
  // Hides the object and its slots and completes the run's task.
  void Release();
  // The frame at `time` (game time); false once every slot's sequence is over.
  bool Animation(float time) { return _animationManager.Frame(time); }
  bool IsFlip() const { return _isflip; }

 private:
  bool _isflip = false;
  std::shared_ptr<engine::TaskCompletionSource<void>> _finishedTask;
  core::animation::AnimationManager _animationManager;

 public:
  using RefFields = engine::RefFields<&DamagePopupObject::NumberSpriteRenderers, &DamagePopupObject::LabelRenderer>;
};

class DamagePopup : public engine::CloneableComponent<DamagePopup, core::UIBehaviour> {
 public:
  enum class DamageType : int32_t { Normal = 0, Resist = 1, Weak = 2, Critical = 3, Miss = 4 };

  engine::Node* Contents = nullptr;
  DamagePopupObject* EffectObjectPrefab = nullptr;
  int32_t Reserve = 0;
  std::vector<engine::media::SpritePtr> NormalNumber, ResistNumber, WeakNumber, CriticalNumber;
  engine::media::SpritePtr ResistLabel, WeakLabel, CriticalLabel, MissLabel;

  // Fills the idle list: the popup objects under Contents, then new copies up to Reserve.
  engine::Task<void> LoadAsync() override;
  // Releases and destroys every popup object.
  engine::Task<void> ReleaseAsync() override;

  // Shows one popup; completes when it is gone (ended, removed or released).
  engine::Task<void> Run(DamageType damageType, int32_t damage, engine::Vector3 position, engine::Vector3 scale,
                         int32_t sortingOrder, bool isFlip);
  // Releases a showing object and returns it to the idle list.
  void Remove(DamagePopupObject* obj);
  // Releases every showing object at once.
  void RemoveAll();
  // Advances every showing object; ended ones return to the idle list.
  void Update() override;

  size_t IdleCount() const { return _reservedSpriteObjects.size(); }
  size_t ShowingCount() const { return _spriteObjects.size(); }
  const std::vector<engine::Ref<DamagePopupObject>>& Showing() const { return _spriteObjects; }

 private:
  DamagePopupObject* NewCopy();

  std::vector<engine::Ref<DamagePopupObject>> _reservedSpriteObjects;
  std::vector<engine::Ref<DamagePopupObject>> _spriteObjects;

 public:
  using RefFields = engine::RefFields<&DamagePopup::Contents, &DamagePopup::EffectObjectPrefab>;
};

// A developer component: random popups around the origin.
class DamagePopupTest : public engine::CloneableComponent<DamagePopupTest> {
 public:
  damagepopup::DamagePopup* DamagePopup = nullptr;
  // A popup of a random kind among Normal, Resist, Weak and Critical with a damage of 1 to 7999.
  engine::Task<void> Test();
  // A miss.
  engine::Task<void> Miss();

 public:
  using RefFields = engine::RefFields<&DamagePopupTest::DamagePopup>;
};

}  // namespace kavro::scenes::battle::damagepopup
