// Speed of the story slots: composing three 1024 x 1024 layers (one multiplied) the loader
// already holds into a new composite, and one frame of 16 slots each running a show tween and
// a float.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_system.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/platform/scoped_data_root.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"
#include "framework/adv_start_fields.h"
#include "framework/save_manager.h"
#include "framework/user_settings_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/presentation/story_layout.h"
#include "scenes/story/recording_presentation.h"
#include "scenes/story/resource_manager.h"

namespace {

// A fresh story scene for each benchmark. The global systems are reset before anything is created,
// so that no state of an earlier benchmark is carried into the next.
struct Stage {
  explicit Stage(int count) {
    engine::MainLoop::Reset();
    engine::World::Reset();
    engine::World::AttachToMainLoop();
    engine::content::ContentSystem::Reset();
    kavro::addressable::AddressablesUtil::Reset();
    core::AdvStartFields::Reset();
    adv::manager::SaveManager::Reset();
    adv::manager::ResourceManager::Reset();
    catalog = std::make_shared<engine::content::Catalog>("bench");
    // Each picture is made by its callback and filled with one half-transparent colour, so no
    // files are read.
    for (const char* name : {"base", "face", "shade"}) {
      catalog->Add(std::string("Adv/Bustshot/") + name + ".png", engine::media::AssetType::Sprite, [] {
        auto t = std::make_shared<engine::media::Texture2D>(1024, 1024);
        t->Fill({200, 100, 50, 200});
        return engine::media::Sprite::Create(t, {0, 0, 1024, 1024});
      });
    }
    engine::content::ContentSystem::AddLocator(catalog);
    // Comes after the catalog has been added as a locator, so that the bench pictures can be in
    // the list.
    adv::manager::ResourceManager::LoadAddressableFileList();
    settingsNode = engine::Node::Create("Settings");
    settingsNode->AddComponent<core::UserSettingsManager>();
    root = engine::Node::Create("ADVScene");
    // The scene stays inactive until the manager has its presentation and slots; they are in place
    // when the manager becomes active.
    root->SetActive(false);
    manager = root->AddComponent<adv::manager::ADVManager>();
    manager->presentation = recording.Bundle();
    engine::Node* stage = engine::Node::Create("Stage", root);
    stage->AddComponent<engine::RectTransform>()->SetSizeDelta({1280, 720});
    slots = adv::BuildBustshots(stage, count, 0);
    manager->presentation.bustshots = slots;
    root->SetActive(true);
    // One frame lets start-up work finish outside the measured loop.
    engine::MainLoop::Tick(1.0 / 60);
  }
  ~Stage() {
    // The static Instance refers to a component of the world that is torn down on the next line.
    core::UserSettingsManager::Instance = nullptr;
    engine::World::Reset();
    engine::MainLoop::Reset();
    engine::content::ContentSystem::Reset();
    kavro::addressable::AddressablesUtil::Reset();
  }
  engine::platform::ScopedDataRoot dataRoot;
  std::shared_ptr<engine::content::Catalog> catalog;
  adv::manager::RecordingPresentation recording;
  engine::Node* settingsNode = nullptr;
  engine::Node* root = nullptr;
  adv::manager::ADVManager* manager = nullptr;
  adv::BustshotManager* slots = nullptr;
};

// The pictures are held in `held` for the whole run, so the loop measures composing, not loading.
// The frame after each SetLayers call is part of the measured time.
void BM_ComposeThreeLargeLayers(benchmark::State& state) {
  Stage stage(1);
  adv::BustshotController* slot = stage.slots->GetBustshot(0);
  // The loader holds the pictures: a reference kept by the bench.
  std::vector<engine::Task<engine::media::TexturePtr>> held;
  for (const char* name : {"base", "face", "shade"}) held.push_back(adv::manager::ResourceManager::LoadTexture(name, true));
  // The leading asterisk marks the layer that is multiplied.
  const std::vector<std::string> layers{"base", "face", "*shade"};
  for (auto _ : state) {
    auto task = slot->SetLayers(layers, 0, -1, -1, 1, 0, 1, false);
    benchmark::DoNotOptimize(task.IsCompleted());
    engine::MainLoop::Tick(1.0 / 60);
  }
}
BENCHMARK(BM_ComposeThreeLargeLayers)->Unit(benchmark::kMillisecond);

void BM_FrameOfSixteenMovingSlots(benchmark::State& state) {
  Stage stage(16);
  for (int i = 0; i < 16; ++i) {
    adv::BustshotController* slot = stage.slots->GetBustshot(i);
    // Slots switch themselves off in Start, and have to be active for their tweens to count.
    slot->GetNode()->SetActive(true);
    slot->Float(10, 10, {1, 0, 0}, 1000);
  }
  int frame = 0;
  for (auto _ : state) {
    // Every slot runs a show tween: a long one, restarted before it ends.
    if (frame++ % 5000 == 0) {
      state.PauseTiming();
      for (int i = 0; i < 16; ++i) {
        adv::BustshotController* slot = stage.slots->GetBustshot(i);
        adv::manager::BustshotShowArgs a;
        a.dx = 100;
        a.duration = 1000;
        a.ease = [](float t) { return t; };
        engine::Forget(slot->Show(a));
      }
      // Show waits for a frame before its tween begins. These frames run while timing is paused,
      // so that the measured ones contain only moving slots.
      for (int f = 0; f < 3; ++f) engine::MainLoop::Tick(1.0 / 60);
      state.ResumeTiming();
    }
    engine::MainLoop::Tick(1.0 / 60);
  }
}
BENCHMARK(BM_FrameOfSixteenMovingSlots)->Unit(benchmark::kMicrosecond);

}  // namespace

