// The advisor's speech window: one line at a time from the screen's list, in order from a
// random start; a voiced line stays while the voice plays, a silent one for 5 seconds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/image_binder.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "framework/ui_behaviour.h"

namespace kavro::controls::messagewindow {

class MessageWindow : public engine::CloneableComponent<MessageWindow, core::UIBehaviour> {
 public:
  struct WindowMessage {
    std::string Text;
    engine::media::AudioClipPtr VoiceClip;
    std::string AdmiralImageName;
  };

  MessageWindow() = default;
  MessageWindow(const MessageWindow& other);

  engine::Ref<engine::ui::Text> HyphenationText;
  std::vector<WindowMessage> Messages;
  std::optional<std::vector<int64_t>> AdmiralIdsOfSceneVoice;
  engine::Ref<engine::ui::Text> AdmiralJapanName;
  engine::Ref<engine::ui::Text> Message;
  engine::Ref<core::binder::RawImageBinder> Admiral;

  // Closes the current line if one is up, then shows the next one.
  void Click();
  void CloseWindow();
  void SetAdmiralFace(const std::string& assetAddress);

  void Start() override;
  void OnDestroy() override;

  int RandomIndex() const { return _randomIndex; }
  bool IsShowing() const { return _isShowing; }

 private:
  engine::media::Animator* Animator();
  engine::Task<void> ClickAsync();
  engine::Task<void> NextMessage();
  void DelayCancel();

  WindowMessage _windowMessage;
  std::shared_ptr<engine::CancellationTokenSource> _cancelToken;
  engine::Ref<engine::media::Animator> _animator;
  int _messageCount = 0;
  std::string _defaultAdmiralAssetAddress;
  int _randomIndex = 0;
  bool _isFirst = true;
  bool _isShowing = false;
 public:
  using RefFields = engine::RefFields<&MessageWindow::HyphenationText,
                                      &MessageWindow::AdmiralJapanName,
                                      &MessageWindow::Message,
                                      &MessageWindow::Admiral,
                                      &MessageWindow::_animator>;
};

}  // namespace kavro::controls::messagewindow
