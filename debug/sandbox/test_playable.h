// A timeline clip that shows its message and its running time in a text element of the
// timeline's scene, and a time-controlled object that ignores the clip's time.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/timeline/control_clip.h"
#include "engine/timeline/timeline_asset.h"

namespace engine::ui {
class Text;
}

namespace kavro::sandbox::orwen::timeline {

class TestPlayableBehaviour : public engine::timeline::PlayableBehaviour {
 public:
  engine::Ref<engine::ui::Text> Text;
  std::string Message;

  void Initialize(engine::ui::Text* text, std::string message);
  // Shows the message and starts the time at 0.
  void OnPlay(const engine::timeline::FrameInfo& frame) override;
  // Shows "<message> (<time with two decimals>)", then counts the frame's time.
  void PrepareFrame(const engine::timeline::FrameInfo& frame) override;
  float Time() const { return _time; }

 private:
  float _time = 0;
};

class TestPlayableAsset : public engine::timeline::ClipAsset {
 public:
  engine::timeline::ExposedReference<engine::ui::Text> Text;
  std::string Message;

  engine::timeline::PlayableBehaviourPtr CreatePlayable(engine::timeline::Director& director, engine::Node* owner,
                                                         engine::timeline::Clip& clip) override;
};

class Interaction : public engine::CloneableComponent<Interaction>, public engine::timeline::TimeControl {
 public:
  void OnControlTimeStart() override {}
  void OnControlTimeStop() override {}
  void SetTime(double) override {}
};

}  // namespace kavro::sandbox::orwen::timeline
