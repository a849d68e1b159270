// Where the asset binders get their pictures and clips: the counted asset loader by default,
// replaceable for tests.
#pragma once

#include <memory>
#include <string>

#include "engine/media/audio_clip.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/task/task.h"

namespace core::binder {

class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // A counted sprite by address; null when there is none.
  virtual engine::Task<engine::media::SpritePtr> LoadSprite(const std::string& address);
  // A counted texture by address; "+"-joined layers are composed into one.
  virtual engine::Task<engine::media::TexturePtr> LoadTexture(const std::string& address);
  virtual engine::Task<engine::media::AudioClipPtr> LoadAudioClip(const std::string& address);
  // Gives back one count of a loaded asset.
  virtual void ReleaseSprite(const engine::media::SpritePtr& sprite);
  virtual void ReleaseTexture(const engine::media::TexturePtr& texture);
  virtual void ReleaseAudioClip(const engine::media::AudioClipPtr& clip);
  // Downloads and decodes a PNG picture; null on a network failure or a body that is not one.
  // The caller owns the result.
  virtual engine::Task<engine::media::TexturePtr> DownloadTexture(const std::string& uri);

  // The installed source (the asset loader when none is installed).
  static AssetSource& Get();
  // Installs `source` (not owned); null restores the default.
  static void Install(AssetSource* source);
};

}  // namespace core::binder
