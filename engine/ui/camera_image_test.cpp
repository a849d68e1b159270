// The camera's image hooks: enabled hooks on the camera's node make the target image from what
// was drawn; a material's shader draws through its CPU function, else the picture is copied.
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/media/graphics.h"
#include "engine/media/material.h"
#include "engine/ui/camera.h"
#include "engine/ui/ui_system.h"
#include "engine/loop/main_loop.h"

namespace engine::ui {
namespace {

using engine::media::Pixel;

// Inverts nothing by itself: the effect lies in the material's shader. The material must be set
// before the camera renders, as the hook dereferences it.
struct Invert : CloneableComponent<Invert>, ICameraImageHook {
  std::shared_ptr<media::Material> material;
  void OnRenderImage(const media::Texture& source, media::RenderTexture& destination) override {
    media::Graphics::Blit(source, destination, *material);
  }
};

TEST(CameraImageTest, EnabledHooksDrawTheImageThroughTheirMaterial) {
  World::Reset();
  auto shader = media::Shader::Register("Test/Invert", {"strength"});
  shader->SetImageFunction([](const media::Texture& source, media::RenderTexture& target, const media::Material& m) {
    for (size_t i = 0; i < target.Pixels().size(); ++i) {
      Pixel p = source.Pixels()[i];
      // Changes red only, and only with a strength above 0; the other channels pass through.
      if (m.GetFloat("strength") > 0) p.r = static_cast<uint8_t>(255 - p.r);
      target.Pixels()[i] = p;
    }
  });
  Node* node = Node::Create("Camera");
  auto* camera = node->AddComponent<Camera>();
  camera->targetTexture = std::make_shared<media::RenderTexture>(2, 1);
  camera->targetTexture->Pixels()[0] = Pixel{10, 0, 0, 255};
  auto* hook = node->AddComponent<Invert>();
  hook->material = std::make_shared<media::Material>(shader);
  hook->material->SetFloat("strength", 1);

  camera->Render();
  // 255 - 10 = 245, so the hook ran exactly once.
  EXPECT_EQ(camera->targetTexture->Pixels()[0].r, 245);
  hook->SetEnabled(false);
  camera->Render();  // a disabled hook leaves the picture as drawn
  // A second inversion would have brought back 10, so an unchanged 245 shows that the hook was
  // skipped.
  EXPECT_EQ(camera->targetTexture->Pixels()[0].r, 245);
  hook->SetEnabled(true);
  hook->material->SetShader(media::Shader::Find("Addressable/Blit"));
  camera->Render();  // a shader without an image function copies
  EXPECT_EQ(camera->targetTexture->Pixels()[0].r, 245);
  // The registry is shared by the process, so the test's shader would otherwise stay registered
  // for later tests.
  media::Shader::ResetRegistry();
  World::Reset();
}

struct Listener : CloneableComponent<Listener>, ICameraRenderListener {
  // Holds the target as it was during each render, which a later restore does not alter.
  std::vector<media::RenderTexturePtr> seen;
  void OnPostRender(Camera& camera) override { seen.push_back(camera.targetTexture); }
};

TEST(CameraImageTest, ARenderIntoATargetRestoresTheOwnOneAndEachFrameRendersOnlyCamerasThatAskForIt) {
  World::Reset();
  World::AttachToMainLoop();
  // The per-frame render belongs to the UI's end-of-frame pass, so without this the ticks below
  // would not render the camera.
  UISystem::AttachToMainLoop();
  Node* node = Node::Create("Camera");
  auto* camera = node->AddComponent<Camera>();
  auto* listener = node->AddComponent<Listener>();
  auto own = std::make_shared<media::RenderTexture>(4, 4);
  auto once = std::make_shared<media::RenderTexture>(8, 8);
  camera->targetTexture = own;
  camera->RenderInto(once);
  EXPECT_EQ(camera->targetTexture, own);
  ASSERT_EQ(listener->seen.size(), 1u);
  // The listener was told while the passed target was still in place, before the camera got its
  // own back.
  EXPECT_EQ(listener->seen[0], once);
  EXPECT_EQ(camera->Renders().back().target, once);

  MainLoop::Tick(0.016);
  // renderEachFrame is false by default, so the tick renders nothing and the count stays at 1.
  EXPECT_EQ(listener->seen.size(), 1u);
  camera->renderEachFrame = true;
  MainLoop::Tick(0.016);
  MainLoop::Tick(0.016);
  // One render from RenderInto plus one for each of the two ticks.
  EXPECT_EQ(listener->seen.size(), 3u);
  listener->SetEnabled(false);
  MainLoop::Tick(0.016);
  // The camera still renders on this tick; only the disabled listener is passed over.
  EXPECT_EQ(listener->seen.size(), 3u);
  node->SetActive(false);
  // Counts the camera's own records, since the listener is disabled by now and could not show
  // whether a render took place. The count is far below the 64 kept, so another render would raise
  // it.
  const size_t renders = camera->Renders().size();
  MainLoop::Tick(0.016);
  EXPECT_EQ(camera->Renders().size(), renders);
  UISystem::Reset();
  UISystem::DetachFromMainLoop();
  World::Reset();
}

}  // namespace
}  // namespace engine::ui
