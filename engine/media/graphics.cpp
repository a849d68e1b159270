#include "engine/media/graphics.h"
#include "base/reset_registry.h"

#include <algorithm>
#include <cmath>
#include <optional>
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

// x / 255 for x up to 65535 + 255 by shifts and adds, which vectorize.
[[gnu::always_inline]] inline unsigned Div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// x / 65025 for x below 2^24, by a multiplication.
[[gnu::always_inline]] inline unsigned Div65025(unsigned x) {
  return static_cast<unsigned>((static_cast<std::uint64_t>(x) * 16909061u) >> 40);
}

// Integer forms of the blends: each rounds the exact value to the nearest byte, which never
// falls on a half (the divisors are odd), so they equal the rounded real-valued formulas.
[[gnu::always_inline]] inline std::uint8_t Mix(unsigned s, unsigned d, unsigned a) {
  return static_cast<std::uint8_t>(Div255(s * a + d * (255 - a) + 127));
}

template <Blend kBlend>
[[gnu::always_inline]] inline Pixel Combine(Pixel dst, Pixel src) {
  const unsigned sa = src.a;
  switch (kBlend) {
    case Blend::Copy:
      return src;
    case Blend::Multiply: {
      // dst x (1 - sa + s x sa), all in 0..1.
      auto mul = [sa](unsigned d, unsigned s) {
        return static_cast<std::uint8_t>(Div65025(d * (65025 - 255 * sa + s * sa) + 32512));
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

// A row whose columns read consecutive source columns: no lookup, so the loop vectorizes.
template <Blend kBlend>
void DrawSpan(Pixel* out, const Pixel* in, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = Combine<kBlend>(out[i], in[i]);
}

// The target columns [first, first + count) that read source columns from columns[first] on,
// one each, when that is the whole of `columns`' mapping.
struct Span {
  std::size_t first = 0, count = 0;
};
std::optional<Span> ConsecutiveSpan(const std::vector<int>& columns) {
  std::size_t first = 0;
  while (first < columns.size() && columns[first] < 0) ++first;
  std::size_t end = first;
  while (end < columns.size() && columns[end] == columns[first] + static_cast<int>(end - first)) ++end;
  for (std::size_t col = end; col < columns.size(); ++col) {
    if (columns[col] >= 0) return std::nullopt;
  }
  return Span{first, end - first};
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
  const std::size_t width = static_cast<std::size_t>(target.width());
  int previous = -1;
  for (int y = 0; y < target.height(); ++y) {
    int sy = static_cast<int>(static_cast<long long>(y) * source.height() / target.height());
    Pixel* out = &target.Pixels()[static_cast<std::size_t>(y) * width];
    // An enlarged picture repeats its rows: the row above is this one.
    if (sy == previous) {
      std::copy_n(out - width, width, out);
      continue;
    }
    previous = sy;
    const Pixel* in = &source.Pixels()[static_cast<std::size_t>(sy) * source.width()];
    for (std::size_t x = 0; x < width; ++x) out[x] = in[columns[x]];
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
  const std::optional<Span> span = ConsecutiveSpan(columns);
  if (span && span->count == 0) return;  // no column inside the rectangle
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
    if (span) {
      out += span->first;
      in += columns[span->first];
      switch (blend) {
        case Blend::Copy:
          std::copy_n(in, span->count, out);
          break;
        case Blend::Multiply:
          DrawSpan<Blend::Multiply>(out, in, span->count);
          break;
        case Blend::Alpha:
          DrawSpan<Blend::Alpha>(out, in, span->count);
          break;
      }
      continue;
    }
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
