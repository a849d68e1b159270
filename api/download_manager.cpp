/*
 * Brings the content a screen needs onto the device before the screen comes in. DownloadBundle
 * asks the player when rows of the master bundle table are stale, then walks the rows that apply;
 * LoadBundle fetches and registers a row's catalog, and DownloadDependencies the content behind
 * it. Two maps keyed by catalog file name are shared: versions, kept in the preferences, and
 * locators, held in memory only. A version is stored after its content has arrived, so a broken
 * run is repeated. A failed run clears both maps and leads to the title. Install gives the content
 * system its fetcher and has to come first.
 */
#include "api/download_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <utility>

#include "api/data_manager.h"
#include "api/error_handling.h"
#include "api/kavro_error.h"
#include "api/post_invoker.h"
#include "api/server_config.h"
#include "base/format.h"
#include "base/reset_registry.h"
#include "base/text.h"
#include "engine/content/bundle_catalog.h"
#include "engine/loop/time.h"
#include "engine/platform/device_services.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/storage_error.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "framework/dictionary_json.h"
#include "framework/game_manager.h"
#include "framework/game_shell.h"
#include "framework/message_box.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/storage_failure.h"
#include "framework/scene_state.h"
#include "google/protobuf/empty.msg.h"
#include "kavro/types/master.msg.h"

namespace kavro::api {
namespace {

using engine::platform::PreferenceStore;
using Records = std::vector<std::shared_ptr<types::master::Bundle>>;

// The versions stay unset until first read from the preferences, which is different from a map
// that was read and is empty.
struct State {
  std::optional<DownloadManager::Versions> bundleVersions;
  std::map<std::string, std::shared_ptr<engine::content::Locator>> bundleResourceLocators;
};

State& S() {
  static State state;
  return state;
}

// The bundle table of the store; empty without master data or table. A copy of the row
// handles: a walk across waits keeps its rows when the store is replaced meanwhile (a re-login).
Records BundleRecords() {
  auto master = DataManager::Master();
  if (!master || !master->Bundle()) return {};
  return master->Bundle()->Items();
}

// The screen never dims while content downloads; every exit gives the system back its setting.
struct ScreenAwake {
  ScreenAwake() { engine::platform::Screen::SetSleepTimeout(engine::platform::Screen::kNeverSleep); }
  ~ScreenAwake() { engine::platform::Screen::SetSleepTimeout(engine::platform::Screen::kSystemSetting); }
  // The end of a copy would hand the setting back while the download still runs.
  ScreenAwake(const ScreenAwake&) = delete;
  ScreenAwake& operator=(const ScreenAwake&) = delete;
};

// Cannot loop through the title's own load, since DownloadBundle returns for the title screen
// before it gets here.
engine::Task<void> ToTitle() {
  std::string title(core::GameManager::kTitleSceneName);
  co_await core::GameManager::ChangeScene(title, nullptr, core::GameManager::LoadingType::Fast, false);
}

// Forgets every catalog after a failed download; a storage failure the player was just told of
// is only logged.
void ClearAfterFailure(bool told) {
  try {
    DownloadManager::ClearCache();
  } catch (const engine::platform::StorageError& e) {
    // The flag is set when the download itself failed on storage, which the error dialog has
    // already named as the cause.
    if (told) {
      core::Debug::LogError(std::string("Not stored on the device: the emptied content versions: ") + e.what());
    } else {
      core::StorageFailure::Report("the emptied content versions", e);
    }
  }
}

// The progress of one DownloadBundle run, eased towards each new target over a minute.
struct RunProgress {
  std::shared_ptr<types::master::Bundle> activeBundle;
  int32_t totalSize = 0;
  int32_t completeSize = 0;
  float prevTime = 0;
  float prevProcess = 0;
  // Starts at 10 so the whole bar moves before the first data has arrived.
  float nextProcess = 10;

  void Report(float fraction) {
    // Also keeps the division below from a total of zero.
    if (totalSize <= 0) return;
    float size = activeBundle ? static_cast<float>(activeBundle->Size()) : 0.0f;
    float now = engine::Time::time();
    // Rises fast, then slower: 0 at 0 s, log10(5.5) = 0.74 at 30 s, 1 from 60 s on. With the
    // starting values the bar stands at 7.4 after 30 s.
    float weight = std::log10(std::min(10.0f, (now - prevTime) * 9.0f / 60.0f + 1.0f));
    float whole = prevProcess + weight * (nextProcess - prevProcess);
    // Percent of the total: a row of 20 at fraction 0.5, after 30 completed of 100, gives 40.
    float target = (size * fraction + static_cast<float>(completeSize)) * 100.0f / static_cast<float>(totalSize);
    // Only a higher target starts a new ease, and it starts from the value now shown, so the bar
    // neither jumps nor runs back.
    if (target > nextProcess) {
      nextProcess = target;
      prevProcess = whole;
      prevTime = now;
    }
    if (auto* shell = core::GameManager::GameScene()) shell->Process(fraction * 100.0f, whole);
  }
};

}  // namespace

// For example content/[BuildTarget]/catalog_a.json?v=2 gives catalog_a.json. A URL without a slash
// is taken whole, as npos + 1 is 0. An unsafe name gives an empty string, which LoadBundle
// refuses.
std::string DownloadManager::CatalogName(std::string_view url) {
  std::string path(WithoutQuery(base::Replace(url, "[BuildTarget]", GetBuildTarget())));
  std::string name = path.substr(path.find_last_of('/') + 1);
  return engine::content::IsSafeFileName(name) ? name : std::string();
}

// A row without a scene name fits any screen, and its parameters must all match the screen's data.
bool DownloadManager::Applies(const core::SceneState& scene, const types::master::Bundle& bundle) {
  if (!bundle.Scene().empty() && bundle.Scene() != scene.Name()) return false;
  for (const auto& [key, value] : bundle.Parameter()) {
    // Without the Exist test, a row asking for an empty value would match a screen that lacks the
    // key, because GetString falls back to an empty string.
    if (!scene.Data || !scene.Data->Exist(key) || scene.Data->GetString(key, "") != value) return false;
  }
  return true;
}

// Any difference counts, a lower version in the table included. A catalog never stored reads as
// version 0.
bool DownloadManager::IsDownloadRequired(const core::SceneState& scene, const types::master::Bundle& bundle) {
  return Applies(scene, bundle) && GetBundleVersion(CatalogName(bundle.Url())) != bundle.Version();
}

int32_t DownloadManager::GetDownloadSize(const core::SceneState& scene, bool isAll) {
  const Records& records = BundleRecords();
  // An unknown size answers 1, which DownloadBundle takes as something to ask the player for and
  // RunProgress as a total it can divide by.
  if (records.empty()) return 1;
  int32_t sum = 0;
  for (const auto& r : records) {
    if (isAll || IsDownloadRequired(scene, *r)) sum += r->Size();
  }
  return sum;
}

// Locators do not outlive the process, so after a restart a catalog of the right version still has
// to be loaded.
bool DownloadManager::IsLoadRequired(const core::SceneState& scene) {
  const Records& records = BundleRecords();
  if (records.empty()) return true;
  for (const auto& r : records) {
    if (IsDownloadRequired(scene, *r)) return true;
    if (!S().bundleResourceLocators.count(CatalogName(r->Url()))) return true;
  }
  return false;
}

// True lets the screen come in; false means the player has already been sent to the title.
engine::Task<bool> DownloadManager::DownloadBundle(const core::SceneState& scene) {
  if (scene.Name() == core::GameManager::kTitleSceneName) co_return true;
  ScreenAwake awake;

  if (BundleRecords().empty()) {
    // Without an account there is nothing to fetch the table with: back to the title, and the
    // screen is not brought in.
    if (!DataManager::IsLogin()) {
      co_await ToTitle();
      co_return false;
    }
    if (!DataManager::IsConnected()) co_await DataManager::Login();
    DataManager::BatchFunction bundles = [](Api::ApiClient& c) {
      return Api::ApiClient::BatchCalls{c.GetMasterBundleAsync(wkt::Empty())};
    };
    co_await DataManager::OnBatchAsync(bundles);
  }

  // Shared with the report callback, which LoadBundle and DownloadDependencies take by value.
  auto progress = std::make_shared<RunProgress>();
  progress->totalSize = GetDownloadSize(scene, true);
  int32_t downloadSize = GetDownloadSize(scene, false);

  // With nothing stale the question is skipped, but the loop below still runs to register catalogs
  // already on the device.
  if (downloadSize >= 1) {
    auto cancel = core::MakeButton(kCancelButton);
    auto download = core::MakeButton(kDownloadButton);
    const std::string message =
        "ゲームデータをダウンロードします。\n【ダウンロードサイズ：" + base::Format(downloadSize, "#,0") +
        "MB】\n\n<size=30>※Wi-Fi環境にてダウンロードを行うことを推奨します。</size>\n<size=30>※ダウンロードを行わない場合、タイトルへ戻ります。</size>";
    // Named: a braced argument built in a coroutine body is destroyed twice by the compiler.
    std::vector<core::ButtonActionPtr> buttons{cancel, download};
    core::MessageBoxOptions options{.closeButton = cancel, .layer = core::DialogLayer::Error};
    core::ShellDialogPtr dialog = core::MakeMessageBox(message, buttons, options);
    if (!dialog) throw std::runtime_error("no shell to ask for the download");
    dialog->Open();
    core::ButtonActionPtr answer;
    {
      // Limited to this block, so the unlock spans the wait for the answer and nothing after it.
      core::ActionUnlock answering;
      answer = co_await dialog->Wait();
    }
    // Anything but the download button counts as a refusal.
    if (answer != download) {
      DataManager::Reset();
      co_await ToTitle();
      co_return false;
    }
  }

  // Set after the dialog: a minute spent there would otherwise count as easing time and start the
  // bar at 10.
  progress->prevTime = engine::Time::time();
  Progress report = [progress](float fraction) { progress->Report(fraction); };
  std::exception_ptr failure;
  const Records records = BundleRecords();
  for (const auto& record : records) {
    if (!Applies(scene, *record)) continue;
    progress->activeBundle = record;
    try {
      co_await LoadBundle(record, report);
    } catch (...) {
      // A handler cannot contain co_await, so the exception is carried out and dealt with after
      // the loop.
      failure = std::current_exception();
    }
    if (failure) break;
    progress->completeSize += record->Size();
  }
  if (failure) {
    core::Debug::LogWarning("Bundle download failed: " + DescribeFailure(failure));
    core::ActionLock::ReleaseHeld();
    const bool storage = core::StorageFailure::Is(failure);
    co_await ErrorHandling::Call(ErrorHandling::Type::DownloadError, -1,
                                 storage ? ErrorHandling::Cause::Storage : ErrorHandling::Cause::Server);
    ClearAfterFailure(storage);
    DataManager::Reset();
    co_await ToTitle();
    co_return false;
  }
  co_return true;
}

engine::Task<void> DownloadManager::LoadBundle(std::shared_ptr<types::master::Bundle> bundle, Progress progress) {
  const std::string recordName = CatalogName(bundle->Url());
  // Of rows sharing one catalog file only the highest version is loaded: with 3 and 5, the row of
  // 3 ends here. Equal versions both pass, and the second stops at the check for a registered
  // locator.
  for (const auto& other : BundleRecords()) {
    if (other != bundle && CatalogName(other->Url()) == recordName && other->Version() > bundle->Version()) co_return;
  }
  const std::string url = base::Replace(bundle->Url(), "[BuildTarget]", GetBuildTarget());
  const std::string name = CatalogName(url);
  // A name from the server that is not a plain file name is never written, moved or deleted.
  if (name.empty()) throw BundleDownloadError(std::string(kCatalogFailed));
  const auto staging = engine::platform::Paths::TemporaryCachePath() / name;
  const auto catalogPath = engine::platform::Paths::PersistentDataPath() / name;
  const int32_t stored = GetBundleVersion(name);
  auto& locators = S().bundleResourceLocators;

  if (stored == bundle->Version() && locators.count(name)) co_return;
  if (stored != bundle->Version() && locators.count(name)) {
    // The outdated locator leaves the content system before its handle is dropped, as the handle
    // is needed to remove it.
    engine::content::ContentSystem::RemoveLocator(locators[name]);
    locators.erase(name);
  }

  bool download = false;
  // A matching version is not enough; the catalog file must still be there too.
  if (!(engine::platform::FileExists(catalogPath) && stored == bundle->Version())) {
    engine::platform::HttpResponse reply = co_await HttpGetAsync(url);
    if (!reply.Replied() || reply.IsHttpError()) throw BundleDownloadError(std::string(kCatalogFailed));
    std::string_view path = WithoutQuery(url);
    std::string folder(path.substr(0, path.find_last_of('/')));
    std::string placeholder = std::string(engine::content::ContentSystem::kRuntimePath) + "/" + GetBuildTarget();
    // Points the catalog's local runtime paths at the server folder it came from, so its bundles
    // are fetched from beside it. Writing to staging first leaves the previous catalog untouched
    // if the write fails.
    engine::platform::WriteText(staging, base::Replace(reply.body, placeholder, folder));
    engine::platform::DeleteFile(catalogPath);
    engine::platform::MoveFile(staging, catalogPath);
    download = true;
  }

  // Each attempt reads the catalog file again without fetching it again. Only a false answer is
  // retried; a storage failure is thrown straight through the loop.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::shared_ptr<engine::content::Locator> locator =
        co_await engine::content::ContentSystem::LoadContentCatalogAsync(catalogPath);
    engine::content::ContentSystem::AddLocator(locator);
    locators[name] = locator;
    const bool downloaded = co_await DownloadDependencies(locator, download, progress);
    if (downloaded) break;
    engine::content::ContentSystem::RemoveLocator(locator);
    if (attempt == 2) throw BundleDownloadError(std::string(kBundleFailed));
  }
  if (download) {
    // Recorded last: a run that breaks off earlier leaves the old version stored, so the next one
    // downloads again.
    SetBundleVersion(name, bundle->Version());
    SaveBundleVersions();
  }
}

engine::Task<bool> DownloadManager::DownloadDependencies(std::shared_ptr<engine::content::Locator> resourceLocationMap,
                                                         bool download, Progress progress) {
  std::vector<std::string> selected;
  bool afterBundles = false;
  // Picks the first key after each run of keys ending in "bundle": a.bundle, b.bundle, hero,
  // extra, c.bundle, title selects hero and title. This depends on the order of Keys().
  for (const auto& key : resourceLocationMap->Keys()) {
    if (key.empty()) continue;
    if (base::EndsWith(key, "bundle")) {
      afterBundles = true;
    } else if (afterBundles) {
      selected.push_back(key);
      afterBundles = false;
    }
  }
  if (progress) progress(0);
  if (!download) co_return true;

  std::string failure;
  // Kept apart and rethrown after the try block; thrown inside, it would be caught below, turned
  // into false and retried.
  std::exception_ptr storage;
  try {
    int finished = 0;
    for (const auto& key : selected) {
      auto operation = engine::content::ContentSystem::DownloadDependenciesAsync(key);
      while (!operation->IsDone()) {
        if (progress) {
          // With 4 keys, 1 finished and the next at 50 percent, this reports (0.5 + 1) / 4 =
          // 0.375.
          progress((operation->PercentComplete() / 100.0f + static_cast<float>(finished)) /
                   static_cast<float>(selected.size()));
        }
        co_await core::MonoBehaviourExtensions::WaitFrame(core::GameManager::GameScene());
      }
      if (operation->GetStatus() == engine::content::DownloadOperation::Status::Failed) {
        if (core::StorageFailure::Is(operation->Cause())) {
          storage = operation->Cause();
          break;
        }
        // Caught below in this method, where it becomes a logged warning and a false answer.
        throw BundleDownloadError(std::string(kBundleFailed) + "\n" + operation->Error());
      }
      ++finished;
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (storage) std::rethrow_exception(storage);
  if (!failure.empty()) {
    core::Debug::LogWarning("Bundle dependency download failed: " + failure);
    co_return false;
  }
  co_return true;
}

void DownloadManager::DownloadBundles(std::vector<std::string> bundleList) {
  // Returns at once while the keys load one after another. They are passed as a parameter, not
  // captured: the coroutine frame keeps its parameters, but the lambda object is gone after this
  // statement.
  engine::Forget([](std::vector<std::string> keys) -> engine::Task<void> {
    for (const auto& key : keys) {
      auto operation = engine::content::ContentSystem::DownloadDependenciesAsync(key);
      while (!operation->IsDone()) co_await core::MonoBehaviourExtensions::WaitFrame(core::GameManager::GameScene());
    }
  }(std::move(bundleList)));
}

void DownloadManager::ClearCache() {
  // Reads the stored table afresh and leaves the optional set, which the loop below relies on.
  LoadBundleVersions();
  for (const auto& [name, version] : *S().bundleVersions) {
    (void)version;
    // Stored names are plain file names of the two folders; anything else is left alone.
    if (!engine::content::IsSafeFileName(name)) continue;
    // The temporary folder can still hold a catalog staged by a run that broke off.
    for (const auto& folder : {engine::platform::Paths::TemporaryCachePath(), engine::platform::Paths::PersistentDataPath()}) {
      if (std::filesystem::is_regular_file(folder / name)) engine::platform::DeleteFile(folder / name);
    }
  }
  S().bundleVersions->clear();
  for (const auto& [name, locator] : S().bundleResourceLocators) engine::content::ContentSystem::RemoveLocator(locator);
  S().bundleResourceLocators.clear();
  SaveBundleVersions();
}

const DownloadManager::Versions& DownloadManager::BundleVersions() {
  if (!S().bundleVersions) LoadBundleVersions();
  return *S().bundleVersions;
}

int32_t DownloadManager::GetBundleVersion(const std::string& key) {
  const Versions& versions = BundleVersions();
  auto it = versions.find(key);
  return it == versions.end() ? 0 : it->second;
}

void DownloadManager::SetBundleVersion(const std::string& key, int32_t version) {
  // Called for its loading: the insert needs a set optional, and the next save must keep the other
  // catalogs' entries.
  BundleVersions();
  S().bundleVersions->insert_or_assign(key, version);
}

void DownloadManager::LoadBundleVersions() {
  std::string text = PreferenceStore::GetString(kVersionsKey, "{}");
  std::string error;
  try {
    bool fellBack = false;
    S().bundleVersions = core::DictionaryJson::FromJson<std::string, int32_t>(text, &fellBack);
    if (fellBack) error = "not an object";
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (error.empty()) return;
  // Left as it was, every screen change would fail on it: start over from no versions.
  core::Debug::LogWarning("BUNDLE_VERSION does not read, starting from none: " + error);
  S().bundleVersions = Versions{};
  try {
    SaveBundleVersions();
  } catch (const std::exception& e) {
    // The versions read as none all the same; the next save writes them.
    core::Debug::LogError(std::string("BUNDLE_VERSION could not be rewritten: ") + e.what());
  }
}

void DownloadManager::SaveBundleVersions() {
  // Callers load first; a save before any load would replace the stored table with an empty one.
  if (!S().bundleVersions) S().bundleVersions = Versions{};
  PreferenceStore::SetString(kVersionsKey, core::DictionaryJson::ToJson(*S().bundleVersions));
  PreferenceStore::Save();
}

void DownloadManager::Install() {
  engine::content::ContentSystem::SetFetcher([](std::string url) { return HttpGetAsync(std::move(url)); });
}

// Memory only; the stored versions are read back on next use. Assigning over the object keeps the
// locator reference of a waiting LoadBundle valid.
void DownloadManager::Reset() { S() = State{}; }

}  // namespace kavro::api

namespace {
[[maybe_unused]] const bool kReset0 =
    base::RegisterReset(base::Layer::Api, "DownloadManager", [] { ::kavro::api::DownloadManager::Reset(); });
}  // namespace
