// A story stage with portrait and sprite slots over pictures held in memory, stepped frame by
// frame, for the slot tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content_system.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"
#include "scenes/story/presentation/bustshot_manager.h"
#include "scenes/story/presentation/story_layout.h"
#include "scenes/story/story_test_support.h"

namespace adv::testing {

inline constexpr double kSlotDt = 1.0 / 20;
using engine::media::Pixel;

class BustshotFixture : public manager::testing::StoryFixture {
 protected:
  BustshotFixture() {
    AddPicture("base", 8, 10, {255, 0, 0, 255});
    AddPicture("face", 8, 10, {0, 0, 255, 128});
  }
  // Starts the story and lays out the stage; the slots hide on the first frame.
  void SetUpStage(int portraits = 2, int sprites = 2) {
    manager::ResourceManager::LoadAddressableFileList();
    Start("bgm hold\n");
    stage = engine::Node::Create("Stage", root);
    stage->AddComponent<engine::RectTransform>()->SetSizeDelta({1280, 720});
    slots = BuildBustshots(stage, portraits, sprites);
    manager->presentation.bustshots = slots;
    Frames(1, kSlotDt);
  }
  // A picture of one colour, `w` by `h`; an optional second colour fills its top half.
  void AddPicture(const std::string& name, int w, int h, Pixel colour, std::optional<Pixel> top = std::nullopt,
                  std::optional<Pixel> left = std::nullopt) {
    catalog->Add("Adv/Bustshot/" + name + ".png", engine::media::AssetType::Sprite, [=] {
      auto t = std::make_shared<engine::media::Texture2D>(w, h);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          Pixel p = colour;
          if (top && y >= h / 2) p = *top;
          if (left && x < w / 2) p = *left;
          t->SetPixel(x, y, p);
        }
      }
      return engine::media::Sprite::Create(t, {0, 0, static_cast<float>(w), static_cast<float>(h)});
    });
  }
  static manager::BustshotShowArgs Args(std::optional<std::vector<std::string>> files, int x = 0, int y = 0,
                                        float duration = 0) {
    manager::BustshotShowArgs a;
    a.filenames = std::move(files);
    a.ix = static_cast<float>(x);
    a.iy = static_cast<float>(y);
    a.duration = duration;
    a.ease = [](float t) { return t; };
    a.isSetX = a.isSetY = a.isSetZ = true;
    return a;
  }
  // Shows a hidden portrait as the portrait command does (from alpha 0), `frames` frames on.
  void ShowNow(BustshotController* slot, manager::BustshotShowArgs a, int frames = 4) {
    if (!slot->IsActive()) slot->SetAlpha(0);
    engine::Forget(slot->Show(std::move(a)));
    Frames(frames, kSlotDt);
  }
  BustshotController* Portrait(int i) { return slots->GetBustshot(i); }
  BustshotController* Sprite(int i) { return slots->GetSprite(i); }
  static Pixel At(const BustshotController* slot, int x, int y) { return slot->Texture->GetPixel(x, y); }
  // Pictures loaded and not yet released: content, and the textures made of loaded sprites.
  static int Loaded() {
    kavro::addressable::AddressablesUtil::LastLateUpdate();
    return engine::content::ContentSystem::LoadedCount() + kavro::addressable::AddressablesUtil::RenderTextureCount();
  }

  engine::Node* stage = nullptr;
  BustshotManager* slots = nullptr;
};

}  // namespace adv::testing
