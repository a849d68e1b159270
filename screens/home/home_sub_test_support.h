// The home sub-screens through the navigator against a devserver: the screen fixture with these
// screens registered, stand-ins for the screens they open, and the rows of a present list.
#pragma once

#include <string>
#include <vector>

#include "api/member_reflection.h"
#include "screens/home/home_sub_screens.h"
#include "shell/screen_test_support.h"

namespace kavro::scenes::home::testing {

using nlohmann::json;

class HomeSubScreenTest : public scenes::testing::ScreenTest {
 public:
  kavro::testing::DevServerProcess::Options ServerOptions() override {
    auto o = ScreenTest::ServerOptions();
    o.masterExtraNames.push_back("home_master");
    return o;
  }
  void SetUp() override {
    ScreenTest::SetUp();
    api::RegisterMemberReflection();
    RegisterHomeSubScreens();
  }
  std::vector<std::string> StandIns() const override {
    std::vector<std::string> names = ScreenTest::StandIns();
    names.insert(names.end(), {"Dismiss", "Dismantle", "Gacha", "Shop", "BattlearkBox", "AdmiralBox", "AdmiralDetail",
                               "BattlearkDetail"});
    return names;
  }
  // The components of a type in the loaded scene `scene`, inactive ones included.
  template <class T>
  static std::vector<T*> All(const std::string& scene) {
    engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
    return s && s->IsLoaded() ? s->GetComponentsInChildren<T>(true) : std::vector<T*>{};
  }
};

}  // namespace kavro::scenes::home::testing
