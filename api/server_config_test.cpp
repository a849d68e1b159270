/*
 * Tests configuration parsing and the http rule on their own, then how DataManager uses the
 * result. The first group works on values and touches no shared state. The EnvironmentTest group
 * uses static preferences, paths and DataManager state, so its fixture gives it a data folder of
 * its own and clears everything afterwards.
 */
#include "api/server_config.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "api/data_manager.h"
#include "api/kavro_error.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"

namespace kavro::api {
namespace {

TEST(ServerConfigTest, DefaultsUseHttpsEverywhere) {
  ServerConfig c = ServerConfig::Defaults();
  const std::pair<const char*, const char*> folders[] = {
      {"PROD", "GAE_PRODUCTION"}, {"DEV", "MYSQL_DEV1"}, {"DEV2", "MYSQL"}, {"GAE", "GAE"}, {"TOLVE", "GAE_TOLVE"}};
  for (auto [name, folder] : folders) {
    EXPECT_EQ(c.Get(name).folder, folder);
    EXPECT_EQ(c.Get(name).scheme, "https://");
  }
  // Together with the loop above, this shows that there are no environments besides the listed
  // five.
  EXPECT_EQ(c.environments.size(), 5u);
  EXPECT_THROW(c.Get("LOCAL"), std::out_of_range);
}

TEST(ServerConfigTest, FileOverridesEndpointsSchemesAndStorage) {
  // The storage address is given without its final slash to show that Parse adds it. Plain http is
  // accepted here because both hosts are loopback.
  ServerConfig c = ServerConfig::Parse(R"({"environment": "DEV", "storage": "http://127.0.0.1:8080",
      "environments": {"DEV": {"endpoint": "127.0.0.1:8080", "scheme": "http://"}}})");
  EXPECT_EQ(c.defaultEnvironment, "DEV");
  EXPECT_EQ(c.storageBase, "http://127.0.0.1:8080/");
  EXPECT_EQ(c.Get("DEV").endpoint, "127.0.0.1:8080");
  EXPECT_EQ(c.Get("DEV").folder, "MYSQL_DEV1");  // folders are fixed
  EXPECT_EQ(c.SchemeOf("127.0.0.1:8080"), "http://");
  // Changing DEV leaves the other environments at their defaults.
  EXPECT_EQ(c.Get("PROD").endpoint, ServerConfig::Defaults().Get("PROD").endpoint);
  ServerConfig pages = ServerConfig::Parse(R"({"support_site": "https://help.example", "analytics_terms": "https://t/"})");
  EXPECT_EQ(pages.supportSite, "https://help.example");
  EXPECT_EQ(pages.analyticsTermsPage, "https://t/");

  // Four ways to be refused: broken JSON, an environment that cannot be added, a default that does
  // not exist, and a scheme that is neither http nor https.
  EXPECT_THROW(ServerConfig::Parse("{nope"), std::invalid_argument);
  EXPECT_THROW(ServerConfig::Parse(R"({"environments": {"LOCAL": {}}})"), std::invalid_argument);
  EXPECT_THROW(ServerConfig::Parse(R"({"environment": "LOCAL"})"), std::invalid_argument);
  EXPECT_THROW(ServerConfig::Parse(R"({"environments": {"DEV": {"scheme": "ftp://"}}})"), std::invalid_argument);
}

TEST(ServerConfigTest, PlainHttpOnlyToLoopback) {
  const std::pair<const char*, bool> hosts[] = {
      {"127.0.0.1:3000", true}, {"127.10.0.1", true}, {"localhost:80", true}, {"LOCALHOST", true},
      {"[::1]:3000", true},     {"::1", true},        {"10.0.0.1:3000", false}, {"128.0.0.1", false},
      {"127.0.0.1.example.com", false}, {"localhost.example", false}, {"127.0.0", false},
      {"dev.example:3200", false}};
  for (auto [host, loopback] : hosts) {
    SCOPED_TRACE(host);
    EXPECT_EQ(IsLoopbackHost(host), loopback);
    // Scheme and endpoint are set together, since the check applies to the pair; DEV2's default
    // host would be refused with http.
    std::string json = std::string(R"({"environments": {"DEV2": {"scheme": "http://", "endpoint": ")") + host + "\"}}}";
    if (loopback) {
      EXPECT_NO_THROW(ServerConfig::Parse(json));
    } else {
      EXPECT_THROW(ServerConfig::Parse(json), InsecureTransportError);
    }
  }
  EXPECT_THROW(ServerConfig::Parse(R"({"storage": "http://storage.example/"})"), InsecureTransportError);
  EXPECT_NO_THROW(CheckUrl("https://storage.example/master/x"));
}

class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    _root = std::filesystem::temp_directory_path() / ("kavro-env-" + std::to_string(::getpid()));
    engine::platform::Paths::SetDataRoot(_root);
  }
  void TearDown() override {
    // Static state goes first and the folder last, so nothing keeps using a root that has been
    // deleted.
    DataManager::ResetAll();
    engine::platform::PreferenceStore::Reset();
    engine::platform::Paths::SetDataRoot({});
    std::filesystem::remove_all(_root);
  }
  std::filesystem::path _root;
};

TEST_F(EnvironmentTest, KeysFollowTheEnvironment) {
  using engine::platform::PreferenceStore;
  EXPECT_EQ(DataManager::API_ENV(), "PROD");
  EXPECT_EQ(DataManager::API_USER_ID(), "API_USER_ID_PROD");
  EXPECT_EQ(DataManager::API_AUTH_KEY(), "API_AUTH_KEY_PROD");
  EXPECT_EQ(DataManager::MasterUrl(), "GAE_PRODUCTION");
  // Written straight to the store under the literal names, so the test also pins down the key
  // format that saved logins depend on.
  PreferenceStore::SetString("API_USER_ID_PROD", "1001");
  PreferenceStore::SetString("API_AUTH_KEY_PROD", "k");
  EXPECT_TRUE(DataManager::IsLogin());

  // Switching the environment changes which keys are read. The PROD login stays stored, which is
  // why switching back at the end finds it again.
  DataManager::SetAPI_ENV("DEV");
  EXPECT_EQ(DataManager::MasterUrl(), "MYSQL_DEV1");
  EXPECT_FALSE(DataManager::IsLogin());
  PreferenceStore::SetString("API_USER_ID_DEV", "77");
  EXPECT_FALSE(DataManager::IsLogin());  // an id without an auth key
  EXPECT_EQ(DataManager::GetId(), 77);
  PreferenceStore::SetString("API_USER_ID_DEV", "x7");
  // "x7" is not a number, and the id reads as 0 instead of throwing.
  EXPECT_EQ(DataManager::GetId(), 0);
  DataManager::SetAPI_ENV("PROD");
  EXPECT_TRUE(DataManager::IsLogin());
}

TEST_F(EnvironmentTest, ResetForgetsTheSessionOnly) {
  engine::platform::PreferenceStore::SetString("API_USER_ID_PROD", "1");
  engine::platform::PreferenceStore::SetString("API_AUTH_KEY_PROD", "k");
  // Having a client is what makes IsConnected true; no request is sent here.
  DataManager::SetClient(std::make_shared<Api::ApiClient>(DataManager::postInvoker()));
  auto channel = DataManager::GetChannel();
  // This value and the master version below differ from what a reset leaves, so the later checks
  // can notice a reset that does nothing.
  DataManager::SetIsUserUpdated(false);
  DataManager::SetMasterVersion(4);
  EXPECT_TRUE(DataManager::IsConnected());
  DataManager::Reset();
  EXPECT_FALSE(DataManager::IsConnected());
  // The login lives in the preferences, which Reset does not touch.
  EXPECT_TRUE(DataManager::IsLogin());
  EXPECT_TRUE(DataManager::IsUserUpdated());
  EXPECT_EQ(DataManager::MasterVersion(), -1);
  EXPECT_NE(DataManager::GetChannel(), channel);
}

// Relies on KAVRO_SERVER_CONFIG being unset, since that variable takes precedence over the file in
// the data root.
TEST_F(EnvironmentTest, ConfigFileBesideTheDataFolders) {
  // Has to be written before the first DataManager call of the test, which loads the
  // configuration.
  engine::platform::WriteText(_root / "server.json", R"({"environment": "GAE", "storage": "https://s.example"})");
  EXPECT_EQ(DataManager::API_ENV(), "GAE");
  EXPECT_EQ(DataManager::StorageUrl("maintenance/GAE.json"), "https://s.example/maintenance/GAE.json");
  // Drops the loaded configuration, so that the next access reads the rewritten file.
  DataManager::ResetAll();
  engine::platform::WriteText(_root / "server.json", R"({"environments": {"GAE": {"scheme": "http://"}}})");
  // GAE keeps its default endpoint, which is not a loopback host, so http alone is enough to be
  // refused. The failure shows on first access, not when the file is written.
  EXPECT_THROW(DataManager::Config(), InsecureTransportError);
}

}  // namespace
}  // namespace kavro::api
