// Loaded assets: clips, textures, sprites, atlases, text. Shared by handle; an asset can be
// destroyed while handles remain, and then reads as gone.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine::media {

enum class AssetType {
  Any,
  AudioClip,
  Texture2D,
  RenderTexture,
  Sprite,
  SpriteAtlas,
  TextAsset,
  Material,
  AnimationClip,
  VideoClip
};

class Asset : public engine::Object {
 public:
  virtual AssetType Type() const = 0;

  // Frees the asset's data; handles stay valid but the asset reads as destroyed.
  void Destroy() {
    if (_destroyed) return;
    _destroyed = true;
    OnDestroy();
  }
  bool IsDestroyed() const { return _destroyed; }

  // The content address it was loaded from; empty for an asset made in code.
  const std::string& Address() const { return _address; }
  void SetAddress(std::string address) { _address = std::move(address); }

 protected:
  virtual void OnDestroy() {}

 private:
  bool _destroyed = false;
  std::string _address;
};

using AssetPtr = std::shared_ptr<Asset>;

// True for a null handle or a destroyed asset.
inline bool IsGone(const Asset* asset) { return asset == nullptr || asset->IsDestroyed(); }

// The text form of an asset reference: "null" when gone, else the name.
inline std::string TextOf(const Asset* asset) { return IsGone(asset) ? "null" : asset->Name(); }

// Whether type `actual` is served to a request for `wanted`.
bool TypeMatches(AssetType wanted, AssetType actual);

class TextAsset : public Asset {
 public:
  explicit TextAsset(std::string text = {}) : _text(std::move(text)) {}
  AssetType Type() const override { return AssetType::TextAsset; }
  const std::string& Text() const { return _text; }

 private:
  std::string _text;
};

}  // namespace engine::media
