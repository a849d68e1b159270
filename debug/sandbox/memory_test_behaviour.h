// A screen for trying asset loading and release: the sprite named `AssetName` is loaded into
// `Image` and released again, and the engine's unused assets can be collected. The end-of-frame
// release step runs every frame, so releases complete here without a screen change.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref_fields.h"
#include "engine/task/task.h"
#include "framework/scene_behaviour.h"

namespace engine::ui {
class Image;
class RawImage;
}  // namespace engine::ui

class MemoryTest : public engine::CloneableComponent<MemoryTest, core::SceneBehaviour> {
 public:
  engine::Ref<engine::ui::Image> Image;
  engine::Ref<engine::ui::RawImage> RawImage;
  std::string AssetName = "luciA02Z";

  // Loads the sprite when `Image` shows none; the raw image is never loaded here.
  void LoadTest();
  // Clears and releases what `Image`, then what `RawImage`, shows.
  void ReleaseTest();
  // Unloads the assets nothing references, then a full collection.
  void GCTest();

  void LateUpdate() override;

  using RefFields = engine::RefFields<&MemoryTest::Image, &MemoryTest::RawImage>;

 private:
  engine::Task<void> Load();
};
