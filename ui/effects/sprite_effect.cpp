/*
 * Plays named sprite effects by swapping frames on pooled display objects from the game clock. Run
 * looks up or copies the configuration for a name, takes an object from the reserve and hands both
 * to Initialize, which loads the frames and shows the first one. Update then passes the current
 * time to each playing object and moves those whose frames have run out back to the reserve. The
 * configuration owns the loaded assets, while display objects share its frame lists, so releasing
 * a configuration empties the lists for all of them at once.
 */
#include "ui/effects/sprite_effect.h"

#include <cmath>

#include "engine/loop/time.h"
#include "framework/addressables_util.h"

namespace kavro::controls::spriteeffect {
namespace {

using addressable::AddressablesUtil;
using engine::media::Sprite;
using engine::media::SpritePtr;

engine::Vector3 Mul(engine::Vector3 a, engine::Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Drops the renderer's hold on its sprite; a missing renderer is accepted, since both layers are
// optional.
void Clear(engine::ui::SpriteRenderer* r) {
  if (r) r->sprite.reset();
}

}  // namespace

// Fills one layer with one entry per address, so that a frame's index equals its address index:
// {"a0", "", "a2"} gives three entries with null in the middle. The list is built aside and
// assigned at the end, so nobody sees a half-filled layer across the awaits.
engine::Task<void> SpriteEffectConfig::LoadLayer(const std::vector<std::string>& addresses,
                                                 std::shared_ptr<std::vector<SpritePtr>>& layer) {
  // Equal sizes mean the layer is already loaded. After Release the list is empty, so a layer with
  // addresses is loaded again.
  if (layer && layer->size() == addresses.size()) co_return;
  auto loaded = std::make_shared<std::vector<SpritePtr>>();
  for (const std::string& entry : addresses) {
    if (entry.empty()) {
      loaded->push_back(nullptr);
      continue;
    }
    SpritePtr sprite = co_await AddressablesUtil::LoadAsset<Sprite>(BaseAddress + entry);
    loaded->push_back(sprite);
    // Each load is recorded here apart from the layer, so Release can give back exactly one count
    // per load, also for an address listed twice.
    _loadAssets.push_back(sprite);
  }
  layer = std::move(loaded);
}

engine::Task<void> SpriteEffectConfig::Prepare() {
  co_await LoadLayer(SpriteAddress, Sprites);
  co_await LoadLayer(ScreenSpriteAddress, ScreenSprites);
}

// Gives back the assets and then forgets them, which makes a second call do nothing until new
// frames are loaded.
void SpriteEffectConfig::Release() {
  for (const SpritePtr& sprite : _loadAssets) {
    if (sprite) AddressablesUtil::ReleaseAsset(sprite);
  }
  _loadAssets.clear();
  // Emptied in place: display objects share the lists.
  if (Sprites) Sprites->clear();
  if (ScreenSprites) ScreenSprites->clear();
}

// Looks the component up on first use and keeps it; while the reference is empty the lookup is
// repeated, and the result can be null.
engine::ui::SpriteRenderer* SpriteEffectObject::Renderer() {
  if (!_renderer) _renderer = GetComponent<engine::ui::SpriteRenderer>();
  return _renderer.Get();
}

// Makes both layers opaque and gives the screen layer the main renderer's colour, or white when
// there is no main renderer.
void SpriteEffectObject::ShowAlpha() {
  engine::ui::SpriteRenderer* main = Renderer();
  engine::Color c = main ? main->color : engine::Color{1, 1, 1, 1};
  c.a = 1;
  if (main) main->color = c;
  if (auto* screen = ScreenSpriteRenderer.Get()) screen->color = c;
}

engine::Task<void> SpriteEffectObject::Initialize(SpriteEffectConfig* config, engine::Vector3 position,
                                                  engine::Vector3 rotation, engine::Vector3 scale, int sortingOrder,
                                                  bool isFlip) {
  // The configuration can be destroyed while its frames load, so it is held by a reference that is
  // tested again after the await.
  engine::Ref<SpriteEffectConfig> configRef(config);
  co_await config->Prepare();
  if (!configRef) co_return;
  _sprites = config->Sprites;
  _screenSprites = config->ScreenSprites;
  _interval = config->Interval;
  // The clock starts after loading, so a slow load costs no frames.
  _startTime = engine::Time::time();
  // Frame 0 is put on the renderers below, and Animation skips a frame whose index is already
  // current.
  _index = 0;
  ShowAlpha();
  engine::Node* node = GetNode();
  node->SetLocalPosition(position);
  node->SetLocalEulerAngles(rotation);
  node->SetLocalScale(scale);
  if (auto* main = Renderer()) {
    main->sprite = _sprites && !_sprites->empty() ? (*_sprites)[0] : nullptr;
    main->flipX = isFlip;
    main->sortingOrder = sortingOrder;
  }
  if (_screenSprites && !_screenSprites->empty()) {
    if (auto* screen = ScreenSpriteRenderer.Get()) {
      screen->sprite = (*_screenSprites)[0];
      screen->flipX = isFlip;
      screen->sortingOrder = sortingOrder;
      screen->GetNode()->SetActive(true);
    }
  }
  node->SetName(config->GetNode()->Name());
  // Activated last, once place, scale and sprites are set, so an inactive pooled object does not
  // appear with its former state.
  node->SetActive(true);
}

// Picks the frame from the elapsed time, so a long game frame skips sprites instead of slowing the
// effect. With an interval of 0.1 and three frames, 0.25 seconds gives frame 2 and 0.35 gives 3,
// which is past the end.
bool SpriteEffectObject::Animation(float time) {
  const int count = _sprites ? static_cast<int>(_sprites->size()) : 0;
  const float frame = std::floor((time - _startTime) / _interval);
  // The negated test also catches NaN, which an interval of zero gives at zero elapsed time. A
  // list emptied by the configuration has a count of 0 and ends the effect here too.
  if (!(frame >= 0 && frame < count)) {
    Clear(Renderer());
    Clear(ScreenSpriteRenderer.Get());
    return false;
  }
  const int index = static_cast<int>(frame);
  if (index == _index) return true;
  ShowAlpha();
  if (auto* main = Renderer()) main->sprite = (*_sprites)[static_cast<size_t>(index)];
  if (auto* screen = ScreenSpriteRenderer.Get()) {
    const int screenCount = _screenSprites ? static_cast<int>(_screenSprites->size()) : 0;
    if (index < screenCount) {
      const SpritePtr& sprite = (*_screenSprites)[static_cast<size_t>(index)];
      screen->sprite = sprite;
      // A null frame hides the screen layer for its duration; the next frame with a sprite shows
      // it again.
      screen->GetNode()->SetActive(sprite != nullptr);
    } else {
      screen->GetNode()->SetActive(false);
    }
  }
  _index = index;
  return true;
}

void SpriteEffectObject::Release() {
  Clear(Renderer());
  Clear(ScreenSpriteRenderer.Get());
  GetNode()->SetActive(false);
}

void SpriteEffectObject::OnDestroy() {
  // Uses the stored reference instead of Renderer(), so that no component lookup runs during
  // destruction.
  Clear(_renderer.Get());
  Clear(ScreenSpriteRenderer.Get());
  _renderer.Reset();
  _sprites.reset();
  _screenSprites.reset();
}

SpriteEffectObject* SpriteEffect::NewObject() {
  SpriteEffectObject* tpl = EffectObjectTemplate.Get();
  if (!tpl) return nullptr;
  engine::Node* copy = engine::Node::Instantiate(*tpl->GetNode(), Contents.Get());
  return copy ? copy->GetComponent<SpriteEffectObject>() : nullptr;
}

// Takes over display objects already placed under Contents, then adds copies up to Reserve: with
// Reserve 3 and one existing child, two are made.
engine::Task<void> SpriteEffect::LoadAsync() {
  co_await core::UIBehaviour::LoadAsync();
  if (engine::Node* contents = Contents.Get()) {
    for (engine::Node* child : contents->Children()) {
      if (auto* object = child->GetComponent<SpriteEffectObject>()) _reservedSpriteObjects.emplace_back(object);
    }
  }
  while (static_cast<int>(_reservedSpriteObjects.size()) < Reserve) {
    SpriteEffectObject* object = NewObject();
    // Without a template no object can be made, and the loop would never reach Reserve.
    if (!object) break;
    _reservedSpriteObjects.emplace_back(object);
  }
}

engine::Task<bool> SpriteEffect::Prepare(std::string effectName) {
  if (!_configs) {
    _configs.emplace();
    if (engine::Node* config = Config.Get()) {
      // Built once, on the first call. For configurations with the same name, emplace keeps the
      // first.
      for (SpriteEffectConfig* c : config->GetComponentsInChildren<SpriteEffectConfig>(false)) {
        _configs->emplace(c->GetNode()->Name(), c);
      }
    }
  }
  if (auto it = _configs->find(effectName); it != _configs->end()) co_return true;
  SpriteEffectConfig* tpl = nullptr;
  for (const auto& ref : EffectConfigTemplates) {
    if (ref && ref->GetNode()->Name() == effectName) {
      tpl = ref.Get();
      break;
    }
  }
  if (!tpl) co_return false;
  engine::Node* copy = engine::Node::Instantiate(*tpl->GetNode(), Config.Get());
  SpriteEffectConfig* config = copy->GetComponent<SpriteEffectConfig>();
  (*_configs)[effectName] = config;
  // The entry is already in the map before this await, so a second call for the same name finds it
  // and makes no second copy. Such a call returns before the frames are loaded; Initialize waits
  // for them itself.
  co_await config->Prepare();
  co_return true;
}

engine::Task<void> SpriteEffect::Run(std::string effectName, engine::Vector3 position, engine::Vector3 rotation,
                                     std::optional<engine::Vector3> scale, int sortingOrder, bool isFlip) {
  const bool prepared = co_await Prepare(effectName);
  if (!prepared) co_return;
  // Looked up again because ReleaseAsync may have emptied the map during the await.
  auto it = _configs->find(effectName);
  if (it == _configs->end() || !it->second) co_return;
  SpriteEffectConfig* config = it->second.Get();
  if (_reservedSpriteObjects.empty()) {
    if (SpriteEffectObject* object = NewObject()) _reservedSpriteObjects.emplace_back(object);
  }
  if (_reservedSpriteObjects.empty() || !_reservedSpriteObjects.front()) co_return;
  SpriteEffectObject* object = _reservedSpriteObjects.front().Get();
  _reservedSpriteObjects.erase(_reservedSpriteObjects.begin());
  _spriteObjects.emplace_back(object);
  // Initialize overwrites the object's local scale, so the template's own scale has to be
  // multiplied in here. A request of {3, 1, 1} with a configuration of {2, 2, 1} and a template of
  // {0.5, 0.5, 1} gives {3, 1, 1}.
  engine::Vector3 s = Mul(scale.value_or(engine::Vector3{1, 1, 1}), config->GetNode()->LocalScale());
  if (SpriteEffectObject* tpl = EffectObjectTemplate.Get()) s = Mul(s, tpl->GetNode()->LocalScale());
  co_await object->Initialize(config, position, rotation, s, sortingOrder, isFlip);
}

void SpriteEffect::Update() {
  const float now = engine::Time::time();
  // Ended objects are collected first, because erasing from _spriteObjects inside the loop over it
  // would invalidate the iteration.
  std::vector<engine::Ref<SpriteEffectObject>> ended;
  for (const auto& ref : _spriteObjects) {
    if (SpriteEffectObject* object = ref.Get(); object && !object->Animation(now)) ended.push_back(ref);
  }
  for (const auto& ref : ended) {
    ref->Release();
    std::erase(_spriteObjects, ref);
    _reservedSpriteObjects.push_back(ref);
  }
}

// Stops playing objects at once and returns them to the reserve; configurations and their loaded
// frames stay for the next Run.
void SpriteEffect::RemoveAll() {
  for (const auto& ref : _spriteObjects) {
    if (SpriteEffectObject* object = ref.Get()) {
      object->Release();
      _reservedSpriteObjects.push_back(ref);
    }
  }
  _spriteObjects.clear();
}

// Display objects let go of their sprites before the configurations release the assets behind
// them.
engine::Task<void> SpriteEffect::ReleaseAsync() {
  for (const auto& ref : _spriteObjects) {
    if (SpriteEffectObject* object = ref.Get()) object->Release();
  }
  _spriteObjects.clear();
  for (const auto& ref : _reservedSpriteObjects) {
    if (SpriteEffectObject* object = ref.Get()) {
      object->Release();
      engine::Object::Destroy(object->GetNode());
    }
  }
  _reservedSpriteObjects.clear();
  if (_configs) {
    for (auto& [name, ref] : *_configs) {
      if (SpriteEffectConfig* config = ref.Get()) {
        config->Release();
        engine::Object::Destroy(config);
      }
    }
    // The map is emptied but still exists, so Configs() returns an empty map, not null, and a
    // later Prepare does not search Config again.
    _configs->clear();
  }
  return core::UIBehaviour::ReleaseAsync();
}

SpriteEffect::SpriteEffect() = default;
SpriteEffect::SpriteEffect(const SpriteEffect&) = default;
SpriteEffect::~SpriteEffect() = default;

}  // namespace kavro::controls::spriteeffect
