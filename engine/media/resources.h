// The app's built-in resources, found by path (not through the content system). A loaded
// asset stays the same object until it is unloaded; loading it again then makes a new one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/media/asset.h"

namespace engine::media {

class Resources {
 public:
  // Makes `Load(path)` answer what `make` builds (the packaged resources; tests).
  static void Add(const std::string& path, std::function<AssetPtr()> make);
  // The asset at `path` when it is of type T; null otherwise.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(LoadAsset(path));
  }
  static AssetPtr LoadAsset(const std::string& path);
  // Frees a loaded asset: it reads as destroyed, and the next load of its path makes a new one.
  static void UnloadAsset(const AssetPtr& asset);
  // Assets loaded and not unloaded.
  static int LoadedCount();
  static int UnloadCount();
  static void Reset();
};

}  // namespace engine::media
