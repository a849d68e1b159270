/*
 * Loading and collection start as tasks that the callers do not wait for, so the screen can change
 * while a load is under way. LateUpdate drives the release step each frame.
 */
#include "debug/sandbox/memory_test_behaviour.h"

#include <memory>

#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "framework/addressables_util.h"
#include "framework/game_manager.h"
#include "scenes/story/resource_manager.h"

using kavro::addressable::AddressablesUtil;

void MemoryTest::LoadTest() { engine::Forget(Load()); }

engine::Task<void> MemoryTest::Load() {
  // Checked before the load, so an image already showing a sprite requests nothing.
  if (!Image || Image->sprite) co_return;
  auto sprite = co_await AddressablesUtil::LoadAsset<engine::media::Sprite>(
      AssetName, &adv::manager::ResourceManager::SpriteAtlasLists());
  // A second load started before this one finished keeps the sprite it showed.
  if (!Image || Image->sprite) {
    // The image may have gone or been filled during the wait; the unused sprite is given back here
    // because no field will hold it for ReleaseTest.
    if (sprite) AddressablesUtil::ReleaseAsset(sprite);
    co_return;
  }
  Image->sprite = sprite;
}

void MemoryTest::ReleaseTest() {
  if (Image && Image->sprite) {
    auto sprite = std::move(Image->sprite);
    // Cleared before the release, so the image no longer refers to the sprite when it is handed
    // back.
    Image->sprite = nullptr;
    AddressablesUtil::ReleaseAsset(sprite);
  }
  if (RawImage && RawImage->texture) {
    auto texture = std::move(RawImage->texture);
    RawImage->texture = nullptr;
    AddressablesUtil::ReleaseAsset(texture);
  }
}

void MemoryTest::GCTest() { engine::Forget(core::GameManager::CollectGC()); }

void MemoryTest::LateUpdate() { AddressablesUtil::LastLateUpdate(); }
