// One line of story text in the message window: the previous line fades, the new one is laid
// out (line breaks, percent sizes, continued lines, rubies) and revealed character by character
// at the user's text speed or along the line's voice.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/graphic.h"
#include "framework/observable.h"
#include "scenes/story/presentation/message_text.h"
#include "scenes/story/story_presentation.h"

namespace adv {

class MessageController : public engine::CloneableComponent<MessageController>, public manager::IMessageController {
 public:
  // A reading registered for a word of the next line.
  struct RubyPair {
    std::string Word;
    std::string Kana;
    int Index = 0;
    bool IsShow = false;
  };
  using RubyPairPtr = std::shared_ptr<RubyPair>;

  // The label, its reveal effect and a hidden copy that measures the line without colours.
  engine::Ref<engine::ui::Text> uiText;
  engine::Ref<MessageText> messageText;
  engine::Ref<engine::ui::Text> allText;
  // Template of a ruby label (a node with a RubyItemController).
  engine::Ref<engine::Node> RubyPrefab;
  std::vector<RubyPairPtr> NextRubyList;
  std::vector<RubyPairPtr> RubyList;
  std::string originalText;
  std::string formatedText;
  int displayItemNum = 0;
  bool isSkip = false;
  bool IsSingleLineCentering = false;
  engine::Color DefaultTextColor{1, 1, 1, 1};
  engine::Color AlreadyReadTextColor{0.7f, 0.7f, 0.7f, 1};

  void Awake() override;
  void OnDestroy() override;

  void SetMessage(const std::string& message, bool isAlreadyRead, bool continueText, bool clickWait, float voiceTime);

  // IMessageController
  bool IsActive() const override;
  void ResetText() override;
  void Show(manager::Callback onNext) override;
  void Hide(manager::Callback onNext, bool force) override;
  bool Skip() override;
  bool IsFinish() const override { return _isFinish; }
  void SetFinish() override { _isFinish = true; }
  void SetIsFinish(bool value) { _isFinish = value; }
  bool AfterContinueText() const override { return _afterContinueText; }
  void SetAfterContinueText(bool value) override { _afterContinueText = value; }
  void SetAlpha(float alpha) override;
  float Alpha() const { return _alpha; }
  void RegisterRubyPair(std::string word, std::string kana, int index) override;

  // Ruby placement, on every frame of the reveal and at its completion.
  void ShowRubies(float interval);
  bool AddRubyText(const RubyPairPtr& pair, float textInterval);
  // Where the reading of the index-th occurrence of `word` goes, when the reveal has reached it.
  std::optional<engine::Vector3> GetWordPosition(const std::string& word, int index) const;

  // The material of the image on this object, copied once (the name plate fades through it).
  std::shared_ptr<engine::ui::Material> Material();
  // The seconds per character a line of `length` units gets.
  static float CharacterInterval(int length, float voiceTime, bool& voiceLinked);

 private:
  void ShowText(const std::string& message, float interval, bool isAlreadyRead, bool continueText, bool clickWait);
  void MakeDisplayTextList(const std::string& message, engine::Color color, bool continueText);
  void ShowTextInOrder(float interval, bool clickWait);
  void CompleteReveal(float interval, bool clickWait);
  void Redraw();
  void SetLabel(const std::string& text);
  void RemoveRubyLabels();
  engine::ui::CanvasGroup* LabelGroup();
  engine::ui::CanvasGroup* OwnGroup() const;

  bool _isFinish = true;
  bool _afterContinueText = false;
  float _alpha = 1;
  float _labelWidth = 0;
  core::Disposable showEvent;
  core::Disposable _reveal;
  engine::Ref<engine::ui::CanvasGroup> _labelGroup;
  std::shared_ptr<engine::ui::Material> _material;

 public:
  using RefFields = engine::RefFields<&MessageController::uiText, &MessageController::messageText, &MessageController::allText,
                                      &MessageController::RubyPrefab, &MessageController::_labelGroup>;
};

}  // namespace adv
