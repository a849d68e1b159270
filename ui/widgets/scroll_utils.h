// Small components of scroll views, hit tests, sibling order, text colours, input carets and
// audio: the layouts attach them to toolkit objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/audio_source.h"
#include "engine/media/sprite.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "ui/widgets/buttons.h"

namespace kavro::controls::scrollview {

// Elastic only when its content fills the view, a handle at least 100 units long, and the
// shell's tap effect off while dragged.
class ScrollRectEx : public engine::CloneableComponent<ScrollRectEx, engine::ui::ScrollRect> {
 public:
  ScrollRectEx();
  ScrollRectEx(const ScrollRectEx&);
  ~ScrollRectEx() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void SetLayoutVertical() override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnDestroy() override;

 private:
  void KeepHandleSize();
  engine::Ref<engine::RectTransform> _rect;
 public:
  using RefFields = engine::RefFields<&ScrollRectEx::_rect>;
};

// Scrolls its view vertically until a marked child is in view.
class ScrollView : public engine::CloneableComponent<ScrollView> {
 public:
  float Speed = 4;
  void ScrollTo(engine::RectTransform* scrollTo);
  void Update() override;
  void OnDestroy() override { _scrollRect.Reset(); }
  bool IsScrolling() const { return _enable; }
  float Target() const { return _scrollTo; }

 private:
  engine::ui::ScrollRect* ScrollRect();
  float _scrollTo = 0;
  bool _enable = false;
  engine::Ref<engine::ui::ScrollRect> _scrollRect;
 public:
  using RefFields = engine::RefFields<&ScrollView::_scrollRect>;
};

// Its click replaces the base one: it scrolls, whatever Disable says, and invokes nothing.
class ScrollButton : public engine::CloneableComponent<ScrollButton, core::ui::button::BaseButton> {
 public:
  engine::Ref<kavro::controls::scrollview::ScrollView> ScrollView;
  engine::Ref<engine::RectTransform> ScrollPosition;
  void OnClick() override;
  using RefFields = engine::RefFields<&ScrollButton::ScrollView, &ScrollButton::ScrollPosition>;
};

class FixedSizeScrollBar : public engine::CloneableComponent<FixedSizeScrollBar> {
 public:
  engine::Ref<engine::ui::Scrollbar> Scrollbar;
  float FixedSize = 0;
  void FixedSizeBar();
  void LateUpdate() override { FixedSizeBar(); }
  using RefFields = engine::RefFields<&FixedSizeScrollBar::Scrollbar>;
};

}  // namespace kavro::controls::scrollview

namespace core::ui::common {

class ScrollRectHandleSize : public engine::CloneableComponent<ScrollRectHandleSize> {
 public:
  float MinHorizontalHandleSize = -1;
  float MinVerticalHandleSize = -1;
  void LateUpdate() override;
  void OnDestroy() override { _scrollRect.Reset(); }

 private:
  engine::Ref<engine::ui::ScrollRect> _scrollRect;
 public:
  using RefFields = engine::RefFields<&ScrollRectHandleSize::_scrollRect>;
};

// Orders the siblings that carry one by their numbers.
class SiblingOrder : public engine::CloneableComponent<SiblingOrder> {
 public:
  int Order() const { return _order; }
  void SetOrder(int order);
  void Sort();

 private:
  int _order = 0;
};

}  // namespace core::ui::common

namespace core::ui {

// Taps count only on opaque pixels of the image's sprite, read from a mask made when the
// sprite changes. Points outside the sprite's pixels count as hits.
class RaycastImage : public engine::CloneableComponent<RaycastImage>, public engine::ui::IRaycastFilter {
 public:
  bool IsRaycastLocationValid(engine::Vector2 screenPoint, void* eventCamera) override;
  void OnDestroy() override;

 private:
  void BuildMask(const engine::media::SpritePtr& sprite);
  engine::Ref<engine::ui::Image> _image;
  engine::media::SpritePtr _sprite;
  std::vector<std::uint8_t> _mask;
 public:
  using RefFields = engine::RefFields<&RaycastImage::_image>;
};

// Taps count only where the sprite's texture pixel is not transparent; sliced images map
// their borders straight. An unreadable texture logs an error and removes the filter.
class RaycastMask : public engine::CloneableComponent<RaycastMask>, public engine::ui::IRaycastFilter {
 public:
  bool IsRaycastLocationValid(engine::Vector2 screenPoint, void* eventCamera) override;
  void OnDestroy() override { _image.Reset(); }

 private:
  engine::Ref<engine::ui::Image> _image;
 public:
  using RefFields = engine::RefFields<&RaycastMask::_image>;
};

// An invisible tap target: a graphic with an empty mesh.
class GraphicCast : public engine::CloneableComponent<GraphicCast, engine::ui::Graphic> {
 protected:
  void OnPopulateMesh(engine::ui::MeshBuilder& builder) override;
};

// Colours a text when one shown number exceeds another (or always, without comparison).
class TextColorChanger : public engine::CloneableComponent<TextColorChanger> {
 public:
  engine::Color TextColor{1, 1, 1, 1};
  bool Comparison = false;
  engine::Ref<engine::Node> CondTextValue1;
  engine::Ref<engine::Node> CondTextValue2;
  void Awake() override;
  void Update() override;
  void OnDestroy() override { _text.Reset(); }

 private:
  engine::Ref<engine::ui::Text> _text;
  engine::Color _defaultColor;
 public:
  using RefFields = engine::RefFields<&TextColorChanger::CondTextValue1,
                                      &TextColorChanger::CondTextValue2,
                                      &TextColorChanger::_text>;
};

class TextMeshColorChanger : public engine::CloneableComponent<TextMeshColorChanger> {
 public:
  engine::Color TextColor{1, 1, 1, 1};
  bool Comparison = false;
  engine::Ref<engine::Node> CondTextValue1;
  engine::Ref<engine::Node> CondTextValue2;
  void TextColorChange();
  void Update() override;
  void OnDestroy() override { _text.Reset(); }

 private:
  engine::Ref<engine::ui::TextMesh> _text;
 public:
  using RefFields = engine::RefFields<&TextMeshColorChanger::CondTextValue1,
                                      &TextMeshColorChanger::CondTextValue2,
                                      &TextMeshColorChanger::_text>;
};

}  // namespace core::ui

namespace kavro::controls::input {

class FixInputFieldCaret : public engine::CloneableComponent<FixInputFieldCaret>, public engine::ui::ISelectHandler {
 public:
  engine::Vector2 FixPosition;
  void OnSelect(engine::ui::BaseEventData& eventData) override;
};

}  // namespace kavro::controls::input

namespace kavro::controls::audio {

// Plays its object's audio source; the task ends when the sound ends or is stopped.
class AudioPlayer : public engine::CloneableComponent<AudioPlayer> {
 public:
  engine::Task<int> Play();
  virtual void Stop();
  void Update() override;
  void OnDestroy() override;
  bool IsPlaying() const { return _isPlaying; }

 private:
  engine::media::AudioSource* Source();
  engine::Ref<engine::media::AudioSource> _audioSource;
  std::shared_ptr<engine::TaskCompletionSource<int>> _finishedTask;
  bool _isPlaying = false;
 public:
  using RefFields = engine::RefFields<&AudioPlayer::_audioSource>;
};

}  // namespace kavro::controls::audio
