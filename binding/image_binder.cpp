/*
 * Resolves a binder's address template, loads what it names and puts the result on an image, raw
 * image or audio component. A rebuild compares the resolved address with the recorded one, awaits
 * the load and then replaces the old asset. Because values can change during that wait,
 * ImageBinder and RawImageBinder also record the latest requested address and hand back a result
 * that no longer matches it. Assets loaded by address are on loan from core::Services() and return
 * through Release, whereas a downloaded picture is simply dropped. ImageBinder hides an empty
 * image through its colour; the raw image and audio binders switch the node off.
 */
#include "binding/image_binder.h"

#include "binding/data_binding.h"
#include "framework/framework_services.h"
#include "engine/core/node.h"

namespace core::binder {

using binding::DataBinding;
using engine::ui::ColorsEqual;

namespace {

// A dot anywhere in the address counts as an extension: "Icon/12" becomes "Icon/12.png", while
// "Icon/face.jpg" stays as it is. A layered address gets one extension, at its very end.
std::string WithExtension(std::string address, const char* extension) {
  if (address.find('.') == std::string::npos) address += extension;
  return address;
}

void SetRectSize(engine::RectTransform* rect, float width, float height) {
  rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
  rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

}  // namespace

// --- ImageBinder ---

ImageBinder::ImageBinder(const ImageBinder& other)
    : CloneableComponent(other),
      AssetPath(other.AssetPath),
      AssetName(other.AssetName),
      NativeSize(other.NativeSize),
      CustomPivot(other.CustomPivot) {}

engine::ui::Image* ImageBinder::Image() {
  if (!_image) _image = GetComponent<engine::ui::Image>();
  return _image.Get();
}

engine::RectTransform* ImageBinder::Rect() {
  if (!_rect && GetNode()) _rect = GetNode()->GetRectTransform();
  return _rect.Get();
}

// The colour is saved only while it differs from the marker; otherwise a second Hide would save
// the marker itself and Restore could never bring the picture back.
void ImageBinder::Hide() {
  engine::ui::Image* img = Image();
  if (!img) return;
  if (!ColorsEqual(img->color, kClearColor)) _originalColor = img->color;
  img->color = kClearColor;
}

// Acts only while the marker colour is on, so a colour set by someone else in the meantime is
// kept.
void ImageBinder::Restore() {
  engine::ui::Image* img = Image();
  if (img && ColorsEqual(img->color, kClearColor)) img->color = _originalColor;
}

// Resetting the pointer makes a second call harmless to the loan count. The recorded address stays
// even with `clear`, but the missing sprite keeps RebuildAsync from returning early, so the next
// rebuild loads again.
void ImageBinder::Release(bool clear) {
  if (_addressableAsset) {
    core::Services().ReleaseSprite(_addressableAsset);
    _addressableAsset.reset();
  }
  if (clear) {
    Hide();
    if (engine::ui::Image* img = Image()) img->sprite.reset();
  }
}

void ImageBinder::SetNativeSize(const std::shared_ptr<engine::media::Sprite>& sprite) {
  if (engine::RectTransform* rect = Rect(); rect && sprite) SetRectSize(rect, sprite->rect.width, sprite->rect.height);
}

void ImageBinder::SetCustomPivot(const std::shared_ptr<engine::media::Sprite>& sprite) {
  engine::RectTransform* rect = Rect();
  if (!rect || !sprite) return;
  // Sprite pivots are kept relative to the sprite's rectangle.
  rect->SetPivot(sprite->pivot);
}

engine::Task<void> ImageBinder::InitializeAsync() {
  co_await DataBinder::InitializeAsync();
  if (engine::ui::Image* img = Image()) {
    if (ColorsEqual(img->color, kClearColor)) {
      // An image laid out in the marker colour has no visible colour to remember, so white stands
      // in for it.
      _originalColor = engine::ui::kWhite;
    } else {
      _originalColor = img->color;
      img->color = kClearColor;
    }
    img->sprite.reset();
  }
  // With no recorded address, the first rebuild cannot mistake its address for one already shown.
  _currentAssetAddress.reset();
  SetDirty(false);
}

engine::Task<void> ImageBinder::LoadAsync() {
  co_await DataBinder::LoadAsync();
  SetDirty(true);
}

// Only hides: the sprite stays on the image and on loan until ReleaseAsync.
engine::Task<void> ImageBinder::UnloadAsync() {
  Hide();
  return DataBinder::UnloadAsync();
}

// The sprite comes off the image before its loan is returned, and the layout colour is put back
// while the image reference is still set. Release gets false because true would hide the image
// again.
engine::Task<void> ImageBinder::ReleaseAsync() {
  if (engine::ui::Image* img = Image()) {
    img->sprite.reset();
    img->color = _originalColor;
  }
  _currentAssetAddress.reset();
  Release(false);
  _image.Reset();
  _rect.Reset();
  return DataBinder::ReleaseAsync();
}

void ImageBinder::OnDestroy() {
  Release(false);
  // Reads the cached reference instead of calling Image(), so no component lookup happens during
  // destruction.
  if (engine::ui::Image* img = _image.Get(); img && ColorsEqual(img->color, kClearColor)) {
    if (ColorsEqual(_originalColor, kClearColor)) _originalColor = engine::ui::kWhite;
    img->color = _originalColor;
  }
  DataBinder::OnDestroy();
}

// Everything after the co_await must assume that the binder, its image or the wanted address has
// changed. The locals `templ` and `address` keep the values this run started with.
engine::Task<void> ImageBinder::RebuildAsync() {
  const std::string templ = AssetAddress();
  const std::string address = DataBinding::Template(templ, this);
  engine::ui::Image* img = Image();
  if (!img) co_return;
  // Recorded before the early return on purpose. If 12 is shown, 13 is loading and the value goes
  // back to 12, this line makes the late 13 a mismatch, so it is given back instead of shown.
  _requestedAddress = address;
  if (img->sprite && _currentAssetAddress == address) {
    Restore();
    co_return;
  }
  // A template that could not be resolved loads nothing: the old sprite is returned and the image
  // hidden.
  if (!DataBinding::IsSuccessfullyConverted(templ, address)) {
    Release(false);
    img->sprite.reset();
    img->color = kClearColor;
    _currentAssetAddress = address;
    co_return;
  }
  if (!ColorsEqual(img->color, kClearColor)) _originalColor = img->color;
  // Only an empty image is hidden; an old sprite stays visible until its successor arrives.
  if (!img->sprite) img->color = kClearColor;

  std::shared_ptr<engine::media::Sprite> sprite;
  if (!templ.empty()) sprite = co_await engine::EvenIfOwnerGone(core::Services().LoadSprite(WithExtension(address, ".png")));
  // A result for an address that is no longer the latest one asked for, or that a destroyed
  // binder would never give back, is given back now.
  if (IsDestroyed() || _requestedAddress != address) {
    if (sprite) core::Services().ReleaseSprite(sprite);
    co_return;
  }
  // Fetched again because the image may have gone during the wait.
  img = Image();
  if (!img) {
    if (sprite) core::Services().ReleaseSprite(sprite);
    co_return;
  }
  if (sprite) {
    if (NativeSize) SetNativeSize(sprite);
    if (CustomPivot) SetCustomPivot(sprite);
  }
  // The new sprite is on the image before Release returns the old one, so the image never shows a
  // sprite already given back. Release must also run before the new sprite is stored, or it would
  // return the new one.
  img->sprite = sprite;
  if (sprite) Restore();
  Release(false);
  _addressableAsset = sprite;
  _currentAssetAddress = address;
}

// --- RawImageBinder ---

RawImageBinder::RawImageBinder(const RawImageBinder& other)
    : CloneableComponent(other), AssetPath(other.AssetPath), AssetName(other.AssetName), NativeSize(other.NativeSize) {}

engine::ui::RawImage* RawImageBinder::RawImage() {
  if (!_rawImage) _rawImage = GetComponent<engine::ui::RawImage>();
  return _rawImage.Get();
}

// With "Face/" and "body+eyes", the plus is copied and followed by the path, giving
// "Face/body+Face/eyes". The loop also covers AssetPath, so a plus in there is followed by the
// path too.
std::string RawImageBinder::AssetAddress() const {
  std::string out;
  for (char c : AssetPath + AssetName) {
    out += c;
    if (c == '+') out += AssetPath;
  }
  return out;
}

void RawImageBinder::Release() {
  if (_addressableAsset) {
    core::Services().ReleaseTexture(_addressableAsset);
    _addressableAsset.reset();
  }
}

void RawImageBinder::SetNativeSize(const std::shared_ptr<engine::media::Texture>& texture) {
  if (!_rect && GetNode()) _rect = GetNode()->GetRectTransform();
  if (engine::RectTransform* rect = _rect.Get(); rect && texture) {
    SetRectSize(rect, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  }
}

engine::Task<void> RawImageBinder::ReleaseAsync() {
  if (engine::ui::RawImage* raw = _rawImage.Get()) raw->texture.reset();
  Release();
  _rawImage.Reset();
  _rect.Reset();
  return DataBinder::ReleaseAsync();
}

void RawImageBinder::OnDestroy() {
  Release();
  DataBinder::OnDestroy();
}

engine::Task<void> RawImageBinder::RebuildAsync() {
  const std::string templ = AssetAddress();
  const std::string address = DataBinding::Template(templ, this);
  engine::ui::RawImage* raw = RawImage();
  if (!raw) co_return;
  _requestedAddress = address;
  if (_currentAssetAddress == address) co_return;
  if (!DataBinding::IsSuccessfullyConverted(templ, address)) {
    Release();
    raw->texture.reset();
    _currentAssetAddress = address;
    co_return;
  }
  // Held as a reference because the node can be destroyed during the wait; the branch for dropped
  // results tests it before use.
  engine::Ref<engine::Node> node(GetNode());
  const bool wasActive = node->ActiveSelf();
  // A raw image without a texture is kept off screen by switching its node off; one with an old
  // texture stays visible.
  if (wasActive && !raw->texture) node->SetActive(false);

  std::shared_ptr<engine::media::Texture> texture;
  if (!templ.empty()) texture = co_await engine::EvenIfOwnerGone(core::Services().LoadTexture(WithExtension(address, ".png")));
  // The component is looked up again only if the first two tests pass, and `raw` is then fresh for
  // the code below.
  if (IsDestroyed() || _requestedAddress != address || !(raw = RawImage())) {
    // Superseded: give the result back, but do not leave the object hidden.
    if (texture) core::Services().ReleaseTexture(texture);
    // A newer rebuild that began while the node was off saw wasActive as false and will not switch
    // it on, so this run has to.
    if (wasActive && node) node->SetActive(true);
    co_return;
  }
  if (texture && NativeSize) SetNativeSize(texture);
  raw->texture = texture;
  Release();
  _addressableAsset = texture;
  if (wasActive) node->SetActive(true);
  _currentAssetAddress = address;
}

// --- WebImageBinder ---

WebImageBinder::WebImageBinder(const WebImageBinder& other)
    : CloneableComponent(other), Uri(other.Uri), NativeSize(other.NativeSize) {}

engine::ui::Image* WebImageBinder::Image() {
  if (!_image) _image = GetComponent<engine::ui::Image>();
  return _image.Get();
}

engine::Task<void> WebImageBinder::ReleaseAsync() {
  _prevTexture.reset();
  _prevSprite.reset();
  _image.Reset();
  return DataBinder::ReleaseAsync();
}

engine::Task<void> WebImageBinder::RebuildAsync() {
  const std::string uri = DataBinding::Template(Uri, this);
  if (_currentUri == uri) co_return;
  // Set before the download, so a second rebuild for the same address returns at once and a newer
  // address makes this result stale.
  _currentUri = uri;
  std::shared_ptr<engine::media::Texture> texture;
  if (!uri.empty()) texture = co_await core::Services().DownloadTexture(uri);
  // A download for an address no longer current is dropped.
  if (_currentUri != uri) co_return;
  std::shared_ptr<engine::media::Sprite> sprite;
  if (texture) {
    // The sprite covers the whole texture: an 8 by 4 download gives the rectangle {0, 0, 8, 4}.
    sprite = engine::media::Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}, {0, 0});
    sprite->SetName(uri);
    if (NativeSize && GetNode() && GetNode()->GetRectTransform()) {
      SetRectSize(GetNode()->GetRectTransform(), sprite->rect.width, sprite->rect.height);
    }
  }
  // A failed download or an empty address leaves `sprite` null, which clears the image.
  if (engine::ui::Image* img = Image()) img->sprite = sprite;
  // The old picture and sprite are dropped here; this binder owned them.
  _prevSprite = sprite;
  _prevTexture = texture;
}

// --- AudioDataBinder ---

core::audio::AudioData* AudioDataBinder::AudioData() {
  if (!_audioData) _audioData = GetComponent<core::audio::AudioData>();
  return _audioData.Get();
}

void AudioDataBinder::Release() {
  if (_addressableAsset) {
    core::Services().ReleaseAudioClip(_addressableAsset);
    _addressableAsset.reset();
  }
}

engine::Task<void> AudioDataBinder::ReleaseAsync() {
  if (auto* data = AudioData()) data->AudioClip.reset();
  Release();
  _audioData.Reset();
  return DataBinder::ReleaseAsync();
}

engine::Task<void> AudioDataBinder::RebuildAsync() {
  const std::string templ = AssetAddress();
  const std::string address = DataBinding::Template(templ, this);
  if (_currentAssetAddress == address) co_return;
  engine::Ref<engine::Node> node(GetNode());
  const bool wasActive = node->ActiveSelf();
  // The node is off during the load and comes back on after the clip is assigned, so it becomes
  // active with its clip in place.
  if (wasActive) node->SetActive(false);
  engine::media::AudioClipPtr clip;
  if (!templ.empty()) clip = co_await engine::EvenIfOwnerGone(core::Services().LoadAudioClip(WithExtension(address, ".ogg")));
  if (IsDestroyed()) {
    if (clip) core::Services().ReleaseAudioClip(clip);
    co_return;
  }
  // Must precede the assignment, since it returns whatever _addressableAsset holds at that moment.
  Release();
  _addressableAsset = clip;
  if (auto* data = AudioData()) data->AudioClip = clip;
  if (wasActive && node) node->SetActive(true);
  _currentAssetAddress = address;
}

AudioDataBinder::AudioDataBinder() = default;
AudioDataBinder::AudioDataBinder(const AudioDataBinder& other)
    : CloneableComponent(other), AssetPath(other.AssetPath), AssetName(other.AssetName) {}
AudioDataBinder::~AudioDataBinder() = default;

ImageBinder::ImageBinder() = default;
ImageBinder::~ImageBinder() = default;

}  // namespace core::binder
