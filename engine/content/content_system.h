// Addressable content: assets found by address and type through registered locators
// (catalogs), loaded once per address and type, shared, and freed when the last reference is
// released. Main thread only.
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/media/asset.h"
#include "engine/platform/http_client.h"
#include "engine/task/task.h"

namespace engine::content {

using media::AssetPtr;
using media::AssetType;

// Raised by a load of an address that no locator finds for the type, or whose data is bad.
class InvalidKeyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Location {
  std::string address;
  AssetType type = AssetType::Any;
  // Makes a fresh asset; throws on bad data.
  std::function<AssetPtr()> load;
};

class Locator {
 public:
  virtual ~Locator() = default;
  virtual const std::string& Id() const = 0;
  // The locations of `address` for `type`, or none.
  virtual std::optional<std::vector<Location>> Locate(const std::string& address, AssetType type) const = 0;
  // Addresses in catalog order.
  virtual std::vector<std::string> Keys() const = 0;
  virtual std::vector<std::string> AddressesWithLabel(const std::string& label) const = 0;
};

// A list of entries, built in code or read from a folder.
class Catalog : public Locator {
 public:
  struct Entry {
    std::string address;
    AssetType type = AssetType::Any;
    std::vector<std::string> labels;
    std::function<AssetPtr()> load;
  };

  explicit Catalog(std::string id) : _id(std::move(id)) {}

  // Reads <folder>/catalog.json: {"entries": [{"address", "type", "file", "labels", ...}]}.
  // Types: "AudioClip" (with "length" in seconds), "Texture2D" and "Sprite" (a PNG "file";
  // a sprite may give "rect": [x, y, w, h] and "pivot": [x, y]), "SpriteAtlas" (a PNG "file"
  // and "sprites": [{"name", "rect", "pivot"}]), "TextAsset" (a text "file"). Files must lie
  // inside the folder; an entry with an unknown type or an unsafe file name is skipped with a
  // warning. Null when the catalog file is missing or malformed.
  static std::shared_ptr<Catalog> FromFolder(const std::filesystem::path& folder);
  // A catalog without a catalog file: every file below `folder` (symbolic links not followed)
  // addressed by its path below it, folders joined by "/". A ".png" file is a Sprite (pivot
  // from the "spritePivot: {x: X, y: Y}" line of the ".meta" file beside it, else the centre)
  // and a Texture2D; any other file but a ".meta" one is a TextAsset. Null when the folder
  // cannot be listed.
  static std::shared_ptr<Catalog> FromFiles(const std::filesystem::path& folder);

  void Add(Entry entry) {
    _byAddress[entry.address].push_back(_entries.size());
    _entries.push_back(std::move(entry));
  }
  // Adds an entry that hands out copies made by `make`.
  void Add(std::string address, AssetType type, std::function<AssetPtr()> make,
           std::vector<std::string> labels = {});

  const std::string& Id() const override { return _id; }
  std::optional<std::vector<Location>> Locate(const std::string& address, AssetType type) const override;
  std::vector<std::string> Keys() const override;
  std::vector<std::string> AddressesWithLabel(const std::string& label) const override;

 private:
  std::string _id;
  std::vector<Entry> _entries;
  // Entry positions by address, in catalog order: existence checks probe many addresses.
  std::unordered_map<std::string, std::vector<size_t>> _byAddress;
};

// A download of bundles: its completion in percent, whether it is done and how it ended.
class DownloadOperation {
 public:
  enum class Status { None, Succeeded, Failed };

  float PercentComplete() const { return _percent; }
  bool IsDone() const { return _status != Status::None; }
  Status GetStatus() const { return _status; }
  // Why it failed; empty otherwise.
  const std::string& Error() const { return _error; }
  // The failure behind it when one was thrown (a bundle the device could not store); null
  // otherwise.
  const std::exception_ptr& Cause() const { return _cause; }

  void SetPercent(float percent) { _percent = percent; }
  void Succeed() {
    _percent = 100;
    _status = Status::Succeeded;
  }
  void Fail(std::string error, std::exception_ptr cause = nullptr) {
    _error = std::move(error);
    _cause = std::move(cause);
    _status = Status::Failed;
  }

 private:
  float _percent = 0;
  Status _status = Status::None;
  std::string _error;
  std::exception_ptr _cause;
};

// Fetches one address (GET); the content system downloads through it.
using Fetcher = std::function<Task<platform::HttpResponse>(std::string url)>;

class ContentSystem {
 public:
  // Stands, in downloaded catalogs, for the folder of the content that ships with the app.
  static constexpr std::string_view kRuntimePath = "{RuntimePath}";
  // <data root>/runtime: where the placeholder points.
  static std::filesystem::path RuntimePath();
  // <cache folder>/bundles: the downloaded bundle files.
  static std::filesystem::path DownloadCachePath();

  // Starts the content system, or starts it again after a cache clear. The content that ships
  // with the app needs no catalog here, so there is nothing to read: it completes at once.
  static Task<void> InitializeAsync();
  // Starts so far, for tests.
  static int Initializations();

  // Reads a bundle catalog file (bundle_catalog.h); the task fails on a missing file or bad
  // text. The locator is not registered.
  static Task<std::shared_ptr<Locator>> LoadContentCatalogAsync(std::filesystem::path path);
  // Downloads the bundles that `key` needs in the registered catalogs into the download cache,
  // one after another, skipping those already there; a bundle whose bytes are not a bundle
  // file fails the download and is not kept. Fails at once for a key no bundle catalog holds.
  static std::shared_ptr<DownloadOperation> DownloadDependenciesAsync(const std::string& key);
  static void SetFetcher(Fetcher fetcher);
  // Deletes every downloaded bundle.
  static void ClearDownloadCache();

  static void AddLocator(std::shared_ptr<Locator> locator);
  static void RemoveLocator(const std::shared_ptr<Locator>& locator);
  static std::vector<std::shared_ptr<Locator>> Locators();

  // True when some registered locator finds `address` for `type`.
  static bool Exists(const std::string& address, AssetType type);
  // Addresses with `label` in every locator, in locator then catalog order.
  static std::vector<std::string> AddressesWithLabel(const std::string& label);

  // One reference to the asset at `address`: the same object while it stays loaded. The task
  // fails with InvalidKeyError when nothing locates it or its data is bad.
  static Task<AssetPtr> LoadAssetAsync(const std::string& address, AssetType type);
  template <class T>
  static Task<std::shared_ptr<T>> LoadAssetAsync(const std::string& address, AssetType type);

  // Gives one reference back; at zero the asset is destroyed and forgotten. Unknown or
  // already freed assets are ignored.
  static void Release(const media::Asset* asset);
  // References held on a loaded asset; 0 when it is not loaded.
  static int ReferenceCount(const media::Asset* asset);
  static int LoadedCount();
  // Loads started so far (also failed ones), for tests.
  static int LoadRequests();
  // Loads of `address` complete only after `frames` frames (0: at once, as usual), for tests of
  // what happens while content arrives.
  static void SetLoadDelay(const std::string& address, int frames);

  // Forgets every locator and loaded asset (tests).
  static void Reset();
};

template <class T>
Task<std::shared_ptr<T>> ContentSystem::LoadAssetAsync(const std::string& address, AssetType type) {
  AssetPtr asset = co_await LoadAssetAsync(address, type);
  co_return std::dynamic_pointer_cast<T>(asset);
}

}  // namespace engine::content
