// A placed ruby reading over a word of the message: its characters fade in by ticks while the
// line is revealed, and it fades away when the next line starts.
#pragma once

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/ui/graphic.h"
#include "framework/observable.h"
#include "scenes/story/presentation/message_controller.h"

namespace adv {

class RubyItemController : public engine::CloneableComponent<RubyItemController> {
 public:
  MessageController::RubyPairPtr RubyPair;
  engine::Ref<engine::ui::Text> rubyText;
  int displayLength = 0;

  // The message text whose reveal this reading follows (the window's current one in a story).
  engine::Ref<MessageController> owner;

  void SetRuby(MessageController::RubyPairPtr rubyPair, engine::Vector3 position, float interval,
               engine::Color textColor);
  void ShowAllRubyText();
  void HideRuby(float duration);
  void OnDestroy() override;

  // The tick period of a reading, seconds.
  static float TickPeriod(float interval, const MessageController::RubyPair& pair);
  // The markup of a reading whose first `d` characters have started to appear.
  static std::string TickMarkup(const std::u16string& kana, int d, const std::string& code);

 private:
  bool Stopped() const;
  engine::ui::CanvasGroup* Group() const;

  std::string _markup;
  core::Disposable _ticks;
  core::Disposable _hide;

 public:
  using RefFields = engine::RefFields<&RubyItemController::rubyText, &RubyItemController::owner>;
};

}  // namespace adv
