// The blur shader's kernel on a one-row picture with a single opaque pixel.
#include "engine/media/blur_shader.h"

#include <gtest/gtest.h>

#include "engine/media/graphics.h"
#include "engine/media/material.h"
#include "engine/media/texture.h"

namespace engine::media {
namespace {

TEST(BlurShaderTest, TapsSpreadTheMeanAlphaAndKeepTheColour) {
  const struct {
    float accuracy, size, alpha;
    uint8_t expected[5];  // alpha of each pixel; colour stays red where any
  } cases[] = {
      {1, 1, 0.2f, {0, 17, 17, 17, 0}},   // 3 x 3 taps: 1/9 x 0.2 x 3
      {2, 1, 0.2f, {17, 0, 17, 0, 17}},   // taps two pixels apart
      {1, 0, 1.0f, {0, 0, 255, 0, 0}},    // a single tap copies
      {1, 2, 1.0f, {51, 51, 51, 51, 51}}, // 5 x 5 taps: 1/25 x 5
  };
  auto shader = Shader::Find(kBlurShaderName);
  ASSERT_TRUE(shader);
  for (const auto& c : cases) {
    Texture2D picture(5, 1);
    picture.SetPixel(2, 0, {255, 0, 0, 255});
    RenderTexture target(5, 1);
    Material material(shader);
    material.SetFloat("_scale", 1);
    material.SetFloat("_alpha", c.alpha);
    material.SetFloat("_accuracy", c.accuracy);
    material.SetFloat("_size", c.size);
    Graphics::Blit(picture, target, material);
    for (int x = 0; x < 5; ++x) {
      const Pixel p = target.GetPixel(x, 0);
      EXPECT_EQ(p.a, c.expected[x]) << "accuracy " << c.accuracy << " size " << c.size << " x " << x;
      if (p.a) {
        EXPECT_EQ(p.r, 255);
      }
    }
  }
}

}  // namespace
}  // namespace engine::media
