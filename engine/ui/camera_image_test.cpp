// The camera's image hooks: enabled hooks on the camera's node make the target image from what
// was drawn; a material's shader draws through its CPU function, else the picture is copied.
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/media/graphics.h"
#include "engine/media/material.h"
#include "engine/ui/camera.h"

namespace engine::ui {
namespace {

using engine::media::Pixel;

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
  EXPECT_EQ(camera->targetTexture->Pixels()[0].r, 245);
  hook->SetEnabled(false);
  camera->Render();  // a disabled hook leaves the picture as drawn
  EXPECT_EQ(camera->targetTexture->Pixels()[0].r, 245);
  hook->SetEnabled(true);
  hook->material->SetShader(media::Shader::Find("Addressable/Blit"));
  camera->Render();  // a shader without an image function copies
  EXPECT_EQ(camera->targetTexture->Pixels()[0].r, 245);
  media::Shader::ResetRegistry();
  World::Reset();
}

}  // namespace
}  // namespace engine::ui
