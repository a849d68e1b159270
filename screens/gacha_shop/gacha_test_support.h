// The gacha screens through the navigator against the devserver (the shop's fixture): the
// units a draw answers, the paying entry, stand-ins for the screens a test does not follow.
#pragma once

#include <string>
#include <vector>

#include "data/user/admiral_voice_unlock_manager.h"
#include "engine/content/content_system.h"
#include "engine/media/audio_clip.h"
#include "engine/task/when_all.h"
#include "framework/sound_test_support.h"
#include "screens/gacha_shop/shop_layouts.h"
#include "screens/gacha_shop/shop_test_support.h"

namespace kavro::scenes::shop::testing {

namespace user = api::types::user;

class GachaTest : public ShopScreenTest {
 public:
  void SetUp() override {
    ShopScreenTest::SetUp();
    RegisterGachaScenes();
    // Music channels and the clips the gacha screens play, each named after its music.
    channels = std::make_unique<kavro::testing::SoundChannels>(1);
    core::SoundManager::OnSystemSE = [this](const std::string& address) { sounds.push_back(address); };
    catalog = std::make_shared<engine::content::Catalog>("gacha");
    for (const char* address : {"Bgm/M03", "Bgm/M54.wav", "Bgm/M54short"})
      catalog->Add(address, engine::media::AssetType::AudioClip, [address] {
        const std::string name(address);
        auto clip = std::make_shared<engine::media::AudioClip>(60.0f);
        clip->SetName(name.substr(4, name.find('.') - 4));
        return clip;
      });
    engine::content::ContentSystem::AddLocator(catalog);
  }
  void TearDown() override {
    engine::content::ContentSystem::RemoveLocator(catalog);
    channels.reset();
    user::AdmiralVoiceUnlockManager::Reset();
    ShopScreenTest::TearDown();
  }
  // The shop's fixture from Home, then the screen at `address` opened with `data` (the
  // server's records kept for Sent).
  void Open(const std::string& address, const std::string& records, nlohmann::json config,
            std::shared_ptr<core::SceneData> data) {
    Arrive("Home", records, std::move(config));
    core::SoundManager::StopBGM(0);
    Frames(2);
    engine::platform::AnalyticsSink::Clear();
    Run(core::GameManager::NextScene(address, std::move(data), core::GameManager::LoadingType::Fast));
    Settle();
  }
  // What the next draw answers (user.All text of user_api_response), and its results.
  static std::string Drawn(const std::string& items) { return " user_api_response { gacha {" + items + " } }"; }
  static std::string Admiral(int id) { return " items { admiral_id: " + std::to_string(id) + " }"; }
  static std::string Battleark(int id) { return " items { battleark_id: " + std::to_string(id) + " }"; }
  // An inventory entry as a screen passes it on.
  static std::shared_ptr<user::Inventory> Entry(int64_t id, int32_t item) {
    auto entry = std::make_shared<user::Inventory>();
    entry->SetId(id);
    entry->MutableItem().SetItemId(item);
    return entry;
  }
  // Error logs that hold `text`.
  static int ErrorsLogged(const std::string& text) {
    int n = 0;
    for (const auto& r : engine::platform::AnalyticsSink::Records())
      if (r.kind == engine::platform::AnalyticsRecord::Kind::CrashLog && r.name.find(text) != std::string::npos) ++n;
    return n;
  }


  // The music on channel 0 ("M54", "M54short", "M03"), or empty.
  static std::string Music() {
    auto* bgm = core::SoundManager::GetBGM(0);
    if (!bgm) return "";
    auto clip = bgm->audioSource ? bgm->audioSource->clip : nullptr;
    return clip && bgm->audioSource->isPlaying() ? clip->Name() : "";
  }

  std::unique_ptr<kavro::testing::SoundChannels> channels;
  std::shared_ptr<engine::content::Catalog> catalog;
};

}  // namespace kavro::scenes::shop::testing
