// Counted loading of assets by address. Every asset handed out is counted per holder; releases
// are queued and handed back to the content system at the end of a frame on which some count
// reached zero, or at the next screen change, where whatever is still counted is reported as a
// leak. Sprites may come from sprite atlases and layered textures are composed from sprites.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "base/ordered_map.h"
#include "engine/content/content_system.h"
#include "engine/core/rect.h"
#include "engine/media/audio_clip.h"
#include "engine/media/graphics.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/media/video_player.h"
#include "engine/task/task.h"

namespace kavro::addressable {

using engine::media::Asset;
using engine::media::AssetPtr;
using engine::media::AssetType;

// Name prefix → sprite-atlas addresses, in order.
using SpriteAtlasList = std::map<std::string, std::vector<std::string>>;

namespace detail {
template <class T>
constexpr AssetType AssetTypeOf() {
  using namespace engine::media;
  if constexpr (std::is_same_v<T, AudioClip>) return AssetType::AudioClip;
  else if constexpr (std::is_same_v<T, Sprite>) return AssetType::Sprite;
  else if constexpr (std::is_same_v<T, SpriteAtlas>) return AssetType::SpriteAtlas;
  else if constexpr (std::is_same_v<T, Texture2D>) return AssetType::Texture2D;
  else if constexpr (std::is_same_v<T, RenderTexture>) return AssetType::RenderTexture;
  else if constexpr (std::is_same_v<T, TextAsset>) return AssetType::TextAsset;
  else if constexpr (std::is_same_v<T, Material>) return AssetType::Material;
  else if constexpr (std::is_same_v<T, VideoClip>) return AssetType::VideoClip;
  else return AssetType::Any;
}
}  // namespace detail

class AddressablesUtil {
 public:
  // Sprites come from their own asset or an atlas; the base texture type is a sprite drawn into
  // an owned render texture; any other type is a counted load when the address exists, else
  // null without a warning.
  template <class T>
  static engine::Task<std::shared_ptr<T>> LoadAsset(std::string key, const SpriteAtlasList* spriteAtlasList = nullptr);
  // One counted load; a failed load logs a warning and gives null.
  template <class T>
  static engine::Task<std::shared_ptr<T>> _LoadAsset(std::string key);
  template <class T>
  static bool Exist(const std::string& key) {
    return engine::content::ContentSystem::Exists(key, detail::AssetTypeOf<T>());
  }
  // Also looks inside sprite atlases (for sprites); leaves nothing counted.
  template <class T>
  static engine::Task<bool> ExistAsync(std::string key, const SpriteAtlasList* spriteAtlasList = nullptr);

  static void ReleaseAsset(const AssetPtr& asset);
  static bool DelegateAsset(const AssetPtr& asset);
  static void IncrementAssetCounter(const AssetPtr& asset);
  static int DecrementAssetCounter(const AssetPtr& asset);

  // End-of-frame step: hands back the queued releases when some count is at zero.
  static void LastLateUpdate();
  static void ReleaseResourcesImmediate();
  // Screen change: queues and forgets every counted asset, with one leak warning.
  static void ReleaseResources();
  static void ReleaseRenderTextures();
  // Waits for the end of the frame, then hands back the queued releases.
  static engine::Task<void> LateReleaseFrameResources();

  // Layers joined by '+'; a layer beginning with '*' is multiplied onto those below.
  static engine::Task<engine::media::TexturePtr> LoadTexture(std::string key,
                                                              const SpriteAtlasList* spriteAtlasList = nullptr);
  static engine::media::RenderTexturePtr ConvertSpriteToTexture(const engine::media::SpritePtr& sprite);
  static engine::media::RenderTexturePtr ConvertSpriteToTexture(const std::vector<engine::media::SpritePtr>& sprites);
  static engine::Rect GetTextureRect(const engine::media::Sprite& sprite);
  static engine::Rect GetScreenRect(const engine::media::Sprite& sprite);

  static std::shared_ptr<engine::media::Texture2D> ClearTexture();
  static std::shared_ptr<engine::media::Material> BlitMaterial();
  static std::shared_ptr<engine::media::Material> MultiplyMaterial();

  // Inspection, for tests and diagnostics.
  static int CountOf(const Asset* asset);  // -1 when not counted
  static int PendingReleaseCount();
  static bool OwnsRenderTexture(const Asset* texture);
  // Render textures made from loaded sprites and not yet released.
  static int RenderTextureCount();
  static const Asset* AtlasOf(const Asset* sprite);
  // Forgets all bookkeeping without releasing anything (tests).
  static void Reset();

 private:
  static engine::Task<AssetPtr> LoadCounted(std::string key, AssetType type);
  static engine::Task<AssetPtr> LoadTyped(std::string key, AssetType type, bool baseTexture,
                                          const SpriteAtlasList* list);
  static engine::Task<engine::media::SpritePtr> LoadSprite(std::string key, const SpriteAtlasList* list);
  static engine::Task<bool> ExistSprite(std::string key, const SpriteAtlasList* list);
  static std::vector<std::string> GetSpriteAtlasPath(const std::string& key, const SpriteAtlasList* list);
};

template <class T>
engine::Task<std::shared_ptr<T>> AddressablesUtil::LoadAsset(std::string key, const SpriteAtlasList* list) {
  constexpr bool kBaseTexture = std::is_same_v<T, engine::media::Texture>;
  AssetPtr asset = co_await LoadTyped(std::move(key), detail::AssetTypeOf<T>(), kBaseTexture, list);
  co_return std::dynamic_pointer_cast<T>(asset);
}

template <class T>
engine::Task<std::shared_ptr<T>> AddressablesUtil::_LoadAsset(std::string key) {
  AssetPtr asset = co_await LoadCounted(std::move(key), detail::AssetTypeOf<T>());
  co_return std::dynamic_pointer_cast<T>(asset);
}

template <class T>
engine::Task<bool> AddressablesUtil::ExistAsync(std::string key, const SpriteAtlasList* list) {
  if (Exist<T>(key)) co_return true;
  co_return co_await ExistSprite(std::move(key), list);
}

}  // namespace kavro::addressable
