#pragma once

#include <memory>

#include "engine/media/asset.h"

namespace engine::media {

// A sound of a known length; there is no sample data.
class AudioClip : public Asset {
 public:
  explicit AudioClip(float length = 0) : _length(length) {}
  AssetType Type() const override { return AssetType::AudioClip; }
  // Seconds.
  float Length() const { return _length; }

 private:
  float _length;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine::media
