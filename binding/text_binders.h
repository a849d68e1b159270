// Binders that push one bound value into one UI setting: texts, numbers, conditions; three of
// them write user input back into the store.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "binding/data_binder.h"
#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace core::binder {

// Looks up a component on the binder's object on first use and keeps it.
template <class T>
class CachedComponent {
 public:
  CachedComponent() = default;
  // A copy starts empty: a cloned binder must find the component on its own node, not keep using
  // the source's.
  CachedComponent(const CachedComponent&) {}
  // Assignment leaves the target's own cached component in place, for the same reason.
  CachedComponent& operator=(const CachedComponent&) { return *this; }
  T* Get(const engine::Component* owner) {
    // A failed lookup is not remembered, so a component added later is still found. A destroyed
    // one is looked up again.
    if (!_ref) {
      T* found = owner->GetComponent<T>();
      _ref = found;
      _raw = found;
      _anchor = found ? found->Anchor().get() : nullptr;
    }
    return _ref.Get();
  }
  // The component found, without a lookup; null when none or destroyed.
  T* Found() const { return _ref.Get(); }
  // Prefetches the component and its handle's anchor.
  void PrefetchHandle() const {
    base::Prefetch(_raw);
    base::Prefetch(_anchor);
  }
  // Clears the three together, so that prefetching does not go on touching the address of a
  // dropped component.
  void Reset() {
    _ref.Reset();
    _raw = nullptr;
    _anchor = nullptr;
  }

 private:
  engine::Ref<T> _ref;
  // For prefetching only: read through `_ref`.
  const void* _raw = nullptr;
  // Like `_raw`, this can dangle once the component is destroyed, so it must never be
  // dereferenced.
  const void* _anchor = nullptr;
};

// Shows an expanded template in the Text component of its node.
class TextBinder : public engine::CloneableComponent<TextBinder, binding::DataBinder> {
 public:
  static constexpr int kExecutionOrder = -500;
  TextBinder();
  TextBinder(const TextBinder&);
  ~TextBinder() override;
  // Writing this directly does not mark the binder dirty; SetTemplateText does.
  std::string _templateText;
  const std::string& TemplateText() const { return _templateText; }
  void SetTemplateText(std::string text);
  engine::Task<void> RebuildAsync() override;
  void PrefetchRebuild(int step) const override;
  engine::Task<void> ReleaseAsync() override;

 private:
  CachedComponent<engine::ui::Text> _text;
};

// The TextMesh counterpart of TextBinder, without its own prefetching.
class TextMeshBinder : public engine::CloneableComponent<TextMeshBinder, binding::DataBinder> {
 public:
  std::string _templateText;
  void SetTemplateText(std::string text);
  engine::Task<void> RebuildAsync() override;
  engine::Task<void> ReleaseAsync() override;

 private:
  CachedComponent<engine::ui::TextMesh> _text;
};

// Shows the text form of one value, passed through a named filter if one is set. It takes a plain
// path, not a template with braces.
class ValueBinder : public engine::CloneableComponent<ValueBinder, binding::DataBinder> {
 public:
  using Filter = std::function<std::string(const std::string&)>;
  std::string _value;
  // Looked up by name at each rebuild, so filters may be registered after the binder is set up.
  // Empty means no filter.
  std::string _filter;
  void SetValue(std::string path);
  // The filter is kept until it is unregistered or replaced, so whatever it captures has to live
  // that long.
  static void RegisterFilter(const std::string& filterName, Filter filter);
  static void UnregisterFilter(const std::string& filterName);
  engine::Task<void> RebuildAsync() override;
  engine::Task<void> ReleaseAsync() override;

 private:
  CachedComponent<engine::ui::Text> _text;
};

// Maps a number from the range Min to Max onto a fill between 0 and 1.
class ImageFillAmountBinder : public engine::CloneableComponent<ImageFillAmountBinder, binding::DataBinder> {
 public:
  float Min = 0;
  float Max = 1;
  // A path or a literal number such as "0.25".
  std::string Value;
  engine::Task<void> RebuildAsync() override;
  engine::Task<void> ReleaseAsync() override;

 private:
  CachedComponent<engine::ui::Image> _image;
};

// Shows the value at `_value` (times `_scale` when set) on a slider and writes moves back
// divided by the scale; its own updates of the slider are not written back.
class SliderBinder : public engine::CloneableComponent<SliderBinder, binding::DataBinder> {
 public:
  // Each of the four may be left empty. An empty limit or value leaves that slider setting alone,
  // and an empty scale means no scaling.
  std::string _minValue;
  std::string _maxValue;
  std::string _value;
  std::string _scale;
  void SetMinValue(std::string path);
  void SetMaxValue(std::string path);
  void SetValue(std::string path);
  void SetScale(std::string path);
  void Awake() override;
  engine::Task<void> RebuildAsync() override;
  engine::Task<void> ReleaseAsync() override;

 private:
  void SetPath(std::string& field, std::string path);
  void OnSliderChanged(float value);
  CachedComponent<engine::ui::Slider> _slider;
  // True only while RebuildAsync is setting the slider; OnSliderChanged ignores events during that
  // time.
  bool _settingSlider = false;
};

// Shows the value at `_text` in an input field and writes each edit back to the same path.
class InputFieldBinder : public engine::CloneableComponent<InputFieldBinder, binding::DataBinder> {
 public:
  std::string _text;
  void SetText(std::string path);
  void Awake() override;
  engine::Task<void> RebuildAsync() override;
  engine::Task<void> ReleaseAsync() override;

 private:
  CachedComponent<engine::ui::InputField> _input;
};

// Cycles through its items on every click and writes the chosen item's value.
class SelectBinder : public engine::CloneableComponent<SelectBinder, binding::DataBinder>,
                     public engine::ui::IPointerClickHandler {
 public:
  // Label is what the user sees, Value is what goes to the store.
  struct Select {
    std::string Label;
    int32_t Value = 0;
  };
  std::vector<Select> SelectItems;
  // Assigned from outside rather than looked up, so the label can sit on another node. It may be
  // null.
  engine::Ref<engine::ui::Text> Text;
  std::string BindItem;
  // Starts at 0 without that item having been written, so the first click picks the second item,
  // or the only one in a list of one.
  int _selectIndex = 0;

  // The pointer event forwards here, so overriding this overload changes both ways of clicking.
  virtual void OnPointerClick();
  void OnPointerClick(engine::ui::PointerEventData&) override { OnPointerClick(); }
  using RefFields = engine::RefFields<&SelectBinder::Text>;
};

// Shows or hides its own node by a condition. Loading and unloading both hide the node, and after
// loading a rebuild decides whether it appears.
class ActiveBinder : public engine::CloneableComponent<ActiveBinder, binding::DataBinder> {
 public:
  static constexpr int kExecutionOrder = -1000;
  ActiveBinder();
  ActiveBinder(const ActiveBinder&);
  ~ActiveBinder() override;
  std::string _condition;
  bool _inverse = false;
  void SetCondition(std::string path);
  // Does not mark the binder dirty: the change shows at the next rebuild, unless the caller also
  // calls SetDirty.
  void ChangeInverse(bool inverse) { _inverse = inverse; }
  bool Interactive() const override { return true; }
  void Awake() override;
  engine::Task<void> LoadAsync() override;
  engine::Task<void> UnloadAsync() override;
  engine::Task<void> RebuildAsync() override;
};

// Gives the group `_alpha` while the condition holds and 1 otherwise. With the default of 0 a true
// condition therefore makes the group invisible.
class CanvasGroupAlphaBinder : public engine::CloneableComponent<CanvasGroupAlphaBinder, binding::DataBinder> {
 public:
  std::string _condition;
  float _alpha = 0;
  bool _inverse = false;
  void SetCondition(std::string path);
  engine::Task<void> RebuildAsync() override;
  engine::Task<void> ReleaseAsync() override;

 private:
  CachedComponent<engine::ui::CanvasGroup> _group;
};

// Lets the button be used while the condition holds, or while it does not if `_inverse` is set. An
// empty condition leaves the button alone.
class InteractableBinder : public engine::CloneableComponent<InteractableBinder, binding::DataBinder> {
 public:
  std::string _condition;
  bool _inverse = false;
  void SetCondition(std::string path);
  engine::Task<void> RebuildAsync() override;
  engine::Task<void> ReleaseAsync() override;

 private:
  CachedComponent<engine::ui::Button> _button;
};

// Tints the image with `_color` while the condition holds and makes it white otherwise. The
// default `_color` is white too, so nothing changes visibly until it is set.
class ImageColorChangeBinder : public engine::CloneableComponent<ImageColorChangeBinder, binding::DataBinder> {
 public:
  std::string _condition;
  engine::Color _color{1, 1, 1, 1};
  bool _inverse = false;
  void SetCondition(std::string path);
  void SetInverse(bool inverse);
  engine::Task<void> RebuildAsync() override;
  engine::Task<void> ReleaseAsync() override;

 private:
  CachedComponent<engine::ui::Image> _image;
};

}  // namespace core::binder
