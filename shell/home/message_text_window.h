// The favourite admiral's speech window on the home map: a tap shows the next line; a line
// with voice stays as long as its voice plays, one without for five seconds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "ui/effects/hyphenation.h"

namespace kavro::scenes::home::home::messagetextwindow {

struct WindowMessage {
  std::string Text;
  engine::media::AudioClipPtr VoiceClip;
};

class MessageTextWindow : public engine::CloneableComponent<MessageTextWindow> {
 public:
  static constexpr int kShowMilliseconds = 5000;

  std::vector<WindowMessage> Messages;
  int AdmiralId = 0;
  engine::Ref<engine::ui::Text> Message;
  engine::Ref<::HyphenationJpnMW> HyphenationJpnMW;
  bool IsRandom = true;

  // The tap on the admiral or the window.
  engine::Task<void> Click();
  void CloseWindow();

  const WindowMessage* Shown() const { return _hasShown ? &_windowMessage : nullptr; }
  bool IsShowing() const { return _isShowing; }

  void OnDestroy() override { _animator.Reset(); }

 private:
  engine::media::Animator* Animator();
  engine::Task<void> ShowLine();
  engine::Task<void> WaitShown(engine::CancellationToken token);

  WindowMessage _windowMessage;
  bool _hasShown = false;
  std::shared_ptr<engine::CancellationTokenSource> _cancelToken;
  engine::Ref<engine::media::Animator> _animator;
  int _messageCount = 0;
  int _prevIndex = 0;
  bool _isShowing = false;
 public:
  using RefFields = engine::RefFields<&MessageTextWindow::Message,
                                      &MessageTextWindow::HyphenationJpnMW,
                                      &MessageTextWindow::_animator>;
};

}  // namespace kavro::scenes::home::home::messagetextwindow
