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

float Channel(std::uint8_t v) { return v / 255.0f; }
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Pixel Combine(Blend blend, Pixel dst, Pixel src) {
  float sa = Channel(src.a);
  switch (blend) {
    case Blend::Copy:
      return src;
    case Blend::Multiply: {
      auto mul = [&](std::uint8_t d, std::uint8_t s) { return Byte(Channel(d) * (1 - sa + Channel(s) * sa)); };
      return {mul(dst.r, src.r), mul(dst.g, src.g), mul(dst.b, src.b), dst.a};
    }
    case Blend::Alpha:
      break;
  }
  auto mix = [&](std::uint8_t d, std::uint8_t s) { return Byte(Channel(s) * sa + Channel(d) * (1 - sa)); };
  return {mix(dst.r, src.r), mix(dst.g, src.g), mix(dst.b, src.b), Byte(sa + Channel(dst.a) * (1 - sa))};
}

}  // namespace

RenderTexturePtr Graphics::ActiveRenderTexture() { return State().active; }
void Graphics::SetActiveRenderTexture(RenderTexturePtr target) { State().active = std::move(target); }

void Graphics::Blit(const Texture& source, RenderTexture& target) {
  if (!target.IsCreated() || source.Pixels().empty() || source.width() == 0 || source.height() == 0) return;
  for (int y = 0; y < target.height(); ++y) {
    int sy = static_cast<int>(static_cast<long long>(y) * source.height() / target.height());
    for (int x = 0; x < target.width(); ++x) {
      int sx = static_cast<int>(static_cast<long long>(x) * source.width() / target.width());
      target.Pixels()[static_cast<std::size_t>(y) * target.width() + x] =
          source.Pixels()[static_cast<std::size_t>(sy) * source.width() + sx];
    }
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
    for (int col = 0; col < target->width(); ++col) {
      const int tx = columns[static_cast<std::size_t>(col)];
      if (tx < 0) continue;
      out[col] = Combine(blend, out[col], in[tx]);
    }
  }
}

void Graphics::Reset() { State() = GraphicsState{}; }

}  // namespace engine::media

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EngineMedia, "Graphics", [] { ::engine::media::Graphics::Reset(); });
}  // namespace
