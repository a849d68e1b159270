// Binders that show loaded pictures: a sprite on an image, a (layered) texture on a raw
// image, a downloaded picture. Each loads only when its resolved address changes and holds at
// most one loaded asset.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "binding/data_binder.h"
#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/graphic.h"
#include "framework/audio_data.h"

namespace core::binder {

class ImageBinder : public engine::CloneableComponent<ImageBinder, binding::DataBinder> {
 public:
  ImageBinder();
  ImageBinder(const ImageBinder& other);
  ~ImageBinder() override;

  std::string AssetPath;
  std::string AssetName;
  bool NativeSize = false;
  bool CustomPivot = false;

  std::string AssetAddress() const { return AssetPath + AssetName; }
  // Gives back the held sprite; with `clear` also hides the image and takes the sprite off.
  void Release(bool clear);
  virtual void SetNativeSize(const std::shared_ptr<engine::media::Sprite>& sprite);
  virtual void SetCustomPivot(const std::shared_ptr<engine::media::Sprite>& sprite);

  engine::Task<void> InitializeAsync() override;
  engine::Task<void> ReleaseAsync() override;
  engine::Task<void> LoadAsync() override;
  engine::Task<void> UnloadAsync() override;
  engine::Task<void> RebuildAsync() override;
  void OnDestroy() override;

  // The colour that hides the image while it shows nothing it loaded.
  static constexpr engine::Color kClearColor{0.75f, 0.5f, 0.25f, 0};
  const std::optional<std::string>& CurrentAssetAddress() const { return _currentAssetAddress; }
  const std::shared_ptr<engine::media::Sprite>& HeldSprite() const { return _addressableAsset; }

 protected:
  engine::ui::Image* Image();
  engine::RectTransform* Rect();
  void Hide();
  void Restore();

 private:
  engine::Ref<engine::ui::Image> _image;
  engine::Ref<engine::RectTransform> _rect;
  std::optional<std::string> _currentAssetAddress;
  std::optional<std::string> _requestedAddress;  // the latest address asked for
  std::shared_ptr<engine::media::Sprite> _addressableAsset;
  engine::Color _originalColor{0, 0, 0, 0};
 public:
  using RefFields = engine::RefFields<&ImageBinder::_image, &ImageBinder::_rect>;
};

class RawImageBinder : public engine::CloneableComponent<RawImageBinder, binding::DataBinder> {
 public:
  RawImageBinder() = default;
  RawImageBinder(const RawImageBinder& other);

  std::string AssetPath;
  std::string AssetName;
  bool NativeSize = false;

  // AssetPath + AssetName with AssetPath put before every "+"-joined layer.
  std::string AssetAddress() const;
  void Release();
  virtual void SetNativeSize(const std::shared_ptr<engine::media::Texture>& texture);

  engine::Task<void> ReleaseAsync() override;
  engine::Task<void> RebuildAsync() override;
  void OnDestroy() override;

  const std::shared_ptr<engine::media::Texture>& HeldTexture() const { return _addressableAsset; }

 private:
  engine::ui::RawImage* RawImage();
  engine::Ref<engine::ui::RawImage> _rawImage;
  engine::Ref<engine::RectTransform> _rect;
  std::optional<std::string> _currentAssetAddress;
  std::optional<std::string> _requestedAddress;
  std::shared_ptr<engine::media::Texture> _addressableAsset;
 public:
  using RefFields = engine::RefFields<&RawImageBinder::_rawImage, &RawImageBinder::_rect>;
};

class WebImageBinder : public engine::CloneableComponent<WebImageBinder, binding::DataBinder> {
 public:
  WebImageBinder() = default;
  WebImageBinder(const WebImageBinder& other);

  std::string Uri;
  bool NativeSize = false;

  engine::Task<void> ReleaseAsync() override;
  engine::Task<void> RebuildAsync() override;

  const std::shared_ptr<engine::media::Texture>& Downloaded() const { return _prevTexture; }

 private:
  engine::ui::Image* Image();
  engine::Ref<engine::ui::Image> _image;
  std::optional<std::string> _currentUri;
  std::shared_ptr<engine::media::Texture> _prevTexture;
  std::shared_ptr<engine::media::Sprite> _prevSprite;
 public:
  using RefFields = engine::RefFields<&WebImageBinder::_image>;
};

// Fills the AudioData component on its object with the clip at its address.
class AudioDataBinder : public engine::CloneableComponent<AudioDataBinder, binding::DataBinder> {
 public:
  AudioDataBinder();
  ~AudioDataBinder() override;
  AudioDataBinder(const AudioDataBinder& other);

  std::string AssetPath;
  std::string AssetName;

  std::string AssetAddress() const { return AssetPath + AssetName; }
  core::audio::AudioData* AudioData();
  void Release();

  engine::Task<void> ReleaseAsync() override;
  engine::Task<void> RebuildAsync() override;

 private:
  engine::Ref<core::audio::AudioData> _audioData;
  std::optional<std::string> _currentAssetAddress;
  engine::media::AudioClipPtr _addressableAsset;
 public:
  using RefFields = engine::RefFields<&AudioDataBinder::_audioData>;
};

}  // namespace core::binder
