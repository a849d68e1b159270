/*
 * Shows damage numbers from a pool of reusable popup objects. Run takes the first idle object,
 * moves it to the showing list and awaits its Initialize, which sets up digits, label and clip
 * sequences. Update then advances the showing objects and passes the ended ones to Remove, whose
 * Release completes the awaited task before the object goes back to the idle list. Both lists hold
 * engine::Ref, so a destroyed object reads as null and is skipped.
 */
#include "scenes/battle/damage_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "engine/platform/random.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "framework/debug.h"

namespace kavro::scenes::battle::damagepopup {

namespace {

using core::animation::AnimationManager;
using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr float kIn = 0.4f;
constexpr float kIdle = 0.3f;
constexpr float kOut = 0.2f;

// Eases in and out between 0 and 1: 0.25 gives about 0.16, 0.5 gives 0.5, and the slope is zero at
// both ends.
float Smooth(float t) { return 3 * t * t - 2 * t * t * t; }

void SetAlpha(engine::Node* node, float alpha) {
  if (auto* r = node ? node->GetComponent<engine::ui::SpriteRenderer>() : nullptr) r->color.a = alpha;
}

AnimationManager::Clip Pause(float seconds) { return {nullptr, seconds}; }

// Grows the node from nothing while it travels by v from c.Position. Movement and scale are eased,
// but alpha follows t linearly.
AnimationManager::Clip In(Vector3 v) {
  return {[v](engine::Node* node, AnimationManager::Control& c, float t) {
            if (!node) return;
            const float s = Smooth(t);
            node->SetLocalPosition(c.Position + v * s);
            node->SetLocalScale({s, s, 1});
            SetAlpha(node, t);
          },
          kIn};
}

AnimationManager::Clip Idle(Vector3 v, float seconds) {
  return {[v](engine::Node* node, AnimationManager::Control& c, float t) {
            if (node) node->SetLocalPosition(c.Position + v * t);
          },
          seconds};
}

AnimationManager::Clip Out(Vector3 v) {
  return {[v](engine::Node* node, AnimationManager::Control& c, float t) {
            if (!node) return;
            const float s = Smooth(t);
            node->SetLocalPosition(c.Position + v * s);
            node->SetLocalScale({1 - s, 1 - s, 1});
            SetAlpha(node, 1 - t);
          },
          kOut};
}

void Hide(engine::ui::SpriteRenderer* slot) {
  if (!slot) return;
  slot->sprite = nullptr;
  slot->GetNode()->SetActive(false);
}

}  // namespace

// A copy takes the slots and the flip flag only. It starts with its own empty animation manager
// and no pending task, so releasing a copy can't complete the run of the object it was made from.
DamagePopupObject::DamagePopupObject(const DamagePopupObject& other)
    : CloneableComponent(other),
      NumberSpriteRenderers(other.NumberSpriteRenderers),
      LabelRenderer(other.LabelRenderer),
      _isflip(other._isflip) {}

engine::Task<void> DamagePopupObject::Initialize(int32_t damage,
                                                 const std::vector<engine::media::SpritePtr>* numberSprites,
                                                 engine::media::SpritePtr labelSprite, Vector3 position,
                                                 Vector3 scale, int32_t sortingOrder, bool isFlip) {
  _finishedTask = std::make_shared<engine::TaskCompletionSource<void>>();
  // The local copy keeps the completion source alive for the co_await at the end, since Release
  // clears the member.
  auto finished = _finishedTask;
  _isflip = isFlip;
  engine::Node* node = GetNode();
  node->SetLocalPosition(position);
  node->SetLocalScale(scale);
  node->SetActive(true);

  if (damage < 0) {
    core::Debug::LogError("A damage popup was given a negative damage.");
    damage = 0;
  }
  // Zero is handled apart because log10(0) is not finite. Otherwise 305 gives floor(2.48) + 1 = 3
  // digits.
  int n = damage == 0 ? 1 : static_cast<int>(std::floor(std::log10(static_cast<double>(damage)))) + 1;
  const int slots = static_cast<int>(NumberSpriteRenderers.size());
  if (n > slots) {
    core::Debug::LogWarning("The number of digits is too long.");
    n = slots;
    // With three slots, 12345 becomes 10^3 - 1 = 999.
    damage = static_cast<int32_t>(std::pow(10.0, n)) - 1;
  }
  _animationManager.Initialize();
  if (numberSprites) {
    // Slots from n onwards are not touched here; Release is what blanks them, so a shorter number
    // can follow a longer one on the same object.
    for (int i = 0; i < n; ++i) {
      engine::ui::SpriteRenderer* slot = NumberSpriteRenderers[static_cast<size_t>(i)].Get();
      if (!slot) continue;
      // Slot 0 takes the highest digit. For 305 the divisors are 100, 10 and 1, giving 3, 30 % 10
      // = 0 and 305 % 10 = 5.
      const float divisor = std::pow(10.0f, static_cast<float>(n - 1 - i));
      const int digit = static_cast<int>(std::floor(static_cast<float>(damage) / divisor)) % 10;
      slot->sprite = static_cast<size_t>(digit) < numberSprites->size() ? (*numberSprites)[static_cast<size_t>(digit)]
                                                                       : nullptr;
      engine::Node* digitNode = slot->GetNode();
      digitNode->SetLocalPosition({0, 0, 0});
      digitNode->SetLocalScale({0, 0, 0});
      slot->sortingOrder = sortingOrder;
      digitNode->SetActive(true);
      const float fi = static_cast<float>(i);
      // Each digit starts kStep after the one to its left and idles that much less, so all end
      // together. With four digits every sequence lasts 0.06 + 0.4 + 0.3 + 0.2 = 0.96 s.
      _animationManager.Add(digitNode, {Pause(fi * kStep), In({fi * 0.49f, 3, 0}),
                                        Idle({0, 0.4f, 0}, static_cast<float>(n - 1 - i) * kStep + kIdle),
                                        Out({4, 2, 0})});
    }
  }
  if (LabelRenderer) {
    LabelRenderer->sprite = labelSprite;
    const float width = labelSprite ? labelSprite->rect.width : 0.0f;
    engine::Node* labelNode = LabelRenderer->GetNode();
    // The offset grows with the sprite's width: a width of 200 puts the label at x = 0.5.
    labelNode->SetLocalPosition({width / 400, -0.7f, 0});
    labelNode->SetLocalScale({0, 0, 0});
    LabelRenderer->sortingOrder = sortingOrder;
    labelNode->SetActive(labelSprite != nullptr);
    // An inactive label runs its sequence all the same: the popup ends with it.
    _animationManager.Add(labelNode, {In({0, 3, 0}), Idle({0, 0.4f, 0}, static_cast<float>(n - 1) * kStep + kIdle),
                                      Out({4, 2, 0})});
  }
  _animationManager.Play();
  co_await finished->GetTask();
}

void DamagePopupObject::Release() {
  GetNode()->SetActive(false);
  for (const auto& slot : NumberSpriteRenderers) Hide(slot.Get());
  Hide(LabelRenderer);
  // The member is emptied before the result is set, so a second Release finds nothing to complete.
  if (auto finished = std::exchange(_finishedTask, nullptr)) finished->TrySetResult();
}

// The new object goes straight onto the idle list, so callers look for it there. Null means that
// the prefab or Contents is not set, or that the copy has no DamagePopupObject.
DamagePopupObject* DamagePopup::NewCopy() {
  if (!EffectObjectPrefab || !Contents) return nullptr;
  engine::Node* copy = engine::Node::Instantiate(*EffectObjectPrefab->GetNode(), Contents);
  auto* obj = copy->GetComponent<DamagePopupObject>();
  if (obj) _reservedSpriteObjects.emplace_back(obj);
  return obj;
}

engine::Task<void> DamagePopup::LoadAsync() {
  co_await core::UIBehaviour::LoadAsync();
  if (Contents) {
    for (int i = 0; i < Contents->ChildCount(); ++i) {
      if (auto* obj = Contents->GetChild(i)->GetComponent<DamagePopupObject>()) _reservedSpriteObjects.emplace_back(obj);
    }
  }
  // Objects already found under Contents count towards Reserve: with 2 of them and a Reserve of 5,
  // three copies are made. A null from NewCopy ends the loop, which could otherwise never reach
  // its target.
  while (static_cast<int32_t>(_reservedSpriteObjects.size()) < Reserve && NewCopy()) {
  }
}

engine::Task<void> DamagePopup::ReleaseAsync() {
  // Showing objects are released before they are destroyed, so that every pending Run completes.
  // Idle ones have no run left to finish and are only destroyed.
  auto showing = std::exchange(_spriteObjects, {});
  for (const auto& ref : showing) {
    if (auto* obj = ref.Get()) {
      obj->Release();
      engine::Node::Destroy(obj->GetNode());
    }
  }
  auto idle = std::exchange(_reservedSpriteObjects, {});
  for (const auto& ref : idle) {
    if (auto* obj = ref.Get()) engine::Node::Destroy(obj->GetNode());
  }
  co_await core::UIBehaviour::ReleaseAsync();
}

engine::Task<void> DamagePopup::Run(DamageType damageType, int32_t damage, Vector3 position, Vector3 scale,
                                    int32_t sortingOrder, bool isFlip) {
  // Destroyed idle objects are dropped, so that one lost copy does not stop every later popup.
  std::erase_if(_reservedSpriteObjects, [](const engine::Ref<DamagePopupObject>& r) { return !r.Get(); });
  // Reserve is no upper limit: when nothing is idle, the pool grows by one copy. If that fails
  // too, the popup is skipped and the task completes at once.
  if (_reservedSpriteObjects.empty()) NewCopy();
  if (_reservedSpriteObjects.empty()) co_return;
  engine::Ref<DamagePopupObject> ref = _reservedSpriteObjects.front();
  _reservedSpriteObjects.erase(_reservedSpriteObjects.begin());
  _spriteObjects.push_back(ref);
  const std::vector<engine::media::SpritePtr>* numbers = &NormalNumber;
  engine::media::SpritePtr label;
  switch (damageType) {
    case DamageType::Resist:
      numbers = &ResistNumber;
      label = ResistLabel;
      break;
    case DamageType::Weak:
      numbers = &WeakNumber;
      label = WeakLabel;
      break;
    case DamageType::Critical:
      numbers = &CriticalNumber;
      label = CriticalLabel;
      break;
    case DamageType::Miss:
      // A null digit set makes Initialize skip the digits, leaving the label as the only sequence.
      numbers = nullptr;
      label = MissLabel;
      break;
    // Normal keeps its digits and has no label sprite.
    default:
      break;
  }
  co_await ref.Get()->Initialize(damage, numbers, std::move(label), position, scale, sortingOrder, isFlip);
}

void DamagePopup::Update() {
  const float now = engine::Time::time();
  // Ended objects are gathered first because Remove erases from _spriteObjects, which would
  // invalidate the loop's iterators.
  std::vector<DamagePopupObject*> ended;
  for (const auto& ref : _spriteObjects) {
    DamagePopupObject* obj = ref.Get();
    if (obj && !obj->Animation(now)) ended.push_back(obj);
  }
  for (DamagePopupObject* obj : ended) Remove(obj);
}

void DamagePopup::Remove(DamagePopupObject* obj) {
  if (!obj) return;
  obj->Release();
  std::erase_if(_spriteObjects, [obj](const engine::Ref<DamagePopupObject>& r) { return r.Get() == obj; });
  _reservedSpriteObjects.emplace_back(obj);
}

void DamagePopup::RemoveAll() {
  // The list is emptied before any Release, so the loop runs over its own copy. Refs to destroyed
  // objects are dropped here instead of returning to the idle list.
  auto showing = std::exchange(_spriteObjects, {});
  for (const auto& ref : showing) {
    if (auto* obj = ref.Get()) {
      obj->Release();
      _reservedSpriteObjects.push_back(ref);
    }
  }
}

engine::Task<void> DamagePopupTest::Test() {
  if (!DamagePopup) co_return;
  using Random = engine::platform::Random;
  // The upper bound is exclusive, so 0 to 3 come up and Miss (4) never does.
  const auto kind = static_cast<damagepopup::DamagePopup::DamageType>(Random::Range(0, 4));
  const int32_t damage = Random::Range(1, 8000);
  co_await DamagePopup->Run(kind, damage, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, false);
}

engine::Task<void> DamagePopupTest::Miss() {
  if (!DamagePopup) co_return;
  co_await DamagePopup->Run(damagepopup::DamagePopup::DamageType::Miss, 0, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, false);
}

}  // namespace kavro::scenes::battle::damagepopup
