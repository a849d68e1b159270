// Textures as CPU pixel buffers. Pixels are stored row by row from the bottom row up, so that
// (x, y) = (0, 0) is the bottom-left corner, as texture coordinates run.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/rect.h"
#include "engine/media/asset.h"

namespace engine::media {

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

// Raised when the pixels of an unreadable texture are read.
class UnreadableTextureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How texture coordinates outside 0 to 1 are read.
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

class Texture : public Asset {
 public:
  Texture(int width, int height);

  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  int width() const { return _width; }
  int height() const { return _height; }

  // Out-of-range coordinates are clamped to the edge. Throws UnreadableTextureError when the
  // texture is not readable or its storage has been released.
  Pixel GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Pixel p);
  bool IsReadable() const { return _readable && !_pixels.empty(); }
  void SetReadable(bool readable) { _readable = readable; }

  std::vector<Pixel>& Pixels() { return _pixels; }
  const std::vector<Pixel>& Pixels() const { return _pixels; }

 protected:
  void FreePixels() { std::vector<Pixel>().swap(_pixels); }
  void OnDestroy() override { FreePixels(); }

 private:
  int _width;
  int _height;
  bool _readable = true;
  std::vector<Pixel> _pixels;
};

// How a texture stores its pixels: RGB24 keeps no alpha (it reads as opaque).
enum class TextureFormat { RGBA32 = 0, RGB24 = 1 };

class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false)
      : Texture(width, height), _format(format), _mipChain(mipChain) {}
  AssetType Type() const override { return AssetType::Texture2D; }
  TextureFormat format() const { return _format; }
  bool mipChain() const { return _mipChain; }
  // Fills every pixel with `p`.
  void Fill(Pixel p);
  // Copies the `source` rectangle (pixels, from the bottom left) of the active render target to
  // (destX, destY) here; pixels outside either are skipped. Without an active target, the
  // headless screen has nothing drawn: the rectangle reads as opaque black.
  void ReadPixels(Rect source, int destX, int destY);
  // Hands the pixels to the drawing side; counted, as nothing else happens headless.
  void Apply() { ++_applies; }
  int ApplyCount() const { return _applies; }

 private:
  TextureFormat _format;
  bool _mipChain;
  int _applies = 0;
};

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Shadowmap = 3, RGB565 = 4 };

class RenderTexture : public Texture {
 public:
  // `depth`: bits of the depth buffer (0, 16, 24 or 32).
  RenderTexture(int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32)
      : Texture(width, height), _depth(depth), _format(format) {}
  AssetType Type() const override { return AssetType::RenderTexture; }
  int depth() const { return _depth; }
  RenderTextureFormat format() const { return _format; }
  // Frees the pixel storage; the texture object stays until destroyed.
  void Release() { FreePixels(); }
  bool IsCreated() const { return !Pixels().empty(); }

 private:
  int _depth = 0;
  RenderTextureFormat _format = RenderTextureFormat::ARGB32;
};

using TexturePtr = std::shared_ptr<Texture>;
using Texture2DPtr = std::shared_ptr<Texture2D>;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine::media
