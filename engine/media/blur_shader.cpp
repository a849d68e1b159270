/*
 * Blurs a picture on the CPU by placing it in the target's centre, summing colour and alpha along
 * rows, then summing those sums along columns. Colours stay multiplied by alpha until the last
 * step, where dividing by the summed alpha restores them. The shader object made at the end
 * carries this as its image function, which Graphics::Blit calls with the material holding the
 * parameters.
 */
#include "engine/media/blur_shader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/media/material.h"

namespace engine::media {
namespace {

// Alpha-premultiplied colour sums.
struct Sum {
  // 32 bits hold a full kernel up to radius 128: 257 x 257 opaque white taps sum to 4294836225,
  // just under 2^32.
  uint32_t r = 0, g = 0, b = 0, a = 0;
  void Add(const Sum& s) { r += s.r, g += s.g, b += s.b, a += s.a; }
  void Sub(const Sum& s) { r -= s.r, g -= s.g, b -= s.b, a -= s.a; }
};

// Box sums of `count` values spaced `stride` apart: out[i] = sum of in[i + k * step * stride]
// for k in [-radius, radius], values outside [0, count) counting as zero.
void BoxPass(const Sum* in, Sum* out, int count, int stride, int radius, int step) {
  // Elements `step` apart form separate chains: with count 5 and step 2, start 0 covers 0, 2, 4
  // and start 1 covers 1, 3.
  for (int start = 0; start < std::min(step, count); ++start) {
    const int n = (count - start + step - 1) / step;
    Sum window;
    for (int k = 0; k <= std::min(radius, n - 1); ++k) window.Add(in[(start + k * step) * stride]);
    for (int j = 0; j < n; ++j) {
      out[(start + j * step) * stride] = window;
      // Sliding the window costs one add and one subtract whatever the radius. The subtract
      // rereads an input whose output is already written, so `in` and `out` must not overlap.
      if (j + radius + 1 < n) window.Add(in[(start + (j + radius + 1) * step) * stride]);
      if (j - radius >= 0) window.Sub(in[(start + (j - radius) * step) * stride]);
    }
  }
}

void Blur(const Texture& source, RenderTexture& target, const Material& material) {
  const int w = target.width(), h = target.height();
  if (w <= 0 || h <= 0 || target.Pixels().empty() || source.Pixels().empty()) return;
  const float scale = std::max(1.0f, material.GetFloat("_scale"));
  const int radius = std::max(0, static_cast<int>(material.GetFloat("_size")));
  const int step = std::max(1, static_cast<int>(material.GetFloat("_accuracy")));
  const float gain = material.GetFloat("_alpha") * static_cast<float>(2 * radius + 1);
  const float drawnW = static_cast<float>(w) / scale, drawnH = static_cast<float>(h) / scale;
  const float left = (static_cast<float>(w) - drawnW) / 2, bottom = (static_cast<float>(h) - drawnH) / 2;
  const int sw = source.width(), sh = source.height();

  // The source column of each target column, -1 outside the drawn area.
  std::vector<int> column(w);
  // Samples at pixel centres: for a 2048-wide source in a 3072-wide target at scale 1.5, left is
  // 512, so x 511 gives -1 and x 512 gives column 0.
  for (int x = 0; x < w; ++x) {
    const float u = (static_cast<float>(x) + 0.5f - left) / drawnW;
    column[x] = u >= 0 && u < 1 ? std::min(sw - 1, static_cast<int>(u * static_cast<float>(sw))) : -1;
  }
  std::vector<Sum> placed(w), across(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const float v = (static_cast<float>(y) + 0.5f - bottom) / drawnH;
    const int row = v >= 0 && v < 1 ? std::min(sh - 1, static_cast<int>(v * static_cast<float>(sh))) : -1;
    for (int x = 0; x < w; ++x) {
      // The buffer is reused for each row, so skipped pixels must be cleared first.
      placed[x] = {};
      if (row < 0 || column[x] < 0) continue;
      const Pixel p = source.Pixels()[static_cast<size_t>(row) * sw + column[x]];
      placed[x] = {uint32_t{p.r} * p.a, uint32_t{p.g} * p.a, uint32_t{p.b} * p.a, p.a};
    }
    BoxPass(placed.data(), across.data() + static_cast<size_t>(y) * w, w, 1, radius, step);
  }
  std::vector<Sum> column_in(h), column_out(h);
  // Taps beyond the edge still count here, so alpha fades towards the borders.
  const float taps = static_cast<float>((2 * radius + 1) * (2 * radius + 1));
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) column_in[y] = across[static_cast<size_t>(y) * w + x];
    BoxPass(column_in.data(), column_out.data(), h, 1, radius, step);
    for (int y = 0; y < h; ++y) {
      const Sum& s = column_out[y];
      Pixel& out = target.Pixels()[static_cast<size_t>(y) * w + x];
      // No alpha means no colour to recover, and the divisions below would be by zero.
      if (s.a == 0) {
        out = {};
        continue;
      }
      const float alpha = std::min(1.0f, static_cast<float>(s.a) / taps / 255.0f * gain);
      out = {static_cast<uint8_t>(s.r / s.a), static_cast<uint8_t>(s.g / s.a), static_cast<uint8_t>(s.b / s.a),
             static_cast<uint8_t>(std::lround(alpha * 255.0f))};
    }
  }
}

}  // namespace

std::shared_ptr<Shader> MakeBlurShader() {
  auto shader = std::make_shared<Shader>(kBlurShaderName, std::vector<std::string>{"_scale", "_alpha", "_accuracy", "_size"});
  shader->SetImageFunction(Blur);
  return shader;
}

}  // namespace engine::media
