// Finds story resources by bare file name: an index of the content keys under "Adv/" (files,
// folders, sprite-atlas name prefixes), loads through the counted asset loader with a fallback
// to an external development folder, and reports what is missing to the story's error hook.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/media/asset.h"
#include "engine/media/audio_clip.h"
#include "engine/media/texture.h"
#include "engine/media/video_player.h"
#include "engine/task/task.h"
#include "framework/addressables_util.h"

namespace adv::manager {

class ResourceManager {
 public:
  using SpriteAtlasList = kavro::addressable::SpriteAtlasList;

  static void Initialize(std::string defaultExternalResourcePath, bool readExternalResource);
  static const SpriteAtlasList& SpriteAtlasLists();

  static std::optional<std::string> ResolveLocation(const std::string& filename);
  static std::optional<std::string> ResolveLocationAddressables(const std::string& name);
  static std::optional<std::string> ResolveLocationExternal(const std::string& name);

  template <class T>
  static engine::Task<std::shared_ptr<T>> LoadResource(std::string filename, bool showError);
  static engine::Task<std::shared_ptr<engine::media::TextAsset>> LoadText(std::string filename, bool showError);
  static engine::Task<std::shared_ptr<engine::media::TextAsset>> LoadBmJson(std::string filename, bool showError);
  static engine::Task<std::shared_ptr<engine::media::TextAsset>> LoadBmTexture(std::string filename, bool showError);
  static engine::Task<engine::media::TexturePtr> LoadTexture(std::string filename, bool showError);
  // Layers joined by "+"; a leading "*" multiplies a layer onto those below.
  static engine::Task<engine::media::TexturePtr> LoadTextures(std::string filename, bool showError);
  static engine::Task<engine::media::AudioClipPtr> LoadBGM(std::string filename, bool showError);
  static engine::Task<engine::media::AudioClipPtr> LoadSE(std::string filename, bool showError);
  static engine::Task<engine::media::AudioClipPtr> LoadVoice(std::string filename, bool showError);
  static engine::Task<engine::media::VideoClipPtr> LoadMovie(std::string filename, bool showError);

  // The load with fallbacks and the error report; `name` null means `path`.
  template <class T>
  static engine::Task<std::shared_ptr<T>> Load(std::optional<std::string> path, std::optional<std::string> name,
                                               bool showError);
  template <class T>
  static engine::Task<std::vector<std::shared_ptr<T>>> LoadAll(std::vector<std::string> paths);
  template <class T>
  static engine::Task<std::vector<std::shared_ptr<T>>> LoadAllResources(std::string directory);

  static void LoadAddressableFileList();
  static void LoadFileListExternal();
  static std::optional<std::string> LoadTextFromExternal(const std::optional<std::string>& fullPath);

  // The index, for tests and the debug panel.
  static const std::map<std::string, std::string>& AddressableFiles();
  static const std::map<std::string, std::vector<std::string>>& AddressableDictionarys();
  static bool ReadExternalResource();
  // The command-line arguments the external folder may come from (the last one).
  static void SetCommandLine(std::vector<std::string> args);
  static void Reset();

 private:
  // One external load: texts and PNG textures; null for other kinds.
  static engine::media::AssetPtr LoadFromExternal(const std::optional<std::string>& path, bool texture);
  static engine::Task<void> ReportMissing(std::string name);
};

template <class T>
engine::Task<std::shared_ptr<T>> ResourceManager::Load(std::optional<std::string> path, std::optional<std::string> name,
                                                        bool showError) {
  using kavro::addressable::AddressablesUtil;
  constexpr bool kTexture = std::is_same_v<T, engine::media::Texture>;
  std::shared_ptr<T> result;
  if (path) {
    result = co_await AddressablesUtil::LoadAsset<T>(*path, &SpriteAtlasLists());
  } else if constexpr (kTexture) {
    // No index entry: the loader may still find sprites of that name.
    result = co_await AddressablesUtil::LoadTexture(name.value_or(std::string()), &SpriteAtlasLists());
  }
  if (!name) name = path;
  if (!result && ReadExternalResource()) {
    result = std::dynamic_pointer_cast<T>(LoadFromExternal(path, kTexture));
  }
  if (!result && showError) co_await ReportMissing(name.value_or(std::string()));
  co_return result;
}

template <class T>
engine::Task<std::shared_ptr<T>> ResourceManager::LoadResource(std::string filename, bool showError) {
  auto path = ResolveLocation(filename);
  co_return co_await Load<T>(std::move(path), std::move(filename), showError);
}

template <class T>
engine::Task<std::vector<std::shared_ptr<T>>> ResourceManager::LoadAll(std::vector<std::string> paths) {
  std::vector<std::shared_ptr<T>> out;
  for (auto& path : paths) {
    auto asset = co_await Load<T>(path, std::nullopt, true);
    if (asset) out.push_back(std::move(asset));
  }
  co_return out;
}

template <class T>
engine::Task<std::vector<std::shared_ptr<T>>> ResourceManager::LoadAllResources(std::string directory) {
  // A folder is read only beside a file of its name; without the folder there is nothing.
  if (!AddressableFiles().contains(directory)) co_return std::vector<std::shared_ptr<T>>{};
  auto it = AddressableDictionarys().find(directory);
  if (it == AddressableDictionarys().end()) co_return std::vector<std::shared_ptr<T>>{};
  co_return co_await LoadAll<T>(it->second);
}

}  // namespace adv::manager
