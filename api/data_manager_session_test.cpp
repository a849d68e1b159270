// Login, account transfer, the full syncs and the config writes, over HTTP.
#include <gtest/gtest.h>

#include "api/testing/devserver_session.h"
#include "binding/data_binding.h"
#include "engine/platform/analytics_sink.h"
#include "engine/platform/preference_store.h"
#include "framework/analytics.h"
#include "framework/framework_services.h"
#include "kavro/types/login.msg.h"
#include "kavro/types/rpc.msg.h"

namespace kavro::api {
namespace {

using engine::platform::PreferenceStore;
using testing::DevServerTest;

using testing::kQuit;
using testing::kRetry;

// Two entries, not four: the first three literals have no comma between them and join into one
// batch. The login bonus goes in a batch of its own after it.
const std::vector<std::string> kUserSyncWire = {
    "/kavro.api.Api/Batch:GetBackup,GetUserAdmirals,GetUserBattlearks,GetUserConfig,GetUserDecks,GetUserFriend,"
    "GetUserInventory,GetUserMission,GetUserProfile,GetUserShipbuildingProgress,GetUserShop,GetUserStage,"
    "GetUserStageCount,GetUserTarot,GetUserUnlock,GetUserUser,GetUserVoice",
    "/kavro.api.Api/Batch:GetUserLoginBonus"};

using SessionTest = DevServerTest;

TEST_F(SessionTest, RegistrationStoresTheCredentialsAndOpensASessionWithAnEmptyStore) {
  ASSERT_TRUE(Run(DataManager::CreateUser()));
  EXPECT_TRUE(DataManager::IsLogin());
  EXPECT_TRUE(DataManager::IsConnected());
  EXPECT_EQ(DataManager::GetId(), 1001);
  // The store exists by now, but both parts stay null until a full sync fills them.
  EXPECT_FALSE(DataManager::User());
  EXPECT_FALSE(DataManager::Master());
  // The version the session announced, held by the store although no master file has been loaded.
  EXPECT_EQ(GrpcUtil::RpcResult()->MasterVersion(), 1);
  auto records = server->Requests();
  // An ASSERT, because the next lines index the records: registration first, then the session.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["text"], "name: \"" + DataManager::Config().defaultPlayerName + "\"");
  // CreateSession sets the system on the credentials itself; CreateUser does not.
  EXPECT_NE(std::string(records[1]["text"]).find("os: OS_ANDROID"), std::string::npos);

  // A later run logs in with the stored credentials.
  DataManager::Reset();
  // Leaves only the requests of the second login in Wire().
  server->ClearRecords();
  ASSERT_TRUE(Run(DataManager::Login()));
  // No registration call is repeated, because Reset keeps the preferences.
  EXPECT_EQ(Wire(), std::vector<std::string>{"/kavro.api.LoginApi/CreateSession"});
}

TEST_F(SessionTest, ARefusedSessionOffersTheDefaultDialogAndReconnectTriesAgain) {
  // Registers first so that Login has stored credentials; the Reset after it removes the client,
  // so a non-null result must come from the new login.
  ASSERT_TRUE(Run(DataManager::CreateUser()));
  DataManager::Reset();
  // A single fault: the first session call is refused and the one after kRetry succeeds.
  server->Fault({{"kind", "http_error"}, {"path", "/kavro.api.LoginApi/CreateSession"}, {"code", 16}});
  shell->answers = {kRetry};
  EXPECT_TRUE(Run(DataManager::Login()));
  ASSERT_EQ(shell->dialogs.size(), 1u);
  EXPECT_EQ(shell->dialogs[0]->ButtonNames(),
            (std::vector<std::string>{std::string(ErrorHandling::kTitleButton), kRetry}));
}

TEST_F(SessionTest, AccountTransferWipesEveryPreferenceButTheEnvironment) {
  Connect();
  // Switched after Connect, so the transferred credentials have to end up under the keys of "DEV"
  // rather than those of the environment that registered.
  DataManager::SetAPI_ENV("DEV");
  PreferenceStore::SetString("BUNDLE_VERSION", "{\"a.json\": \"2\"}");
  PreferenceStore::SetInt("SoundVolume", 3);
  PreferenceStore::SetString("AdmiralVoiceUnlockJson", "{}");
  // Loads a user part, so that its absence after the transfer proves something.
  Run(DataManager::SyncUserAllAsync());
  ASSERT_TRUE(DataManager::User());
  int reloads = 0;
  // Captures a local by reference, so the list has to be cleared before the test returns.
  DataManager::PreferenceReloaders().push_back([&] { ++reloads; });

  types::login::RestoreRequest request;
  EXPECT_EQ(Run(DataManager::RestoreUser(request)), types::login::RestoreStatus::Success);
  EXPECT_FALSE(PreferenceStore::HasKey("BUNDLE_VERSION"));
  EXPECT_FALSE(PreferenceStore::HasKey("SoundVolume"));
  EXPECT_FALSE(PreferenceStore::HasKey("AdmiralVoiceUnlockJson"));
  // Written back after the wipe, which deleted it with the rest.
  EXPECT_EQ(PreferenceStore::GetString("API_ENV"), "DEV");
  // The id from the transfer answer, in place of the one registered earlier.
  EXPECT_EQ(DataManager::GetId(), 1002);
  EXPECT_TRUE(DataManager::IsLogin());
  // The transfer opens no session; the next login does that with the new credentials.
  EXPECT_FALSE(DataManager::IsConnected());
  EXPECT_FALSE(DataManager::User());
  EXPECT_EQ(reloads, 1);
  DataManager::PreferenceReloaders().clear();

  // A refusal or a server error changes nothing on the device.
  server->RestoreStatus(3);
  // Here the status comes from the answer itself; in the next case the call throws and RestoreUser
  // turns that into the same status.
  EXPECT_EQ(Run(DataManager::RestoreUser(request)), types::login::RestoreStatus::Internal);
  server->Fault({{"kind", "http_error"}, {"path", "/kavro.api.LoginApi/ActionRestore"}, {"code", 13}});
  EXPECT_EQ(Run(DataManager::RestoreUser(request)), types::login::RestoreStatus::Internal);
  // Still the id of the successful transfer, so neither failure touched the stored credentials.
  EXPECT_EQ(DataManager::GetId(), 1002);
  EXPECT_TRUE(shell->dialogs.empty());
}

TEST_F(SessionTest, UserSyncRunsOncePerSessionInItsOrderAndPublishesUser) {
  Connect();
  EXPECT_TRUE(Run(DataManager::SyncUserAllAsync()));
  EXPECT_EQ(Wire(), kUserSyncWire);
  EXPECT_TRUE(DataManager::User()->Profile());
  EXPECT_TRUE(DataManager::User()->UserApiResponse() && DataManager::User()->UserApiResponse()->LoginBonus());
  EXPECT_TRUE(core::binding::DataBinding::Contains("User"));

  server->ClearRecords();
  EXPECT_TRUE(Run(DataManager::SyncUserAllAsync()));
  // The first sync set its marker, so the second returns true without a request.
  EXPECT_TRUE(Wire().empty());

  // After Reset: a new session, then the sync again.
  DataManager::Reset();
  // Reset dropped the client and the markers but not the credentials, so the sync can log in by
  // itself.
  EXPECT_TRUE(Run(DataManager::SyncUserAllAsync()));
  std::vector<std::string> again = {"/kavro.api.LoginApi/CreateSession"};
  again.insert(again.end(), kUserSyncWire.begin(), kUserSyncWire.end());
  EXPECT_EQ(Wire(), again);

  // A failed batch leaves the sync armed.
  DataManager::SetIsUserUpdated(true);
  server->ClearRecords();
  // Two faults, because the first failure is retried silently. Code 31 ends without a dialog, so
  // no answer has to be queued.
  server->Fault({{"kind", "batch_error"}, {"code", 31}});
  server->Fault({{"kind", "batch_error"}, {"code", 31}});
  EXPECT_FALSE(Run(DataManager::SyncUserAllAsync()));
  // True means a sync is due; clearing the marker after a failure would leave stale data in place
  // until something set it again.
  EXPECT_TRUE(DataManager::IsUserUpdated());
}

TEST_F(SessionTest, AnUnregisteredDeviceIsSentToTheTitle) {
  // Without stored credentials neither sync registers a user by itself; both return false before
  // sending anything.
  EXPECT_FALSE(Run(DataManager::SyncUserAllAsync()));
  EXPECT_FALSE(Run(DataManager::SyncMasterAllAsync()));
  EXPECT_TRUE(Wire().empty());
}

TEST_F(SessionTest, MasterSyncDownloadsTheAnnouncedVersionAndAsksForTheBundleTable) {
  // Before any session: the sync logs in first, which makes the store, then downloads.
  ASSERT_TRUE(Run(DataManager::CreateUser()));
  // Removes the session but keeps the credentials, which is the state at the start of a later run.
  DataManager::Reset();
  server->ClearRecords();
  EXPECT_TRUE(Run(DataManager::SyncMasterAllAsync()));
  // The order matters: the session answer brings version 1, which the download path then uses, and
  // the bundle table is asked for last.
  EXPECT_EQ(Wire(), (std::vector<std::string>{"/kavro.api.LoginApi/CreateSession", "/master/MYSQL_DEV1/1/data",
                                              "/kavro.api.Api/Batch:GetMasterBundle"}));
  ASSERT_TRUE(DataManager::Master());
  EXPECT_TRUE(DataManager::Master()->Admirals());
  // The marker now matches the store's version, which is why the next sync sends nothing.
  EXPECT_EQ(DataManager::MasterVersion(), 1);
  EXPECT_TRUE(core::binding::DataBinding::Contains("Master"));

  // Current: nothing to do.
  server->ClearRecords();
  EXPECT_TRUE(Run(DataManager::SyncMasterAllAsync()));
  EXPECT_TRUE(Wire().empty());

  // Any answer naming a new version makes the next sync fetch it.
  server->MasterVersion(12);
  // Forced, as the user sync is no longer due and would otherwise send nothing. Its answers carry
  // version 12 into the store.
  Run(DataManager::SyncUserAllAsync(true));
  server->ClearRecords();
  EXPECT_TRUE(Run(DataManager::SyncMasterAllAsync()));
  // The session is still open, so this time no login comes before the download.
  EXPECT_EQ(Wire(), (std::vector<std::string>{"/master/MYSQL_DEV1/12/data", "/kavro.api.Api/Batch:GetMasterBundle"}));
  EXPECT_EQ(DataManager::MasterVersion(), 12);
}

TEST_F(SessionTest, AMissingMasterFileOffersReconnectAndAFailedBundleBatchStillEndsTheSync) {
  Connect();
  engine::platform::AnalyticsSink::Clear();
  // An HTTP error status makes GetMaster return null instead of throwing, and the sync then asks
  // whether to reconnect.
  server->Fault({{"kind", "http_error"}, {"path", "/master/MYSQL_DEV1/1/data"}, {"status", 404}});
  // The bundle batch fails twice; its dialog is declined.
  server->Fault({{"kind", "batch_error"}, {"path", "/kavro.api.Api/Batch"}, {"code", 13}});
  // One fault for the first attempt and one for the silent retry; the second leads to the dialog
  // with the code.
  server->Fault({{"kind", "batch_error"}, {"path", "/kavro.api.Api/Batch"}, {"code", 13}});
  // The first answer repeats the download, the second declines the dialog of the bundle batch.
  shell->answers = {kRetry, std::string(ErrorHandling::kTitleButton)};
  // True although the bundle batch failed, since the master data itself was loaded.
  EXPECT_TRUE(Run(DataManager::SyncMasterAllAsync()));
  ASSERT_EQ(shell->dialogs.size(), 2u);
  EXPECT_EQ(shell->dialogs[0]->ButtonNames(), (std::vector<std::string>{kQuit, kRetry}));
  // The missing file and its repeat, then the bundle batch and its silent retry.
  EXPECT_EQ(Wire(), (std::vector<std::string>{"/master/MYSQL_DEV1/1/data", "/master/MYSQL_DEV1/1/data",
                                              "/kavro.api.Api/Batch:GetMasterBundle",
                                              "/kavro.api.Api/Batch:GetMasterBundle"}));
  bool logged = false;
  for (const auto& r : engine::platform::AnalyticsSink::Records()) logged |= r.name == "Master Data Error";
  EXPECT_TRUE(logged);
  EXPECT_TRUE(core::binding::DataBinding::Contains("Master"));
}

TEST_F(SessionTest, ConfigWritesGoThroughTheServerAndTheTutorialEventFollowsEitherWay) {
  Connect();
  Run(DataManager::SyncUserAllAsync());
  server->ClearRecords();
  // Makes the framework see a logged-in user while keeping the other services of the fake shell.
  struct LoggedIn : kavro::api::testing::FakeShell::Services {
    using Services::Services;
    bool IsLogin() override { return true; }
  } loggedIn{shell.get()};
  // Installs the services until the end of the scope. The object it points to is declared first,
  // so it is destroyed later.
  core::ScopedFrameworkServices services(&loggedIn);
  engine::platform::AnalyticsSink::SetProjectId("project-kavro-development");
  engine::platform::AnalyticsSink::Clear();

  Run(types::user::Config::SetTutorialMain(40));
  auto records = server->Requests();
  // A config write sends one batch with a single request.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["batch"][0]["name"], "/kavro.api.Api/UpdateUserConfig");
  EXPECT_EQ(records[0]["batch"][0]["text"], "items { key: \"System_Tutorial_Main\" value: \"40\" }");
  // The held map is updated as well, so the value can be read without another sync.
  EXPECT_EQ(DataManager::User()->Config()->GetInt("System_Tutorial_Main", 0), 40);
  auto events = engine::platform::AnalyticsSink::Events();
  ASSERT_FALSE(events.empty());
  // The event name ends in the value written, 40 here.
  EXPECT_EQ(events.back().name, "tutorial_main_40");

  // Refused twice: the held map keeps its value, the event is logged all the same.
  server->Fault({{"kind", "item_error"}, {"code", 31}});
  // Two refusals, as the first is retried silently; code 31 then returns null without a dialog.
  server->Fault({{"kind", "item_error"}, {"code", 31}});
  Run(types::user::Config::SetTutorialMain(50));
  // Still 40: the value 50 is not kept when the server refuses it.
  EXPECT_EQ(DataManager::User()->Config()->GetInt("System_Tutorial_Main", 0), 40);
  EXPECT_EQ(engine::platform::AnalyticsSink::Events().back().name, "tutorial_main_50");

  server->ClearRecords();
  Run(types::user::Config::Set("Battle_Continue", 0));
  // Zero is sent as a value like any other, not left out.
  EXPECT_EQ(server->Requests()[0]["batch"][0]["text"], "items { key: \"Battle_Continue\" value: \"0\" }");
  // Analytics state is shared by the whole process and would otherwise leak into later tests.
  core::Analytics::Reset();
  engine::platform::AnalyticsSink::Reset();
}

TEST(ConfigLookupTest, LenientLookups) {
  types::user::Config config;
  config.Items().insert_or_assign("a", "210");
  config.Items().insert_or_assign("b", "abc");
  config.Items().insert_or_assign("c", "");
  config.Items().insert_or_assign("d", " 7 ");
  config.Items().insert_or_assign("e", "99999999999");
  EXPECT_EQ(config.GetInt("missing", 0), 0);
  EXPECT_EQ(config.GetInt("a", 0), 210);
  // The text does not parse, so the caller's default comes back. The defaults differ between the
  // lookups to show which one was returned.
  EXPECT_EQ(config.GetInt("b", -1), -1);
  // An empty value is present but holds no number, so it counts like a missing key.
  EXPECT_EQ(config.GetInt("c", -2), -2);
  // Spaces around the number are ignored.
  EXPECT_EQ(config.GetInt("d", 0), 7);
  // 99999999999 is above the 32-bit maximum of 2147483647 and gives the default, neither clamped
  // nor wrapped.
  EXPECT_EQ(config.GetInt("e", 5), 5);
  EXPECT_EQ(config.GetString("a", "x"), "210");
  EXPECT_EQ(config.GetString("missing", "x"), "x");
  EXPECT_FLOAT_EQ(config.GetFloat("a", 0), 210.0f);
}

}  // namespace
}  // namespace kavro::api
