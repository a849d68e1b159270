// The voice-unlock queue against the devserver: lines reserved in one run are sent in the next
// over the same preference store, and a failed send keeps them.
#include <gtest/gtest.h>

#include "api/testing/devserver_session.h"
#include "data/user/admiral_voice_unlock_manager.h"
#include "data/user/user_test_fixture.h"
#include "kavro/types/rpc.msg.h"

namespace kavro::api {
namespace {

using types::user::AdmiralVoiceUnlockManager;
using types::user::VoiceRecord;

class VoiceQueueDevServerTest : public testing::DevServerTest {
 protected:
  void TearDown() override {
    AdmiralVoiceUnlockManager::Reset();
    DevServerTest::TearDown();
  }
};

TEST_F(VoiceQueueDevServerTest, ReserveRestartAndSend) {
  Connect();
  // The store as the syncs leave it: two master admirals, both collected, nothing unlocked.
  auto master = types::user::testing::MasterWithTables();
  auto user = types::user::testing::UserWithLists();
  for (int32_t id : {12, 13}) {
    master->Admirals()->Items().push_back(types::user::testing::FlatAdmiral(id));
    auto unlocked = std::make_shared<types::user::UnlockAdmiral>();
    unlocked->SetId(id);
    user->Unlock()->Admiral().push_back(unlocked);
  }
  GrpcUtil::RpcResult()->SetMaster(master);
  GrpcUtil::RpcResult()->SetUser(user);
  DataManager::InstallDataSources();

  auto home5 = std::make_shared<VoiceRecord>();
  home5->SetType(types::AdmiralVoiceType::Home);
  home5->SetNo(5);
  AdmiralVoiceUnlockManager::ReserveVoiceUnlock(12, VoiceRecord::CreateGachaRecord());
  AdmiralVoiceUnlockManager::ReserveVoiceUnlock(12, home5);
  AdmiralVoiceUnlockManager::ReserveVoiceUnlock(13, VoiceRecord::CreateGachaRecord());

  // A new run over the same preference file.
  AdmiralVoiceUnlockManager::Reset();
  engine::platform::PreferenceStore::Reset();
  ASSERT_TRUE(engine::platform::PreferenceStore::HasKey(AdmiralVoiceUnlockManager::DATA_KEY));

  // A batch that fails after its retry keeps everything.
  for (int i = 0; i < 2; ++i) server->Fault({{"kind", "batch_error"}, {"code", 31}, {"path", "/kavro.api.Api/Batch"}});
  Run(AdmiralVoiceUnlockManager::TryUnlockUnprocessedVoicesAsync());
  EXPECT_TRUE(engine::platform::PreferenceStore::HasKey(AdmiralVoiceUnlockManager::DATA_KEY));

  Run(AdmiralVoiceUnlockManager::TryUnlockUnprocessedVoicesAsync());
  EXPECT_FALSE(engine::platform::PreferenceStore::HasKey(AdmiralVoiceUnlockManager::DATA_KEY));
  EXPECT_TRUE(AdmiralVoiceUnlockManager::UnlockVoices().empty());
  const std::string batch = "/kavro.api.Api/Batch:ActionUnlockVoice,ActionUnlockVoice";
  EXPECT_EQ(Wire(), (std::vector<std::string>{batch, batch, batch}));

  // The server's answer was merged: both lines of admiral 12 are unlocked now.
  auto unlocked = (*DataManager::User()->Voice())[12];
  ASSERT_NE(unlocked, nullptr);
  EXPECT_EQ(unlocked->Normal().size(), 2u);
  AdmiralVoiceUnlockManager::ReserveVoiceUnlock(12, home5);  // unlocked: not queued again
  EXPECT_TRUE(AdmiralVoiceUnlockManager::UnlockVoices().empty());
}

}  // namespace
}  // namespace kavro::api
