/*
 * Keeps makers and loaded assets in two maps keyed by path. The first load runs the maker and
 * caches its result; later loads return the same object until it is unloaded or its path is added
 * again.
 */
#include "engine/media/resources.h"

#include <map>

#include "base/reset_registry.h"

namespace engine::media {
namespace {

struct Store {
  std::map<std::string, std::function<AssetPtr()>, std::less<>> makers;
  std::map<std::string, AssetPtr, std::less<>> loaded;
  int unloads = 0;
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

void Resources::Add(const std::string& path, std::function<AssetPtr()> make) {
  TheStore().makers[path] = std::move(make);
  // Drops the cached asset so the next load uses the new maker; holders of the old one keep it.
  TheStore().loaded.erase(path);
}

AssetPtr Resources::LoadAsset(const std::string& path) {
  Store& store = TheStore();
  if (auto it = store.loaded.find(path); it != store.loaded.end()) return it->second;
  auto maker = store.makers.find(path);
  if (maker == store.makers.end()) return nullptr;
  AssetPtr asset = maker->second();
  // A null result is not cached, so the next load runs the maker again.
  if (!asset) return nullptr;
  // "ui/star" is named "star"; without a slash, npos + 1 wraps to 0 and the whole path is used.
  asset->SetName(path.substr(path.rfind('/') + 1));
  store.loaded.emplace(path, asset);
  return asset;
}

void Resources::UnloadAsset(const AssetPtr& asset) {
  if (!asset) return;
  Store& store = TheStore();
  for (auto it = store.loaded.begin(); it != store.loaded.end(); ++it) {
    if (it->second == asset) {
      store.loaded.erase(it);
      ++store.unloads;
      asset->Destroy();
      return;
    }
  }
}

int Resources::LoadedCount() { return static_cast<int>(TheStore().loaded.size()); }
int Resources::UnloadCount() { return TheStore().unloads; }

void Resources::Reset() {
  Store& store = TheStore();
  store.makers.clear();
  store.loaded.clear();
  store.unloads = 0;
}

namespace {
[[maybe_unused]] const bool kReset0 =
    base::RegisterReset(base::Layer::EngineMedia, "Resources", [] { ::engine::media::Resources::Reset(); });
}  // namespace

}  // namespace engine::media
