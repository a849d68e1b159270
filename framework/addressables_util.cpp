/*
 * Counts loaded assets so that loads can be paired with later ContentSystem::Release calls.
 * Releasing an asset lowers its count and queues it; the queue is handed over in one batch, either
 * when some count has reached zero or on request. A sprite taken from an atlas has no count of its
 * own: it maps to its atlas, whose count stands for it. Textures composed from sprites are owned
 * here and destroyed at once when released. All of this sits in one static state without a lock,
 * so calls must come from one thread.
 */
#include "framework/addressables_util.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/task/awaiters.h"
#include "framework/debug.h"
#include "base/reset_registry.h"

namespace kavro::addressable {

using engine::content::ContentSystem;
using namespace engine::media;
using engine::Rect;
using engine::Vector2;

namespace {

// An entry whose count fell to 0 stays in the map and still holds the asset until
// ReleaseResourcesImmediate erases it; a load before then raises it to 1 again.
struct Counted {
  AssetPtr asset;
  int count = 0;
};

struct LoaderState {
  Texture2DPtr clearTexture;
  std::shared_ptr<Material> blitMaterial;
  std::shared_ptr<Material> multiplyMaterial;
  // sprite → the atlas it was taken from; both held.
  std::map<const Asset*, std::pair<AssetPtr, AssetPtr>> atlasResources;
  base::OrderedMap<const Asset*, Counted> assetResources;
  std::map<const Asset*, RenderTexturePtr> renderTextureResources;
  // One entry per release, not per asset: an asset released twice stands here twice and gets two
  // ContentSystem::Release calls.
  std::vector<AssetPtr> removeAssetResources;
};

LoaderState& State() {
  static LoaderState state;
  return state;
}

// An exception_ptr can be read only by rethrowing it. It must not be null, which LoadCounted
// checks before calling.
std::string Message(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

// The directory part of a key, '\' turned into '/', trailing '/' trimmed.
std::string DirectoryOf(const std::string& key) {
  // Only '/' ends the folder; a '\' inside it is converted afterwards. "ui\icons/a.png" gives
  // "ui/icons", and a key without '/' gives an empty string.
  auto slash = key.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string() : key.substr(0, slash);
  std::replace(dir.begin(), dir.end(), '\\', '/');
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

// The file name without folder or extension.
std::string FileStem(const std::string& key) {
  // The folder is cut first, so its dots do not count: "v1.2/hero" gives "hero". Only the last
  // extension goes: "hero.idle.png" gives "hero.idle".
  auto slash = key.find_last_of("/\\");
  std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
  auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Counting

void AddressablesUtil::IncrementAssetCounter(const AssetPtr& asset) {
  if (!asset) return;
  auto [it, added] = State().assetResources.try_emplace(asset.get(), Counted{asset, 0});
  ++it->second.count;
}

// Returns the loads still open after this release, or -1 when nothing was released: a null asset,
// an uncounted one, or one already at 0.
int AddressablesUtil::DecrementAssetCounter(const AssetPtr& asset) {
  if (!asset) return -1;
  auto& s = State();
  AssetPtr target = asset;
  // For an atlas sprite the count to lower is the atlas's, raised when LoadSprite loaded it.
  if (auto atlas = s.atlasResources.find(asset.get()); atlas != s.atlasResources.end()) {
    target = atlas->second.second;
  }
  Counted* counted = s.assetResources.get(target.get());
  if (!counted || counted->count < 1) return -1;
  s.removeAssetResources.push_back(target);
  return --counted->count;
}

void AddressablesUtil::ReleaseAsset(const AssetPtr& asset) {
  if (!asset) return;
  auto& s = State();
  if (auto it = s.renderTextureResources.find(asset.get()); it != s.renderTextureResources.end()) {
    // Moved out before the erase, which would otherwise drop the map's reference while the texture
    // is still needed for the two calls below.
    RenderTexturePtr texture = std::move(it->second);
    s.renderTextureResources.erase(it);
    texture->Release();
    texture->Destroy();
    return;
  }
  DecrementAssetCounter(asset);
}

// Ends the counting without queuing a release, so giving the asset back becomes the caller's task.
// The lookup does not go through atlasResources: an atlas sprite is not found by way of its atlas.
bool AddressablesUtil::DelegateAsset(const AssetPtr& asset) {
  return asset && State().assetResources.erase(asset.get());
}

// A failed load becomes a warning and a null result, so callers test for null instead of catching.
engine::Task<AssetPtr> AddressablesUtil::LoadCounted(std::string key, AssetType type) {
  std::exception_ptr failure;
  AssetPtr result;
  try {
    result = co_await ContentSystem::LoadAssetAsync(key, type);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    core::Debug::LogWarning(Message(failure));
    co_return nullptr;
  }
  IncrementAssetCounter(result);
  co_return result;
}

engine::Task<AssetPtr> AddressablesUtil::LoadTyped(std::string key, AssetType type, bool baseTexture,
                                                   const SpriteAtlasList* list) {
  if (type == AssetType::Sprite) co_return co_await LoadSprite(std::move(key), list);
  if (baseTexture) {
    // The sprite is needed only while its pixels are copied, so it is released right after. A null
    // sprite passes through both calls and yields null.
    SpritePtr sprite = co_await LoadSprite(key, list);
    RenderTexturePtr texture = ConvertSpriteToTexture(sprite);
    ReleaseAsset(sprite);
    // The picture's address names the texture made of it.
    if (texture) texture->SetName(key);
    co_return texture;
  }
  if (!ContentSystem::Exists(key, type)) co_return nullptr;
  co_return co_await LoadCounted(std::move(key), type);
}

// ---------------------------------------------------------------------------------------------
// Releases

void AddressablesUtil::LastLateUpdate() {
  // One asset at zero flushes the whole queue, including releases of assets that are still in use.
  // With two loads and one release the count is 1, and the queued entry waits until some asset
  // reaches zero.
  auto& s = State();
  if (s.assetResources.empty()) return;
  bool anyAtZero = std::any_of(s.assetResources.begin(), s.assetResources.end(),
                               [](const auto& e) { return e.second.count < 1; });
  if (anyAtZero) ReleaseResourcesImmediate();
}

void AddressablesUtil::ReleaseResourcesImmediate() {
  auto& s = State();
  // The queue's own pointers keep the assets alive through this loop, whatever the counts say.
  std::vector<AssetPtr> queued = std::move(s.removeAssetResources);
  s.removeAssetResources.clear();
  for (const auto& asset : queued) {
    if (!IsGone(asset.get())) ContentSystem::Release(asset.get());
  }
  std::set<const Asset*> dropped;
  for (auto it = s.assetResources.begin(); it != s.assetResources.end();) {
    if (it->second.count < 1) {
      dropped.insert(it->first);
      it = s.assetResources.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = s.atlasResources.begin(); it != s.atlasResources.end();) {
    const Asset* atlas = it->second.second.get();
    // The dropped set is used for comparing addresses only; the map entry's own pointer keeps the
    // atlas alive for the Type() call. Sprites of a dropped atlas lose their mapping here.
    if (dropped.count(atlas) && atlas->Type() == AssetType::SpriteAtlas) {
      it = s.atlasResources.erase(it);
    } else {
      ++it;
    }
  }
}

void AddressablesUtil::ReleaseResources() {
  auto& s = State();
  if (s.assetResources.empty()) return;
  std::vector<std::string> names;
  for (const auto& [key, counted] : s.assetResources) {
    if (IsGone(counted.asset.get())) continue;
    // One entry per open load keeps the pairing: after three loads and one release the queue holds
    // one entry and gets two more. ReleaseResourcesImmediate hands them over; LastLateUpdate does
    // nothing while the map is empty.
    for (int i = 0; i < counted.count; ++i) s.removeAssetResources.push_back(counted.asset);
    names.push_back(counted.asset->Name());
  }
  s.assetResources.clear();
  std::string text = "!!! Leak Addressable Assets (" + std::to_string(names.size()) + ") !!!\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += "\n";
    text += names[i];
  }
  core::Debug::LogWarning(text);
}

void AddressablesUtil::ReleaseRenderTextures() {
  auto& s = State();
  auto owned = std::move(s.renderTextureResources);
  s.renderTextureResources.clear();
  for (auto& [key, texture] : owned) {
    if (IsGone(texture.get())) continue;
    texture->Release();
    texture->Destroy();
  }
}

// Waiting for the end of the frame leaves the assets to everything that still uses them in this
// frame. The flush then runs whether or not a count is at zero.
engine::Task<void> AddressablesUtil::LateReleaseFrameResources() {
  co_await engine::EndOfFrame();
  ReleaseResourcesImmediate();
}

// ---------------------------------------------------------------------------------------------
// Sprites and atlases

std::vector<std::string> AddressablesUtil::GetSpriteAtlasPath(const std::string& key, const SpriteAtlasList* list) {
  // Built whole, since the existence tests load nothing; consumers stop at the first hit.
  std::vector<std::string> out;
  if (list) {
    // Tries the key and then ever shorter prefixes, so the most specific list entry comes first:
    // for "ui/icons/a", an entry "ui/icons" precedes "ui".
    for (std::string name = key; !name.empty(); name.pop_back()) {
      auto it = list->find(name);
      if (it == list->end()) continue;
      for (const auto& address : it->second) {
        if (Exist<SpriteAtlas>(address)) out.push_back(address);
      }
    }
  }
  std::string pack = DirectoryOf(key) + "/pack.spriteatlas";
  if (Exist<SpriteAtlas>(pack)) out.push_back(pack);
  return out;
}

// A sprite with its own address wins over any atlas. From an atlas, each hit keeps one count on
// that atlas until the sprite is released.
engine::Task<SpritePtr> AddressablesUtil::LoadSprite(std::string key, const SpriteAtlasList* list) {
  if (Exist<Sprite>(key)) {
    AssetPtr own = co_await LoadCounted(key, AssetType::Sprite);
    co_return std::dynamic_pointer_cast<Sprite>(own);
  }
  const std::string filename = FileStem(key);
  for (const auto& candidate : GetSpriteAtlasPath(key, list)) {
    auto atlas = std::dynamic_pointer_cast<SpriteAtlas>(co_await LoadCounted(candidate, AssetType::SpriteAtlas));
    if (atlas) {
      if (SpritePtr sprite = atlas->GetSprite(filename)) {
        // This mapping lets DecrementAssetCounter find the atlas from the sprite; without it the
        // atlas's count could not be lowered through the sprite.
        State().atlasResources[sprite.get()] = {sprite, atlas};
        co_return sprite;
      }
      ReleaseAsset(atlas);
    }
  }
  co_return nullptr;
}

// Asks the atlases only, so a sprite that has just its own address gives false. The atlases are
// really loaded, then released through the counter.
engine::Task<bool> AddressablesUtil::ExistSprite(std::string key, const SpriteAtlasList* list) {
  const std::string filename = FileStem(key);
  for (const auto& candidate : GetSpriteAtlasPath(key, list)) {
    auto atlas = std::dynamic_pointer_cast<SpriteAtlas>(co_await LoadCounted(candidate, AssetType::SpriteAtlas));
    if (!atlas) continue;
    SpritePtr sprite = atlas->GetSprite(filename);
    ReleaseAsset(atlas);
    if (sprite) {
      // This sprite was not entered in atlasResources, so no later release would reach it.
      sprite->Destroy();
      co_return true;
    }
  }
  co_return false;
}

// ---------------------------------------------------------------------------------------------
// Layered textures

engine::Task<TexturePtr> AddressablesUtil::LoadTexture(std::string key, const SpriteAtlasList* list) {
  if (key.empty()) co_return nullptr;
  std::vector<std::string> parts;
  // "a+*b" splits at index 1 into "a" and "*b". The list pointer is used again for each layer
  // after a wait, so it must stay valid until the task ends.
  for (std::size_t start = 0;;) {
    auto plus = key.find('+', start);
    parts.push_back(key.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  if (parts.size() == 1) co_return co_await LoadAsset<Texture>(parts[0], list);
  std::vector<SpritePtr> layers;
  for (const auto& part : parts) {
    // For an empty part or one of '*' alone the search gives npos; min turns that into the part's
    // size, so substr returns an empty string instead of throwing.
    std::string address = part.substr(std::min(part.find_first_not_of('*'), part.size()));
    SpritePtr sprite = co_await LoadSprite(address, list);
    if (!sprite) continue;
    // The name keeps its '*', which is how ConvertSpriteToTexture learns to multiply this layer.
    sprite->SetName(part);
    layers.push_back(std::move(sprite));
  }
  RenderTexturePtr texture = ConvertSpriteToTexture(layers);
  for (const auto& sprite : layers) ReleaseAsset(sprite);
  // A composed picture has no address of its own: it is known by the layers it was made of.
  if (texture) texture->SetName(key);
  co_return texture;
}

RenderTexturePtr AddressablesUtil::ConvertSpriteToTexture(const SpritePtr& sprite) {
  if (!sprite) return nullptr;
  return ConvertSpriteToTexture(std::vector<SpritePtr>{sprite});
}

RenderTexturePtr AddressablesUtil::ConvertSpriteToTexture(const std::vector<SpritePtr>& sprites) {
  // The first sprite sets the size and is drawn with the blit material even if its name starts
  // with '*'. When LoadTexture skips a layer that failed to load, the next one takes this place.
  if (sprites.empty() || !sprites.front() || !sprites.front()->texture) return nullptr;
  const Sprite& base = *sprites.front();
  const int width = static_cast<int>(base.rect.width);
  const int height = static_cast<int>(base.rect.height);
  auto texture = std::make_shared<RenderTexture>(width, height);
  Graphics::Blit(*ClearTexture(), *texture);

  // The active target and the matrix are shared by all drawing, so both are put back after the
  // last layer.
  RenderTexturePtr previous = Graphics::ActiveRenderTexture();
  Graphics::SetActiveRenderTexture(texture);
  Graphics::PushMatrix();
  Graphics::LoadPixelMatrix(0, static_cast<float>(width), static_cast<float>(height), 0);
  Graphics::DrawTexture(GetScreenRect(base), *base.texture, GetTextureRect(base), 0, 0, 0, 0, BlitMaterial().get());
  for (std::size_t i = 1; i < sprites.size(); ++i) {
    const SpritePtr& s = sprites[i];
    if (!s || !s->texture) continue;
    const bool multiply = !s->Name().empty() && s->Name()[0] == '*';
    Graphics::DrawTexture(GetScreenRect(*s), *s->texture, GetTextureRect(*s), 0, 0, 0, 0,
                          multiply ? MultiplyMaterial().get() : nullptr);
  }
  Graphics::PopMatrix();
  Graphics::SetActiveRenderTexture(previous);

  // Registers ownership, so that ReleaseAsset destroys this texture instead of looking for a
  // count.
  State().renderTextureResources[texture.get()] = texture;
  return texture;
}

engine::Rect AddressablesUtil::GetTextureRect(const Sprite& sprite) {
  const Rect& r = sprite.textureRect;
  float w = sprite.texture ? static_cast<float>(sprite.texture->width()) : 0;
  float h = sprite.texture ? static_cast<float>(sprite.texture->height()) : 0;
  // Avoids dividing by zero when there is no texture or it has no size.
  if (w == 0 || h == 0) return {};
  // Pixels become fractions of the texture: x 128 and width 64 in a 512 wide texture give 0.25 and
  // 0.125.
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

engine::Rect AddressablesUtil::GetScreenRect(const Sprite& sprite) {
  const Vector2 o = sprite.textureRectOffset;
  const Rect& r = sprite.textureRect;
  // Turns a bottom-up offset into the top-down y of the pixel matrix. With height 100, offset 10
  // and a trimmed height of 60, y is 100 - 70 = 30. Each layer uses its own height, so layers of
  // different heights line up at the top.
  return {o.x, sprite.rect.height - (o.y + r.height), r.width, r.height};
}

Texture2DPtr AddressablesUtil::ClearTexture() {
  auto& s = State();
  // Covers the first call as well as a texture destroyed since.
  if (IsGone(s.clearTexture.get())) {
    s.clearTexture = std::make_shared<Texture2D>(4, 4);
    s.clearTexture->Fill({0, 0, 0, 0});
  }
  return s.clearTexture;
}

std::shared_ptr<Material> AddressablesUtil::BlitMaterial() {
  auto& s = State();
  if (IsGone(s.blitMaterial.get())) s.blitMaterial = std::make_shared<Material>(Shader::Find("Addressable/Blit"));
  return s.blitMaterial;
}

std::shared_ptr<Material> AddressablesUtil::MultiplyMaterial() {
  auto& s = State();
  if (IsGone(s.multiplyMaterial.get())) {
    s.multiplyMaterial = std::make_shared<Material>(Shader::Find("Addressable/Multiply"));
  }
  return s.multiplyMaterial;
}

// ---------------------------------------------------------------------------------------------
// Inspection

int AddressablesUtil::CountOf(const Asset* asset) {
  // 0 means released but not yet flushed, -1 means not counted, as for an atlas sprite.
  const Counted* c = State().assetResources.get(asset);
  return c ? c->count : -1;
}

int AddressablesUtil::PendingReleaseCount() { return static_cast<int>(State().removeAssetResources.size()); }

int AddressablesUtil::RenderTextureCount() { return static_cast<int>(State().renderTextureResources.size()); }

bool AddressablesUtil::OwnsRenderTexture(const Asset* texture) {
  return State().renderTextureResources.count(texture) != 0;
}

const Asset* AddressablesUtil::AtlasOf(const Asset* sprite) {
  auto& a = State().atlasResources;
  auto it = a.find(sprite);
  return it == a.end() ? nullptr : it->second.second.get();
}

// Only drops the references held here; no ContentSystem::Release or Destroy call is made.
void AddressablesUtil::Reset() { State() = LoaderState{}; }

}  // namespace kavro::addressable

// Static state this file owns, reset by the test environment after each test.
namespace {
// The constant exists so that the registration runs during static initialisation.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Framework, "AddressablesUtil", [] { ::kavro::addressable::AddressablesUtil::Reset(); });
}  // namespace
