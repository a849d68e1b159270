// The support page's address: which query items appear and how their texts are escaped.
#include "shell/support_page.h"

#include <gtest/gtest.h>

#include "api/data_manager.h"
#include "api/grpc_util.h"
#include "engine/platform/device.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scoped_data_root.h"
#include "kavro/types/rpc.msg.h"
#include "screens/home/admiral_room/admiral_room_scene.h"

namespace kavro::scenes {
namespace {

// A space becomes a plus sign, and other escaped bytes become a percent sign with two lower-case
// hex digits. Escaping works on bytes: "ä" is two bytes in UTF-8 and gives two escapes.
TEST(SupportPageTest, EscapesSpacesMarksAndBytesOutsidePrintableAscii) {
  const std::pair<std::string, std::string> cases[] = {
      {"A B&C", "A+B%26C"},
      {"ä", "%c3%a4"},
      {"-_.~*()", "-_.~*()"},
      {"a/b=c?d", "a%2fb%3dc%3fd"},
      {"@\"`\t", "%40%22%60%09"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(SupportPage::Escape(in), out) << in;
}

// Fixes the support site, the device model and the system name, so that whole addresses can be
// compared as text.
class SupportPageUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    api::ServerConfig config = api::ServerConfig::Defaults();
    config.supportSite = "https://help.example";
    api::DataManager::SetConfig(config);
    engine::platform::DeviceInfo::SetModel("Pixel 7");
    engine::platform::DeviceInfo::SetOperatingSystem("Android OS 14 / API-34");
  }
  // These settings are global and would otherwise carry over into later tests.
  void TearDown() override {
    api::GrpcUtil::ResetForTests();
    api::DataManager::ResetAll();
    engine::platform::DeviceInfo::Reset();
    engine::platform::PreferenceStore::Reset();
    engine::platform::ClearOpenedUrls();
  }
  // As a member it outlives TearDown, so the preference store is reset while this data root is
  // still in place.
  engine::platform::ScopedDataRoot _root;
};

TEST_F(SupportPageUrlTest, BeforeLoginHoldsTheDeviceOnly) {
  // With no stored id and no profile, the user items are left out altogether and the query starts
  // with the device.
  EXPECT_EQ(SupportPage::Url(),
            "https://help.example/00/?device=Android&androiddevice=Pixel+7&androidver=Android+OS+14+%2f+API-34");
}

TEST_F(SupportPageUrlTest, AStoredIdAndANameComeFirstAndTheAdmiralRoomOpensTheSame) {
  // Stored as "12345", the id appears in the address padded to nine digits, 000012345.
  engine::platform::PreferenceStore::SetString(api::DataManager::API_USER_ID(), "12345");
  auto store = std::make_shared<api::types::RpcResult>();
  auto user = std::make_shared<api::types::user::All>();
  auto profile = std::make_shared<api::types::user::Profile>();
  profile->SetName("A B&C");
  user->SetProfile(profile);
  store->SetUser(user);
  api::GrpcUtil::SetRpcResult(store);
  const std::string url = SupportPage::Url();
  // Cut before the device items, which the test above covers.
  EXPECT_EQ(url.substr(0, url.find("&device")), "https://help.example/00/?userid=000012345&username=A+B%26C");
  admiral_room::admiral_room::AdmiralRoomScene::OpenSupportWebPage();
  // Comparing the whole list also shows that exactly one page was opened.
  EXPECT_EQ(engine::platform::OpenedUrls(), (std::vector<std::string>{url}));
}

}  // namespace
}  // namespace kavro::scenes
