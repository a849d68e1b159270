// The content bundle downloader over HTTP, against the devserver's fixture content folder.
#include "api/download_manager.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "api/grpc_util.h"
#include "api/testing/devserver_session.h"
#include "binding/data_binding.h"
#include "engine/content/bundle_catalog.h"
#include "engine/loop/main_loop.h"
#include "engine/media/asset.h"
#include "engine/platform/analytics_sink.h"
#include "engine/platform/device_services.h"
#include "engine/platform/file_syscalls.h"
#include "engine/platform/full_disk_test_support.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scoped_data_root.h"
#include "framework/scene_state.h"
#include "framework/storage_failure.h"

namespace kavro::api {
namespace {

using engine::content::ContentSystem;
using engine::platform::FileExists;
using engine::platform::Paths;
using engine::platform::PreferenceStore;
using engine::platform::Screen;
using Strings = std::vector<std::string>;

// Owned strings, because the answers and the expected button lists are compared as std::string
// while the constants are string views.
const std::string kDownload(DownloadManager::kDownloadButton);
const std::string kDownloadCancel(DownloadManager::kCancelButton);
using testing::kTitle;
const std::string kCatalogPath = "/content/Android/catalog_ships.json";
// The catalog comes first because it names the bundles. The tests compare the whole list, so a
// changed order fails as surely as a missing or repeated request.
const Strings kFirstDownload = {kCatalogPath, "/content/Android/ships.bundle", "/content/Android/common.bundle",
                                "/content/Android/voices.bundle", "/content/Android/pictures.bundle"};

std::string StoredVersions() { return PreferenceStore::GetString(DownloadManager::kVersionsKey, "<none>"); }

// Reads the task without running the loop, so it suits only assets whose bundles are already on
// the device. The text is copied out before the release, which gives back the hold the load took.
std::string TextAt(const std::string& address) {
  auto task = ContentSystem::LoadAssetAsync<engine::media::TextAsset>(address, engine::media::AssetType::TextAsset);
  if (task.Exception() || !task.Result()) return "<failed>";
  std::string text = task.Result()->Text();
  ContentSystem::Release(task.Result().get());
  return text;
}

class DownloadTest : public testing::DevServerTest {
 protected:
  // KAVRO_SOURCE_DIR has to be set for the run, since the fixture folder is found relative to it.
  kavro::testing::DevServerProcess::Options ServerOptions() override {
    kavro::testing::DevServerProcess::Options options;
    options.contentDir = (std::filesystem::path(std::getenv("KAVRO_SOURCE_DIR")) / "tests/fixtures/content").string();
    return options;
  }

  // Registered, both tables synced; the bundle rows are the fixture folder's.
  void Synced() {
    DownloadManager::Install();
    Connect();
    ASSERT_TRUE(Run(DataManager::SyncMasterAllAsync(true)));
    // Later steps index Rows()[0] and add up sizes, so the fixture's three records are checked
    // here. A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(Rows().size(), 3u);
    // Drops the login and table requests from the record, so that Requested() begins with the
    // download step's own traffic.
    server->ClearRecords();
  }
  // Hands out the live table, so a test's edits are what the manager sees next. Don't keep the
  // reference across DataManager::Reset, which replaces the store.
  static std::vector<std::shared_ptr<types::master::Bundle>>& Rows() {
    return DataManager::Master()->MutableBundle().Items();
  }
  bool Download(const std::string& address = "Home") {
    core::SceneState scene(address);
    return Run(DownloadManager::DownloadBundle(scene));
  }
  static bool LoadRequired(const std::string& address = "Home") {
    return DownloadManager::IsLoadRequired(core::SceneState(address));
  }
  // What was requested, without the maintenance notice reads.
  Strings Requested() { return Wire(); }
  std::string DialogText(size_t i) { return i < shell->dialogs.size() ? shell->dialogs[i]->spec.message : "<none>"; }
};

TEST_F(DownloadTest, TheTitleScreenNeverAsksNorFetches) {
  Synced();
  EXPECT_TRUE(Download("Title"));
  EXPECT_TRUE(shell->dialogs.empty());
  EXPECT_TRUE(Requested().empty());
}

TEST_F(DownloadTest, ConsentThenFetchRegisterAndDownloadThenARegisteredScreenPassesThrough) {
  Synced();
  Rows().resize(1);  // the other screens' records would keep the loading screen required
  // Any value other than the system setting will do: the check after the download can then tell a
  // timeout that was put back from one never touched.
  Screen::SetSleepTimeout(30);
  shell->answers = {kDownload};
  EXPECT_TRUE(LoadRequired());
  EXPECT_TRUE(Download());

  ASSERT_EQ(shell->dialogs.size(), 1u);
  const auto& consent = *shell->dialogs[0];
  EXPECT_FALSE(consent.titled);
  EXPECT_EQ(consent.ButtonNames(), (Strings{kDownloadCancel, kDownload}));
  // Closing the dialog by its close button counts as the first button, the cancel one, so it never
  // passes for consent.
  EXPECT_EQ(consent.spec.closeButton, consent.spec.buttons[0]);
  EXPECT_EQ(consent.spec.layer, core::DialogLayer::Error);
  EXPECT_EQ(consent.spec.message,
            "ゲームデータをダウンロードします。\n【ダウンロードサイズ：1,234MB】\n\n<size=30>※Wi-Fi環境にてダウンロードを行うことを推奨します。"
            "</size>\n<size=30>※ダウンロードを行わない場合、タイトルへ戻ります。</size>");
  // Success leaves the player's actions locked when the step returns; whoever drives the screen
  // change has to lift the lock.
  EXPECT_TRUE(core::GameManager::ActionLocked());
  EXPECT_EQ(Requested(), kFirstDownload);
  // The versions are written as JSON strings although they are int32_t in memory, so 3 is stored
  // as "3".
  EXPECT_EQ(StoredVersions(), "{\"catalog_ships.json\": \"3\"}");
  auto catalog = engine::platform::ReadText(Paths::PersistentDataPath() / "catalog_ships.json");
  ASSERT_TRUE(catalog);
  // The stored catalog is not the served text: its placeholder has been replaced by the server's
  // address, so the bundle addresses are complete when the file is read again after a restart.
  EXPECT_EQ(catalog->find("{RuntimePath}"), std::string::npos);
  EXPECT_NE(catalog->find(server->BaseUrl() + "content/Android/ships.bundle"), std::string::npos);
  // The finished catalog lives in the persistent folder only; no copy may stay in the temporary
  // one.
  EXPECT_FALSE(FileExists(Paths::TemporaryCachePath() / "catalog_ships.json"));
  EXPECT_EQ(TextAt("Ship/1001"), "first ship");
  EXPECT_EQ(Screen::SleepTimeout(), Screen::kSystemSetting);
  EXPECT_FALSE(LoadRequired());

  // Current and registered: no dialog, no request.
  server->ClearRecords();
  EXPECT_TRUE(Download());
  // The shell's dialog list keeps growing through the test, so a count still at 1 means that no
  // second question was asked.
  EXPECT_EQ(shell->dialogs.size(), 1u);
  EXPECT_TRUE(Requested().empty());

  // A restart: the stored version and file are reused, the catalog registered again.
  DownloadManager::Reset();
  // Both resets are needed to imitate a restart: the first drops the versions held in memory, the
  // second the registered catalogs. Loading is then required although the stored version is
  // current, because an unregistered catalog is reason enough.
  ContentSystem::Reset();
  EXPECT_TRUE(LoadRequired());
  EXPECT_TRUE(Download());
  EXPECT_EQ(shell->dialogs.size(), 1u);
  EXPECT_TRUE(Requested().empty());
  EXPECT_FALSE(LoadRequired());
  EXPECT_EQ(TextAt("Ship/1001"), "first ship");

  // A new version of the record: asked again, the catalog fetched again, cached bundles kept.
  Rows()[0]->SetVersion(4);
  EXPECT_TRUE(LoadRequired());
  shell->answers = {kDownload};
  EXPECT_TRUE(Download());
  EXPECT_EQ(shell->dialogs.size(), 2u);
  // Only the catalog is requested: version 4 differs from the stored 3, but the bundles it names
  // are already cached.
  EXPECT_EQ(Requested(), Strings{kCatalogPath});
  EXPECT_EQ(StoredVersions(), "{\"catalog_ships.json\": \"4\"}");
}

TEST_F(DownloadTest, ASessionResetMidDownloadLeavesTheWalkOnTheTableItStartedWith) {
  Synced();
  shell->answers = {kDownload};
  // A re-login replaces the store (and frees its tables) while the first bundle loads.
  bool reset = false;
  // Runs on every Update, so the flag limits it to one reset, and waiting for a dialog places that
  // reset after the question was put. The callback captures locals by reference, which is why the
  // subscription is scoped to the test.
  engine::ScopedSubscription midway(engine::MainLoop::Subscribe(engine::Phase::Update, 0, [&] {
    if (reset || shell->dialogs.empty()) return;
    reset = true;
    DataManager::Reset();
    GrpcUtil::SetRpcResult(std::make_shared<types::RpcResult>());
    core::binding::DataBinding::Set("Master", engine::reflect::Value(), true);
  }));
  EXPECT_TRUE(Download());
  EXPECT_TRUE(reset);
  // Version 3 is stored although the table was replaced on the way, so the walk must keep its
  // records alive itself and not go back to the store for them.
  EXPECT_EQ(StoredVersions(), "{\"catalog_ships.json\": \"3\"}");
}

TEST_F(DownloadTest, DecliningResetsTheSessionAndAbandonsTheScreen) {
  Synced();
  shell->answers = {kDownloadCancel};
  EXPECT_FALSE(Download());
  EXPECT_FALSE(DataManager::IsConnected());
  EXPECT_TRUE(Requested().empty());
  EXPECT_EQ(StoredVersions(), "<none>");
  EXPECT_EQ(Screen::SleepTimeout(), Screen::kSystemSetting);
  // Every record counts in the size of the whole; only this screen's in the question.
  EXPECT_EQ(DownloadManager::GetDownloadSize(core::SceneState("Home"), true), 1242);
  EXPECT_EQ(DownloadManager::GetDownloadSize(core::SceneState("Home"), false), 1234);
}

TEST_F(DownloadTest, FailuresEndInTheDownloadErrorDialogAndForgetEverything) {
  struct Case {
    const char* name;
    // Takes the server as an argument because each case starts a new one; nothing may hold on to
    // the previous case's server.
    std::function<void(kavro::testing::DevServerProcess&)> setUp;
    bool answer;
    Strings wire;
  };
  const std::string ships = "/content/Android/ships.bundle";
  const std::string common = "/content/Android/common.bundle";
  const std::string voices = "/content/Android/voices.bundle";
  const std::string pictures = "/content/Android/pictures.bundle";
  // The cases fix the retry rule: a bundle is tried three times in all, so one fault shows ships
  // twice and then the rest, while three faults end the step before common is requested. A catalog
  // is not retried. An address that yields no usable file name fails before any request, and a
  // query or fragment changes neither the request path nor the stored name.
  const Case cases[] = {
      {"catalog refused", [](kavro::testing::DevServerProcess& t) { t.Fault({{"kind", "http_error"}, {"path", kCatalogPath}, {"status", 404}}); },
       false, {kCatalogPath}},
      {"a bundle fails three times",
       [&](kavro::testing::DevServerProcess& t) {
         // Each fault is used up by one request, so it takes three to exhaust the attempts.
         for (int i = 0; i < 3; ++i) t.Fault({{"kind", "http_error"}, {"path", ships}});
       },
       false, {kCatalogPath, ships, ships, ships}},
      {"a bundle fails once", [&](kavro::testing::DevServerProcess& t) { t.Fault({{"kind", "http_error"}, {"path", ships}}); }, true,
       {kCatalogPath, ships, ships, common, voices, pictures}},
      {"a catalog name that is no file name",
       [](kavro::testing::DevServerProcess&) { Rows()[0]->SetUrl(Rows()[0]->Url() + "/..%2F..%2Fsecret"); }, false, {}},
      {"a catalog address with a query",
       [](kavro::testing::DevServerProcess&) { Rows()[0]->SetUrl(Rows()[0]->Url() + "?v=3#top"); }, true, kFirstDownload},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Synced();
    // Has to follow Synced, since two of the cases edit Rows()[0], which exists only once the
    // table is there.
    c.setUp(*server);
    // The second answer is for the error dialog; in the cases that succeed it stays unused.
    shell->answers = {kDownload, kTitle};
    EXPECT_EQ(Download(), c.answer);
    EXPECT_EQ(Requested(), c.wire);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::kSystemSetting);
    if (c.answer) {
      EXPECT_EQ(StoredVersions(), "{\"catalog_ships.json\": \"3\"}");
      EXPECT_EQ(shell->dialogs.size(), 1u);
      continue;
    }
    EXPECT_EQ(DialogText(1), ErrorHandling::kDownloadText);
    // "{}" shows that the failure cleared the cache and stored the emptied versions, so the next
    // attempt starts from the catalog again.
    EXPECT_EQ(StoredVersions(), "{}");
    EXPECT_FALSE(DataManager::IsConnected());
    EXPECT_EQ(ContentSystem::Locators().size(), 0u);
  }
}

// Fails only the creation of files under a bundles folder, with the error of a full disk. Other
// opens go through, so the catalog is stored first and the failure arises at the first bundle.
int NoRoomForBundles(const char* path, int flags, mode_t mode) {
  if (std::string(path).find("/bundles/") != std::string::npos && (flags & O_CREAT)) {
    errno = ENOSPC;
    return -1;
  }
  return engine::platform::RealOpen(path, flags, mode);
}

// A catalog or a bundle the device cannot store is the storage's failure: the dialog says so
// (not the network's), once, and still leads back to the title.
TEST_F(DownloadTest, ContentTheDiskCannotStoreIsReportedAsTheStorage) {
  auto faults = engine::platform::testing::StorageFaults();
  faults.push_back({"a bundle the disk has no room for", {.open = &NoRoomForBundles}});
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    TearDown();
    SetUp();
    Synced();
    shell->answers = {kDownload, kTitle};
    // Starts as true so that the check for false cannot pass without an answer from the download.
    bool downloaded = true;
    {
      // Covers the download alone: the sync before it and the checks after it run on the real
      // system calls.
      engine::platform::ScopedSyscalls seam(fault.calls);
      downloaded = Download();
    }
    EXPECT_FALSE(downloaded);
    ASSERT_EQ(shell->dialogs.size(), 2u);
    EXPECT_EQ(DialogText(1), core::StorageFailure::kText);
    EXPECT_EQ(shell->dialogs[1]->ButtonNames(), Strings{kTitle});
    EXPECT_FALSE(DataManager::IsConnected());
    EXPECT_EQ(ContentSystem::Locators().size(), 0u);
  }
}

TEST_F(DownloadTest, AnOlderRecordOfTheSameCatalogIsPassedOver) {
  Synced();
  // A copy, so that lowering its version to 2 leaves the table's own record at 3.
  auto older = std::make_shared<types::master::Bundle>(*Rows()[0]);
  older->SetVersion(2);
  Rows().insert(Rows().begin(), older);
  Run(DownloadManager::LoadBundle(older, nullptr));
  EXPECT_TRUE(Requested().empty());
  // Sizes are added per record and not per catalog: two Home records of 1234 MB make 2468, even
  // though the older one is passed over when loading.
  EXPECT_EQ(DownloadManager::GetDownloadSize(core::SceneState("Home"), false), 2468);
}

using EmptyTableTest = testing::DevServerTest;

TEST_F(EmptyTableTest, WithoutAnAccountTheScreenIsNotBroughtIn) {
  core::SceneState home("Home");
  // With no records at all a load still counts as required, since the table itself has yet to be
  // asked for.
  EXPECT_TRUE(DownloadManager::IsLoadRequired(home));
  EXPECT_FALSE(Run(DownloadManager::DownloadBundle(home)));
  EXPECT_TRUE(Wire().empty());
  EXPECT_TRUE(shell->dialogs.empty());
}

TEST_F(EmptyTableTest, TheTableIsAskedForAndAnEmptyOneStillAsksForOneMegabyte) {
  Connect();
  // Connect has registered the account, and the reset then drops the session and the tables, so
  // the step must do both requests expected below, login first.
  DataManager::Reset();  // registered, no session: the step logs in first
  shell->answers = {kDownload};
  EXPECT_TRUE(Run(DownloadManager::DownloadBundle(core::SceneState("Home"))));
  EXPECT_EQ(Wire(), (Strings{"/kavro.api.LoginApi/CreateSession", "/kavro.api.Api/Batch:GetMasterBundle"}));
  ASSERT_EQ(shell->dialogs.size(), 1u);
  EXPECT_NE(shell->dialogs[0]->spec.message.find("【ダウンロードサイズ：1MB】"), std::string::npos);
}

TEST(DownloadRulesTest, ARecordAppliesByScreenAndEveryParameter) {
  struct Case {
    const char* scene;
    std::vector<std::pair<std::string, std::string>> parameters;
    const char* address;
    bool applies;
  };
  // An empty scene matches every screen. Names and parameter values are compared with case, and a
  // record with two parameters does not apply when the address carries only one of them.
  const Case cases[] = {
      {"", {}, "Battle", true},
      {"Home", {}, "Home", true},
      {"Home", {}, "home", false},
      {"Home", {{"Mode", "Story"}}, "scene://Home?Mode=Story", true},
      {"Home", {{"Mode", "Story"}}, "Home", false},
      {"Home", {{"Mode", "Story"}}, "scene://Home?Mode=story", false},
      {"Home", {{"Mode", "Story"}, {"Id", "1"}}, "scene://Home?Mode=Story", false},
  };
  engine::platform::ScopedDataRoot root;
  for (const Case& c : cases) {
    types::master::Bundle record;
    record.SetScene(c.scene);
    record.SetUrl("https://cdn.example/x/catalog.json");
    // A catalog without a stored version reads as 0, so version 1 always differs and
    // IsDownloadRequired comes down to Applies.
    record.SetVersion(1);
    for (const auto& [k, v] : c.parameters) record.Parameter().insert_or_assign(k, v);
    core::SceneState scene(c.address);
    EXPECT_EQ(DownloadManager::Applies(scene, record), c.applies) << c.scene << " " << c.address;
    EXPECT_EQ(DownloadManager::IsDownloadRequired(scene, record), c.applies) << c.address;
  }
}

TEST(DownloadRulesTest, CatalogNamesAreFileNamesOrNothing) {
  // The name becomes part of a file path, so segments such as "..", its percent-encoded form, an
  // empty one or one with a space give an empty name. In the second case the query and fragment
  // are cut and the target filled in, leaving catalog_Android.json.
  const std::pair<const char*, const char*> cases[] = {
      {"https://cdn.example/a/catalog_1.json", "catalog_1.json"},
      {"https://cdn.example/[BuildTarget]/catalog_[BuildTarget].json?v=2#x", "catalog_Android.json"},
      {"https://cdn.example/a/..", ""},
      {"https://cdn.example/a/", ""},
      {"https://cdn.example/a/%2e%2e", ""},
      {"https://cdn.example/a/b c.json", ""},
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(DownloadManager::CatalogName(url), name) << url;
}

TEST(DownloadRulesTest, TheFirstKeyAfterEachRunOfBundleKeysIsDownloaded) {
  // A locator of bare keys: whatever is selected fails to download, so the answer shows it.
  struct KeyList : engine::content::Locator {
    std::vector<std::string> keys;
    std::string id = "keys";
    const std::string& Id() const override { return id; }
    // Nothing can be located, so a selected key is bound to fail and turns the answer false.
    std::optional<std::vector<engine::content::Location>> Locate(const std::string&, engine::media::AssetType) const override {
      return std::nullopt;
    }
    std::vector<std::string> Keys() const override { return keys; }
    std::vector<std::string> AddressesWithLabel(const std::string&) const override { return {}; }
  };
  // In the first case "asset" follows a run of two bundle keys, is selected and fails. In the
  // second the run ends the list, so no key follows it, nothing is selected and the answer is
  // true.
  const std::pair<Strings, bool> cases[] = {
      {{"x.bundle", "y.bundle", "asset"}, false},
      {{"asset", "x.bundle"}, true},
      {{"", "a.bundle", "", "b"}, false},
      {{}, true},
  };
  for (const auto& [keys, answer] : cases) {
    auto locator = std::make_shared<KeyList>();
    locator->keys = keys;
    std::vector<float> reports;
    auto run = DownloadManager::DownloadDependencies(locator, true, [&](float f) { reports.push_back(f); });
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.Result(), answer);
    // The progress starts with a report of 0 even for an empty list, and a failed download adds no
    // further report.
    EXPECT_EQ(reports, std::vector<float>{0});
    EXPECT_TRUE(DownloadManager::DownloadDependencies(locator, false, nullptr).Result());
  }
}

TEST(DownloadRulesTest, UnreadableStoredVersionsOnAFullDiskReadAsNoneAndAreRewrittenLater) {
  engine::platform::ScopedDataRoot root;
  DownloadManager::Reset();
  PreferenceStore::SetString(DownloadManager::kVersionsKey, "{");
  {
    // The unreadable text would normally be replaced by "{}", but that write fails here. The
    // failure must not reach a caller who only asks for a version.
    engine::platform::testing::ScopedFullDisk full;
    int32_t version = -1;
    EXPECT_NO_THROW(version = DownloadManager::GetBundleVersion("a.json"));
    EXPECT_EQ(version, 0);
  }
  EXPECT_EQ(StoredVersions(), "{");
  // The versions in memory are empty by now, so saving writes this one entry over the unreadable
  // text.
  DownloadManager::SetBundleVersion("a.json", 3);
  DownloadManager::SaveBundleVersions();
  EXPECT_EQ(StoredVersions(), "{\"a.json\": \"3\"}");
}

TEST(DownloadRulesTest, UnreadableStoredVersionsStartOverAndClearCacheStaysInItsFolders) {
  engine::platform::ScopedDataRoot root;
  // Covers text that is not JSON, JSON that is not an object, a version that is not a number and a
  // byte that is not valid UTF-8.
  for (const char* stored : {"{\"a.json\": \"x\"}", "", "{", "[1]", "null", "{\"a.json\": \"1\"\xff}"}) {
    // The versions are kept in memory once read, so without this reset the later texts would never
    // be looked at.
    DownloadManager::Reset();
    // Clears the warnings of the previous text, which would otherwise satisfy the check below.
    engine::platform::AnalyticsSink::Clear();
    PreferenceStore::SetString(DownloadManager::kVersionsKey, stored);
    EXPECT_EQ(DownloadManager::GetBundleVersion("a.json"), 0) << stored;
    EXPECT_EQ(StoredVersions(), "{}") << stored;
    bool warned = false;
    for (const auto& r : engine::platform::AnalyticsSink::Records()) {
      warned |= r.name.find("BUNDLE_VERSION does not read") != std::string::npos;
    }
    EXPECT_TRUE(warned) << stored;
  }

  DownloadManager::Reset();
  // The first name climbs out of its folder. ClearCache builds paths from stored names, so it must
  // skip such a name when deleting and still drop it from the versions.
  PreferenceStore::SetString(DownloadManager::kVersionsKey, "{\"../outside.txt\": \"1\",\"a.json\": \"2\"}");
  engine::platform::WriteText(root.path() / "outside.txt", "keep");
  engine::platform::WriteText(Paths::TemporaryCachePath() / "a.json", "x");
  engine::platform::WriteText(Paths::PersistentDataPath() / "a.json", "x");
  DownloadManager::ClearCache();
  EXPECT_TRUE(FileExists(root.path() / "outside.txt"));
  EXPECT_FALSE(FileExists(Paths::TemporaryCachePath() / "a.json"));
  EXPECT_FALSE(FileExists(Paths::PersistentDataPath() / "a.json"));
  EXPECT_EQ(StoredVersions(), "{}");
  EXPECT_TRUE(DownloadManager::BundleVersions().empty());
}

}  // namespace
}  // namespace kavro::api
