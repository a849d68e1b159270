#include "binding/image_loader.h"

namespace core::binder {

namespace {
ImageLoader* installed = nullptr;
}

engine::Task<std::shared_ptr<engine::media::Sprite>> ImageLoader::LoadSprite(const std::string&) {
  return engine::TaskFromResult(std::shared_ptr<engine::media::Sprite>());
}

engine::Task<std::shared_ptr<engine::media::Texture>> ImageLoader::LoadTexture(const std::string&) {
  return engine::TaskFromResult(std::shared_ptr<engine::media::Texture>());
}

void ImageLoader::ReleaseSprite(const std::shared_ptr<engine::media::Sprite>&) {}
void ImageLoader::ReleaseTexture(const std::shared_ptr<engine::media::Texture>&) {}

engine::Task<std::shared_ptr<engine::media::Texture>> ImageLoader::DownloadTexture(const std::string&) {
  return engine::TaskFromResult(std::shared_ptr<engine::media::Texture>());
}

ImageLoader& ImageLoader::Get() {
  static ImageLoader fallback;
  return installed ? *installed : fallback;
}

void ImageLoader::Install(ImageLoader* loader) { installed = loader; }

}  // namespace core::binder
