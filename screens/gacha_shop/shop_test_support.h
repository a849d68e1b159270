// The shop's screens through the navigator against a devserver with the shop's master rows,
// over the screen fixture (shell header, stand-in screens, taps, records); the system sounds
// asked for and the currency spends logged are read back.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/sound_manager.h"
#include "screens/gacha_shop/shop_layouts.h"
#include "shell/screen_test_support.h"

namespace kavro::scenes::shop::testing {

class ShopScreenTest : public scenes::testing::ScreenTest {
 public:
  kavro::testing::DevServerProcess::Options ServerOptions() override {
    kavro::testing::DevServerProcess::Options o;
    o.masterExtraNames = {"shop_master"};
    return o;
  }
  void SetUp() override {
    ScreenTest::SetUp();
    RegisterShopScenes();
    core::SoundManager::OnSystemSE = [this](const std::string& address) { sounds.push_back(address); };
  }
  void TearDown() override {
    core::SoundManager::OnSystemSE = nullptr;
    ScreenTest::TearDown();
  }
  std::vector<std::string> StandIns() const override {
    std::vector<std::string> names = ScreenTest::StandIns();
    names.insert(names.end(), {"AdmiralBox", "AdmiralDetail"});
    return names;
  }

  // A profile and an inventory (premium currency, admiral points, two fast-build tickets) in
  // user.All text; `profile` ("field: value ...") replaces fields.
  static std::string Records(int ravEzede, const std::string& profile = "", int admiralPoints = 5000) {
    std::vector<std::pair<std::string, std::string>> fields = {
        {"id", "1"},          {"user_id", "1001"},      {"stamina", "40"},       {"max_stamina", "50"},
        {"max_friends", "30"}, {"max_admiral", "100"}, {"max_battleark", "100"}, {"max_blueprint", "10"},
        {"max_material", "500"}};
    std::istringstream in(profile);
    std::string key, value;
    while (in >> key >> value) {
      key.pop_back();  // the colon
      auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == key; });
      if (it != fields.end()) {
        it->second = value;
      } else {
        fields.emplace_back(key, value);
      }
    }
    std::string text = "profile {";
    for (const auto& [k, v] : fields) text += " " + k + ": " + v;
    return text + " } Inventory { items { id: 31 item { item_id: 8 count: " + std::to_string(ravEzede) +
           " } } items { id: 32 item { item_id: 6 count: " +
           std::to_string(admiralPoints) + " } } items { id: 35 item { item_id: 82 count: 2 } } }";
  }
  static int32_t RavEzede() { return api::DataManager::User()->Inventory()->RavEzede(); }
  static std::shared_ptr<api::types::user::Profile> Profile() { return api::DataManager::User()->Profile(); }
  // The currency spends logged: "<item name>:<value>".
  static std::vector<std::string> Spends() {
    std::vector<std::string> out;
    for (const auto& r : engine::platform::AnalyticsSink::Records()) {
      if (r.kind != engine::platform::AnalyticsRecord::Kind::Event || r.name != "spend_virtual_currency") continue;
      std::string item, value;
      for (const auto& p : r.parameters) {
        if (p.name == "item_name") item = std::get<std::string>(p.value);
        if (p.name == "value") value = std::to_string(std::get<int64_t>(p.value));
      }
      out.push_back(item + ":" + value);
    }
    return out;
  }
  std::string LastMessage() {
    auto box = LastDialog();
    return box ? box->spec.message : "";
  }

  std::vector<std::string> sounds;
};

}  // namespace kavro::scenes::shop::testing
