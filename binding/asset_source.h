// How the image binders load and give back pictures. The asset loader installs its own;
// until then loads find nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/task/task.h"
#include "engine/ui/graphic.h"

namespace core::binder {

class ImageLoader {
 public:
  virtual ~ImageLoader() = default;
  // A counted sprite by address; null when there is none.
  virtual engine::Task<std::shared_ptr<engine::media::Sprite>> LoadSprite(const std::string& address);
  // A counted texture by address; "+"-joined layers are composed into one.
  virtual engine::Task<std::shared_ptr<engine::media::Texture>> LoadTexture(const std::string& address);
  // Gives back one count of a loaded sprite or texture.
  virtual void ReleaseSprite(const std::shared_ptr<engine::media::Sprite>& sprite);
  virtual void ReleaseTexture(const std::shared_ptr<engine::media::Texture>& texture);
  // Downloads and decodes a picture; null on a network failure. The caller owns the result.
  virtual engine::Task<std::shared_ptr<engine::media::Texture>> DownloadTexture(const std::string& uri);

  // The installed loader (a default that finds nothing when none is installed).
  static ImageLoader& Get();
  // Installs `loader` (not owned); null restores the default.
  static void Install(ImageLoader* loader);
};

}  // namespace core::binder
