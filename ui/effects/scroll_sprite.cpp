/*
 * Builds a row of sprite tiles from a template node and scrolls the row by moving the component's
 * own node. Loading first clears the earlier tiles and sprites, then fetches the new ones and
 * places them at equal steps, with an extra tile at each end showing the sprite from the opposite
 * end. The update step shifts the node and jumps by one full period at the limit; the extra tiles
 * make both sides of the jump look alike.
 */
#include "ui/effects/scroll_sprite.h"

#include <cmath>

#include "base/format.h"
#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "framework/addressables_util.h"

namespace {

using kavro::addressable::AddressablesUtil;
using engine::ui::SpriteRenderer;

// Mirrors by a half turn about y rather than by `flipX`, which `Update` sets to true on every tile
// alike.
void Mirror(SpriteRenderer* renderer) { renderer->GetNode()->SetLocalEulerAngles({0, 180, 0}); }

}  // namespace

void ScrollSprite::ReleaseSprites() {
  for (const auto& sprite : _sprites) {
    if (sprite) AddressablesUtil::ReleaseAsset(sprite);
  }
  _sprites.clear();
}

engine::Task<engine::media::SpritePtr> ScrollSprite::LoadSpriteAsset(std::string address) {
  return AddressablesUtil::LoadAsset<engine::media::Sprite>(std::move(address));
}

// Clones the `BaseSprite` node, while the renderer passed in supplies the parent and the y and z
// position. `BaseSprite` must be set and must carry a sprite renderer.
SpriteRenderer* ScrollSprite::InstantiateSpriteRenderer(const engine::media::SpritePtr& sprite,
                                                        SpriteRenderer* baseSpriteRenderer, float posX,
                                                        const std::string& objectName) {
  engine::Node* base = baseSpriteRenderer->GetNode();
  engine::Node* copy = engine::Node::Instantiate(*BaseSprite.Get(), base->Parent());
  if (!objectName.empty()) copy->SetName(objectName);
  const engine::Vector3 p = base->LocalPosition();
  copy->SetLocalPosition({posX, p.y, p.z});
  SpriteRenderer* renderer = copy->GetComponent<SpriteRenderer>();
  renderer->sprite = sprite;
  return renderer;
}

engine::Task<void> ScrollSprite::LoadScrollSprite(std::vector<std::string> address) {
  // Starts at 1 because entry 0 is the template's own renderer, which the next build needs again.
  for (size_t i = 1; i < _spriteRenderers.size(); ++i) {
    if (SpriteRenderer* r = _spriteRenderers[i].Get()) {
      r->sprite.reset();
      engine::Object::Destroy(r->GetNode());
    }
  }
  ReleaseSprites();
  _spriteRenderers.clear();
  if (address.empty()) co_return;
  // Loaded one after another, so the sprites keep the order of the addresses.
  for (const std::string& a : address) _sprites.push_back(co_await LoadSpriteAsset(a));
  engine::Node* baseNode = BaseSprite.Get();
  if (!baseNode) co_return;
  SpriteRenderer* baseRenderer = baseNode->GetComponent<SpriteRenderer>();
  if (!baseRenderer) co_return;
  // The template itself becomes the first tile and stays where it is.
  baseRenderer->sprite = _sprites[0];
  _spriteRenderers.emplace_back(baseRenderer);
  const float m = _spriteMargin();
  const int n = static_cast<int>(_sprites.size());
  auto add = [&](const engine::media::SpritePtr& sprite, float x, const std::string& name, bool mirrored) {
    SpriteRenderer* r = InstantiateSpriteRenderer(sprite, baseRenderer, x, name);
    if (mirrored) Mirror(r);
    _spriteRenderers.emplace_back(r);
    return r;
  };
  if (IsFlipSide) add(_sprites[0], Width, "01_Reverse", true);
  for (int i = 1; i < n; ++i) {
    const std::string name = base::Format(i + 1, "00");
    // With `Width` 45 and flipping on, the step is 90: the second sprite stands at 90 and its
    // mirror image at 135.
    add(_sprites[static_cast<size_t>(i)], m * static_cast<float>(i), name, false);
    if (IsFlipSide) add(_sprites[static_cast<size_t>(i)], m * static_cast<float>(i) + Width, name + "_Reverse", true);
  }
  auto wrap = [&](SpriteRenderer* r) { r->GetNode()->SetLocalScale({AssetScale, AssetScale, 1}); };
  // The last sprite again, one step before the first; its mirror image at `-Width` fills the other
  // half of that step.
  wrap(add(_sprites.back(), -m, "Left", false));
  if (IsFlipSide) wrap(add(_sprites.back(), -Width, "Left_Reverse", true));
  wrap(add(_sprites[0], m * static_cast<float>(n), "Right", false));
  if (IsFlipSide) wrap(add(_sprites[0], m * static_cast<float>(n) + Width, "Right_Reverse", true));
}

void ScrollSprite::Update() {
  // Speeds this close to zero, of either sign, count as standing still, and `flipX` is not touched
  // either.
  if (std::fabs(Speed) < 0.001f) return;
  engine::Node* node = GetNode();
  // The node moves in its parent's units, so the row's length is multiplied by the node's scale:
  // three tiles of 45 at scale 1 give 135.
  const float period = _spriteMargin() * static_cast<float>(_sprites.size()) * node->LocalScale().x;
  engine::Vector3 p = node->LocalPosition();
  float x = p.x;
  if (!direction) {
    x -= Speed * engine::Time::deltaTime();
    // Adding the period instead of resetting to 0 keeps the overshoot, so the motion stays even:
    // -135.01 becomes -0.01.
    if (x < -period) x += period;
  } else {
    x += Speed * engine::Time::deltaTime();
    if (x > 0) x -= period;
  }
  for (const auto& ref : _spriteRenderers) {
    if (SpriteRenderer* r = ref.Get()) r->flipX = true;
  }
  node->SetLocalPosition({x, p.y, p.z});
}

// Unlike a reload, this also destroys entry 0, the template's node.
void ScrollSprite::OnDestroy() {
  ReleaseSprites();
  for (const auto& ref : _spriteRenderers) {
    if (SpriteRenderer* r = ref.Get()) {
      r->sprite.reset();
      engine::Object::Destroy(r->GetNode());
    }
  }
  _spriteRenderers.clear();
}
