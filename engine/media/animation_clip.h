// An animation clip: a named recording of some seconds that an animator state plays.
#pragma once

#include <memory>

#include "engine/media/asset.h"

namespace engine::media {

class AnimationClip : public Asset {
 public:
  explicit AnimationClip(float length = 1) : length(length) {}
  AssetType Type() const override { return AssetType::AnimationClip; }
  float length;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace engine::media
