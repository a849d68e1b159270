/*
 * Implements the default source behind the asset binders. Loads and releases are passed on to
 * AddressablesUtil, while downloads go through one HTTP client that hands its work to the main
 * loop. Get() chooses between this default and a replacement set by Install(), so callers should
 * ask again instead of keeping the reference across an Install().
 */
#include "binding/asset_source.h"

#include <span>

#include "engine/loop/main_loop.h"
#include "engine/media/png.h"
#include "engine/platform/http_client.h"
#include "framework/addressables_util.h"
#include "story/manager/resource_manager.h"

namespace core::binder {

namespace {

// Not owned. A source has to be uninstalled with null before it is destroyed, or Get() returns a
// dangling reference.
AssetSource* installed = nullptr;

using kavro::addressable::AddressablesUtil;

engine::platform::HttpClient& Http() {
  static engine::platform::HttpClient client([](std::function<void()> work) { engine::MainLoop::Post(std::move(work)); });
  return client;
}

}  // namespace

// Pictures may come from the story's sprite atlases, found by name prefix.
engine::Task<engine::media::SpritePtr> AssetSource::LoadSprite(const std::string& address) {
  return AddressablesUtil::LoadAsset<engine::media::Sprite>(address, &adv::manager::ResourceManager::SpriteAtlasLists());
}

engine::Task<engine::media::TexturePtr> AssetSource::LoadTexture(const std::string& address) {
  return AddressablesUtil::LoadTexture(address, &adv::manager::ResourceManager::SpriteAtlasLists());
}

engine::Task<engine::media::AudioClipPtr> AssetSource::LoadAudioClip(const std::string& address) {
  return AddressablesUtil::LoadAsset<engine::media::AudioClip>(address);
}

void AssetSource::ReleaseSprite(const engine::media::SpritePtr& sprite) { AddressablesUtil::ReleaseAsset(sprite); }
void AssetSource::ReleaseTexture(const engine::media::TexturePtr& texture) { AddressablesUtil::ReleaseAsset(texture); }
void AssetSource::ReleaseAudioClip(const engine::media::AudioClipPtr& clip) { AddressablesUtil::ReleaseAsset(clip); }

engine::Task<engine::media::TexturePtr> AssetSource::DownloadTexture(const std::string& uri) {
  engine::TaskCompletionSource<engine::media::TexturePtr> done;
  engine::platform::HttpRequest request;
  request.url = uri;
  // The reply may come after this function has returned, so the callback carries its own copy of
  // the completion source.
  Http().Send(std::move(request), [done](engine::platform::HttpResponse response) mutable {
    engine::media::TexturePtr texture;
    if (response.Replied()) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(response.body.data());
      texture = engine::media::DecodePng(std::span<const std::uint8_t>(bytes, response.body.size()));
    }
    // Without a reply the texture is still null here; completing the task anyway keeps a waiting
    // caller from hanging.
    done.TrySetResult(std::move(texture));
  });
  return done.GetTask();
}

AssetSource& AssetSource::Get() {
  static AssetSource fallback;
  return installed ? *installed : fallback;
}

void AssetSource::Install(AssetSource* source) { installed = source; }

}  // namespace core::binder
