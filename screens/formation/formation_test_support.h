// The formation screens through the navigator against a devserver: the player's decks and
// records, stand-ins for the screens they open, and helpers that open the screen with a bag.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "screens/formation/formation_layouts.h"
#include "screens/formation/formation_scene.h"
#include "screens/formation/formation_support_scene.h"
#include "shell/screen_test_support.h"

namespace kavro::scenes::formation::testing {

using nlohmann::json;

using formation::FormationScene;
using support::FormationSupportScene;

// Admirals 11 (master 1, group 1), 12 (2, group 2), 13 (310), 14 (501, group 1), 15 (502,
// the armament of 2), 16 (503, an experience item); battlearks 21 (small), 22 (medium), 23
// (large), 24 (small).
inline const std::string kFormationRecords =
    "admirals { items { id: 11 admiral_id: 1 level: 1 } items { id: 12 admiral_id: 2 level: 1 }"
    " items { id: 13 admiral_id: 310 level: 1 } items { id: 14 admiral_id: 501 level: 1 }"
    " items { id: 15 admiral_id: 502 level: 1 } items { id: 16 admiral_id: 503 level: 1 } }"
    " battlearks { items { id: 21 battleark_id: 1 level: 1 } items { id: 22 battleark_id: 2 level: 1 }"
    " items { id: 23 battleark_id: 3 level: 1 } items { id: 24 battleark_id: 1 level: 1 } }";

// A deck section: deck n with admirals a and battlearks b by slot, and its flagship.
inline std::string DeckText(int n, std::array<int64_t, 6> a, std::array<int64_t, 6> b, int flag) {
  std::string s = " items { id: " + std::to_string(n) + " user_id: 1001 deck_no: " + std::to_string(n) + " name: \"第" +
                  std::to_string(n) + "\" flag_ship: " + std::to_string(flag);
  for (int i = 0; i < 6; ++i)
    s += " admiral_" + std::to_string(i + 1) + ": " + std::to_string(a[static_cast<size_t>(i)]) + " battleark_" +
         std::to_string(i + 1) + ": " + std::to_string(b[static_cast<size_t>(i)]);
  return s + " }";
}

class FormationScreenTest : public scenes::testing::ScreenTest {
 public:
  kavro::testing::DevServerProcess::Options ServerOptions() override {
    kavro::testing::DevServerProcess::Options o;
    o.masterExtraNames = {"formation_master"};
    return o;
  }
  void SetUp() override {
    ScreenTest::SetUp();
    RegisterFormationScenes();
  }
  std::vector<std::string> StandIns() const override {
    std::vector<std::string> names = ScreenTest::StandIns();
    names.insert(names.end(), {"AdmiralBox", "AdmiralDetail", "Battle", "BattlearkBox"});
    return names;
  }
  // The records and config synced, then the screen at `address` opened from "Home" with `data`;
  // what the screen sent is kept only when asked.
  void Enter(const std::string& address, std::shared_ptr<core::SceneData> data, const std::string& records,
             json config = json::object({{"System_Tutorial_Main", "210"}}), bool keepRecords = false) {
    Arrive("Home", records, config);
    Run(core::GameManager::NextScene(address, std::move(data), core::GameManager::LoadingType::Fast));
    Settle();
    if (!keepRecords) server->ClearRecords();
  }
  static FormationScene* Formation() { return Screen<FormationScene>(FormationScene::kSceneName); }
  static FormationSupportScene* Support() { return Screen<FormationSupportScene>(FormationSupportScene::kSceneName); }
  // The way into a stage: what the support pick sends.
  static std::shared_ptr<core::SceneData> Sortie(int stage, adv::manager::StageStoryType type,
                                                 std::shared_ptr<api::types::user::Support> support = nullptr) {
    auto data = std::make_shared<core::SceneData>();
    data->Set("DeckNo", 1);
    data->Set("Stage", stage);
    data->Set("SupportUser", support);
    data->Set("BattleStart", true);
    data->Set("Type", type);
    return data;
  }
  static std::string Bound(const char* key) { return core::binding::DataBinding::GetValue<std::string>(key); }
};

}  // namespace kavro::scenes::formation::testing
