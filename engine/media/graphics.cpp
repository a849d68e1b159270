#include "engine/media/graphics.h"
#include "base/reset_registry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::media {
namespace {

struct Matrix {
  float left = 0, right = 1, bottom = 0, top = 1;
};

struct GraphicsState {
  RenderTexturePtr active;
  Matrix matrix;
  std::vector<Matrix> stack;
};

GraphicsState& State() {
  static GraphicsState state;
  return state;
}

enum class Blend { Copy, Multiply, Alpha };

Blend BlendOf(const Material* material) {
  if (!material || !material->shader()) return Blend::Alpha;
  const std::string& name = material->shader()->Name();
  if (name == "Addressable/Blit") return Blend::Copy;
  if (name == "Addressable/Multiply") return Blend::Multiply;
  return Blend::Alpha;
}

// Integer forms of the blends: each rounds the exact value to the nearest byte, which never
// falls on a half (the divisors are odd), so they equal the rounded real-valued formulas.
std::uint8_t Mix(int s, int d, int a) { return static_cast<std::uint8_t>((s * a + d * (255 - a) + 127) / 255); }

template <Blend kBlend>
Pixel Combine(Pixel dst, Pixel src) {
  const int sa = src.a;
  switch (kBlend) {
    case Blend::Copy:
      return src;
    case Blend::Multiply: {
      // dst x (1 - sa + s x sa), all in 0..1.
      auto mul = [sa](int d, int s) {
        return static_cast<std::uint8_t>((d * (65025 - 255 * sa + s * sa) + 32512) / 65025);
      };
      return {mul(dst.r, src.r), mul(dst.g, src.g), mul(dst.b, src.b), dst.a};
    }
    case Blend::Alpha:
      break;
  }
  return {Mix(src.r, dst.r, sa), Mix(src.g, dst.g, sa), Mix(src.b, dst.b, sa), Mix(255, dst.a, sa)};
}

// One row: each target column from its source column (-1: outside the rectangle).
template <Blend kBlend>
void DrawRow(Pixel* out, const Pixel* in, const std::vector<int>& columns) {
  for (std::size_t col = 0; col < columns.size(); ++col) {
    const int tx = columns[col];
    if (tx >= 0) out[col] = Combine<kBlend>(out[col], in[tx]);
  }
}

}  // namespace

RenderTexturePtr Graphics::ActiveRenderTexture() { return State().active; }
void Graphics::SetActiveRenderTexture(RenderTexturePtr target) { State().active = std::move(target); }

void Graphics::Blit(const Texture& source, RenderTexture& target) {
  if (!target.IsCreated() || source.Pixels().empty() || source.width() == 0 || source.height() == 0) return;
  std::vector<int> columns(static_cast<std::size_t>(target.width()));
  for (int x = 0; x < target.width(); ++x) {
    columns[static_cast<std::size_t>(x)] =
        static_cast<int>(static_cast<long long>(x) * source.width() / target.width());
  }
  for (int y = 0; y < target.height(); ++y) {
    int sy = static_cast<int>(static_cast<long long>(y) * source.height() / target.height());
    const Pixel* in = &source.Pixels()[static_cast<std::size_t>(sy) * source.width()];
    Pixel* out = &target.Pixels()[static_cast<std::size_t>(y) * target.width()];
    for (int x = 0; x < target.width(); ++x) out[x] = in[columns[static_cast<std::size_t>(x)]];
  }
}

void Graphics::Blit(const Texture& source, RenderTexture& target, const Material& material) {
  const auto& shader = material.shader();
  if (shader && shader->imageFunction()) {
    shader->imageFunction()(source, target, material);
    return;
  }
  Blit(source, target);
}

void Graphics::PushMatrix() { State().stack.push_back(State().matrix); }

void Graphics::PopMatrix() {
  auto& s = State();
  if (s.stack.empty()) return;
  s.matrix = s.stack.back();
  s.stack.pop_back();
}

void Graphics::LoadPixelMatrix(float left, float right, float bottom, float top) {
  State().matrix = {left, right, bottom, top};
}

void Graphics::DrawTexture(Rect screenRect, const Texture& texture, Rect source, int, int, int, int,
                           const Material* material) {
  RenderTexture* target = State().active.get();
  if (!target || !target->IsCreated() || texture.Pixels().empty()) return;
  if (screenRect.width == 0 || screenRect.height == 0) return;
  const Matrix& m = State().matrix;
  const Blend blend = BlendOf(material);
  const int tw = texture.width(), th = texture.height();
  // The source column of each target column, or -1 outside the rectangle.
  std::vector<int> columns(static_cast<std::size_t>(target->width()), -1);
  for (int col = 0; col < target->width(); ++col) {
    float x = m.left + (m.right - m.left) * ((col + 0.5f) / target->width());
    float fx = (x - screenRect.x) / screenRect.width;
    if (fx < 0 || fx >= 1) continue;
    float u = source.x + source.width * fx;
    columns[static_cast<std::size_t>(col)] = std::clamp(static_cast<int>(std::floor(u * tw)), 0, tw - 1);
  }
  for (int row = 0; row < target->height(); ++row) {
    float ny = (row + 0.5f) / target->height();
    float y = m.bottom + (m.top - m.bottom) * ny;
    float fy = (y - screenRect.y) / screenRect.height;
    if (fy < 0 || fy >= 1) continue;
    // The rectangle's low y edge shows the top of the source: upright under a matrix whose y
    // runs downwards, mirrored top to bottom under one whose y runs upwards.
    float v = source.y + source.height * (1 - fy);
    int ty = std::clamp(static_cast<int>(std::floor(v * th)), 0, th - 1);
    Pixel* out = &target->Pixels()[static_cast<std::size_t>(row) * target->width()];
    const Pixel* in = &texture.Pixels()[static_cast<std::size_t>(ty) * tw];
    switch (blend) {
      case Blend::Copy:
        DrawRow<Blend::Copy>(out, in, columns);
        break;
      case Blend::Multiply:
        DrawRow<Blend::Multiply>(out, in, columns);
        break;
      case Blend::Alpha:
        DrawRow<Blend::Alpha>(out, in, columns);
        break;
    }
  }
}

void Graphics::Reset() { State() = GraphicsState{}; }

}  // namespace engine::media

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EngineMedia, "Graphics", [] { ::engine::media::Graphics::Reset(); });
}  // namespace
