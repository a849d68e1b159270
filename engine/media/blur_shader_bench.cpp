/*
 * Times repeated blurs of one picture through Graphics::Blit; the picture, target and material are
 * built once, outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include "engine/media/blur_shader.h"
#include "engine/media/graphics.h"
#include "engine/media/material.h"
#include "engine/media/texture.h"

namespace {

using engine::media::Pixel;

// One blur pass of a 2048 x 2048 standing picture into its 3072 x 3072 target, with the blur
// tool's parameters.
void BM_BlurPass(benchmark::State& state) {
  engine::media::Texture2D picture(2048, 2048);
  for (int y = 0; y < 2048; ++y) {
    for (int x = 0; x < 2048; ++x) {
      // Diagonal bands of 64-pixel tiles, one in three transparent, give the blur both empty and
      // opaque input.
      picture.SetPixel(x, y, (x / 64 + y / 64) % 3 == 0 ? Pixel{} : Pixel{200, 120, 40, 255});
    }
  }
  engine::media::RenderTexture target(3072, 3072);
  engine::media::Material material(engine::media::Shader::Find(engine::media::kBlurShaderName));
  // 2048 x 1.5 = 3072, so the picture is drawn at its own size with a 512-pixel margin.
  material.SetFloat("_scale", 1.5f);
  material.SetFloat("_alpha", 0.2f);
  material.SetFloat("_accuracy", 5);
  material.SetFloat("_size", 5);
  for (auto _ : state) {
    engine::media::Graphics::Blit(picture, target, material);
    benchmark::DoNotOptimize(target.Pixels().data());
  }
}
BENCHMARK(BM_BlurPass)->Unit(benchmark::kMillisecond);

}  // namespace
