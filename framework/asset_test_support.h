// Content fixtures for the asset, sound and settings tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_system.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/media/audio_clip.h"
#include "engine/media/graphics.h"
#include "engine/media/sprite.h"
#include "engine/platform/analytics_sink.h"
#include "framework/addressables_util.h"

namespace kavro::testing {

using engine::media::AssetType;

// A memory catalog registered with the content system, fresh loader state and frame loop.
class ContentFixture {
 public:
  ContentFixture() {
    engine::MainLoop::Reset();
    engine::World::Reset();
    engine::World::AttachToMainLoop();
    engine::content::ContentSystem::Reset();
    kavro::addressable::AddressablesUtil::Reset();
    engine::media::Graphics::Reset();
    engine::platform::AnalyticsSink::Reset();
    catalog = std::make_shared<engine::content::Catalog>("test");
    engine::content::ContentSystem::AddLocator(catalog);
  }
  ~ContentFixture() {
    engine::World::Reset();
    engine::MainLoop::Reset();
    engine::content::ContentSystem::Reset();
    kavro::addressable::AddressablesUtil::Reset();
    engine::media::Graphics::Reset();
    engine::platform::AnalyticsSink::Reset();
  }

  void AddClip(const std::string& address, float length) {
    catalog->Add(address, AssetType::AudioClip, [length] { return std::make_shared<engine::media::AudioClip>(length); });
  }
  void AddText(const std::string& address) {
    catalog->Add(address, AssetType::TextAsset, [] { return std::make_shared<engine::media::TextAsset>("t"); });
  }
  // A sprite filling a w × h texture of one colour.
  void AddSprite(const std::string& address, int w, int h, engine::media::Pixel colour) {
    catalog->Add(address, AssetType::Sprite, [=] { return MakeSprite(w, h, colour); });
  }
  // An atlas holding sprites of one colour by name.
  void AddAtlas(const std::string& address, const std::vector<std::string>& names, engine::media::Pixel colour) {
    catalog->Add(address, AssetType::SpriteAtlas, [=] {
      auto atlas = std::make_shared<engine::media::SpriteAtlas>();
      for (const auto& n : names) atlas->Add(n, *MakeSprite(2, 2, colour));
      return atlas;
    });
  }

  static engine::media::SpritePtr MakeSprite(int w, int h, engine::media::Pixel colour) {
    auto texture = std::make_shared<engine::media::Texture2D>(w, h);
    texture->Fill(colour);
    return engine::media::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)});
  }

  // Texts of the warnings and errors sent to the crash log.
  static std::vector<std::string> CrashLog() {
    std::vector<std::string> out;
    for (const auto& r : engine::platform::AnalyticsSink::Records()) {
      if (r.kind == engine::platform::AnalyticsRecord::Kind::CrashLog) out.push_back(r.name);
    }
    return out;
  }

  std::shared_ptr<engine::content::Catalog> catalog;
};

}  // namespace kavro::testing
