// Downloadable content of the screens: for the master bundle records of a screen, fetches each
// record's catalog when its version changed, registers it with the content system and
// downloads the bundles its entries need, after asking the player's consent. Static; main
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"
#include "engine/content/content_system.h"
#include "engine/task/task.h"
#include "kavro/types/master.msg_fwd.h"

namespace core {
class SceneState;
}

namespace kavro::api {

// A catalog or its bundles could not be had.
class BundleDownloadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DownloadManager {
 public:
  using Progress = std::function<void(float fraction)>;
  using Versions = base::OrderedMap<std::string, int32_t>;

  static constexpr std::string_view kVersionsKey = "BUNDLE_VERSION";
  static constexpr std::string_view kCatalogFailed = "カタログのダウンロードに失敗しました";
  static constexpr std::string_view kBundleFailed = "バンドルのダウンロードに失敗しました";
  static constexpr std::string_view kCancelButton = "タイトルへ戻る";
  static constexpr std::string_view kDownloadButton = "ダウンロード";

  // Whether bringing in this screen may need downloads (the full loading screen is shown).
  static bool IsLoadRequired(const core::SceneState& scene);
  // The whole download step of a screen; false when the screen change must be abandoned.
  static engine::Task<bool> DownloadBundle(const core::SceneState& scene);
  // Megabytes of the records to fetch (all records when isAll); 1 without records.
  static int32_t GetDownloadSize(const core::SceneState& scene, bool isAll);
  // The record belongs to the screen and its catalog's stored version differs.
  static bool IsDownloadRequired(const core::SceneState& scene, const types::master::Bundle& bundle);
  // The record belongs to the screen: its scene (empty: every screen) and every parameter.
  static bool Applies(const core::SceneState& scene, const types::master::Bundle& bundle);
  // Fetches (when its version changed), registers and downloads one record's catalog; throws
  // BundleDownloadError, the content system's failure for a catalog it cannot read, or
  // StorageError when the device cannot store a catalog, a bundle or the versions.
  static engine::Task<void> LoadBundle(std::shared_ptr<types::master::Bundle> bundle, Progress progress);
  // Downloads the bundles of the first key after each run of keys ending with "bundle";
  // nothing unless `download`. False (and a warning) when a download failed; throws the
  // StorageError of a bundle the device cannot store (fetching it again would not help).
  static engine::Task<bool> DownloadDependencies(std::shared_ptr<engine::content::Locator> resourceLocationMap,
                                                 bool download, Progress progress);
  // Downloads the dependencies of each key in turn (fire and forget).
  static void DownloadBundles(std::vector<std::string> bundleList);
  // Forgets every catalog: its files, its stored version and its registration. Throws
  // StorageError when the emptied versions cannot be stored; the files and registrations are
  // gone all the same, and a version the disk keeps names a catalog that is fetched again.
  static void ClearCache();

  // Catalog file name -> version of the catalog last fetched and fully downloaded.
  static const Versions& BundleVersions();
  static int32_t GetBundleVersion(const std::string& key);
  static void SetBundleVersion(const std::string& key, int32_t version);
  // Reads "BUNDLE_VERSION"; a text that does not read is replaced by "{}" with a warning.
  static void LoadBundleVersions();
  static void SaveBundleVersions();
  static std::string GetBuildTarget() { return "Android"; }

  // The catalog file name of an address: its last path segment, without query and fragment,
  // "[BuildTarget]" replaced. Empty when that is not a safe file name.
  static std::string CatalogName(std::string_view url);

  // Installs the content system's fetcher. Called at boot.
  static void Install();
  static void Reset();
};

}  // namespace kavro::api
