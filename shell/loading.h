// The shell's waiting displays: the full loading panel (progress bar, percent text and a tips
// panel that changes its tip every 30 seconds of game time) and the marker of the small busy
// overlay.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::game {

namespace tips {

// The tips panel: a title and a description.
class Tips : public engine::CloneableComponent<Tips> {
 public:
  engine::Ref<engine::ui::Text> Title;
  engine::Ref<engine::ui::Text> Description;

  void Set(const std::string& title, const std::string& description);
  void Enable();
  void Disable();
  bool IsEnabled() const;
  using RefFields = engine::RefFields<&Tips::Title, &Tips::Description>;
};

}  // namespace tips

namespace simple_loading {

// Marks the busy overlay's object; its look is the layout's.
class SimpleLoading : public engine::CloneableComponent<SimpleLoading> {};

}  // namespace simple_loading

// The loading panel. Its animator has a bool "Loading", a float "Speed", and the states
// "Loading" (fully shown) and "Idle" (fully hidden) on layer 0.
class Loading : public engine::CloneableComponent<Loading> {
 public:
  struct Tip {
    std::string title;
    std::string description;
  };

  engine::Ref<tips::Tips> Tips;
  engine::Ref<engine::ui::Text> PercentText;
  engine::Ref<engine::ui::Slider> ProgressBar;

  // Shows the panel; completes in the shown state. Fast: without tips, quicker.
  engine::Task<void> FadeIn(bool fast);
  // Hides the panel; completes once hidden (at once when it is not shown).
  engine::Task<void> FadeOut(bool fast);
  // The bar at `whole` percent and the text "42.50%"; `current` is not shown.
  void Process(float current, float whole);

  static const std::vector<Tip>& TipContents();
  int CurrentIndex() const { return _currentIndex; }

  // The rotation starts whenever the panel turns shown, and runs while it is.
  void OnEnable() override;
  void Update() override;

 private:
  engine::media::Animator* Animator();
  // The "Speed" parameter, which drives the transitions' playback speed.
  void SetSpeed(float speed);
  // Draws a tip other than the last one drawn, shows its texts and stamps the time.
  void NextTip();

  engine::Ref<engine::media::Animator> _animator;
  int _currentIndex = -1;
  float _startTime = 0;
 public:
  using RefFields = engine::RefFields<&Loading::Tips,
                                      &Loading::PercentText,
                                      &Loading::ProgressBar,
                                      &Loading::_animator>;
};

}  // namespace kavro::scenes::game
