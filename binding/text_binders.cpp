/*
 * Turns bound values into settings of UI components on the binder's own node, or into the node's
 * own visibility. A path setter stores the path and marks the binder dirty; a later rebuild reads
 * the value through DataBinding and writes it to the component. Releasing a binder drops the
 * component it had looked up, so the next rebuild searches for it again. The slider, input field
 * and select binders also carry user input the other way, into the store.
 */
#include "binding/text_binders.h"

#include <algorithm>

#include "base/cleanup.h"
#include "base/log.h"
#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "framework/debug.h"

namespace core::binder {

using binding::DataBinding;
using engine::reflect::Value;

namespace {

// Built on first use, so a filter can be registered even while other globals are still being
// constructed. The one map serves all ValueBinders.
std::map<std::string, ValueBinder::Filter>& Filters() {
  static std::map<std::string, ValueBinder::Filter> filters;
  return filters;
}

// Flips the bound bool when inverse is set: a false value with inverse gives true. The node is
// passed along as the base for markers in the path.
bool Condition(const std::string& path, bool inverse, const engine::Node* node) {
  return DataBinding::GetValue<bool>(path, node) != inverse;
}

}  // namespace

// --- texts ---

void TextBinder::SetTemplateText(std::string text) {
  _templateText = std::move(text);
  SetDirty(false);
}

engine::Task<void> TextBinder::RebuildAsync() {
  // Template also registers this binder for the paths it reads, so no Register call is needed
  // here. Without a Text component the template is not expanded at all.
  if (auto* text = _text.Get(this)) text->text = DataBinding::Template(_templateText, this);
  return engine::CompletedTask();
}

// Step 2 reads through the handle that step 1 asked for, so the two belong in separate steps.
// Found() is used because prefetching must not trigger a component lookup.
void TextBinder::PrefetchRebuild(int step) const {
  DataBinder::PrefetchRebuild(step);
  if (step == 1) {
    _text.PrefetchHandle();
    base::Prefetch(_templateText.data(), _templateText.size());
  } else if (step == 2) {
    if (const engine::ui::Text* text = _text.Found()) base::Prefetch(&text->text, sizeof(text->text));
  }
}

engine::Task<void> TextBinder::ReleaseAsync() {
  _text.Reset();
  return DataBinder::ReleaseAsync();
}

void TextMeshBinder::SetTemplateText(std::string text) {
  _templateText = std::move(text);
  SetDirty(false);
}

engine::Task<void> TextMeshBinder::RebuildAsync() {
  if (auto* text = _text.Get(this)) text->text = DataBinding::Template(_templateText, this);
  return engine::CompletedTask();
}

engine::Task<void> TextMeshBinder::ReleaseAsync() {
  _text.Reset();
  return DataBinder::ReleaseAsync();
}

// Registration under the new path is left to RebuildAsync.
void ValueBinder::SetValue(std::string path) {
  _value = std::move(path);
  SetDirty(false);
}

// A filter already held under this name is replaced. Text already on screen stays as it is until
// its binder is rebuilt.
void ValueBinder::RegisterFilter(const std::string& filterName, Filter filter) {
  Filters()[filterName] = std::move(filter);
}

void ValueBinder::UnregisterFilter(const std::string& filterName) { Filters().erase(filterName); }

engine::Task<void> ValueBinder::RebuildAsync() {
  DataBinding::Register(_value, this);
  // The read is made without a base object: markers are not resolved here.
  std::string text = DataBinding::GetValue(_value).ToText();
  if (!_filter.empty()) {
    // A name with no registered filter leaves the text unfiltered.
    if (auto it = Filters().find(_filter); it != Filters().end()) text = it->second(text);
  }
  if (auto* t = _text.Get(this)) t->text = std::move(text);
  return engine::CompletedTask();
}

engine::Task<void> ValueBinder::ReleaseAsync() {
  _text.Reset();
  return DataBinder::ReleaseAsync();
}

// --- numbers ---

engine::Task<void> ImageFillAmountBinder::RebuildAsync() {
  const float v = DataBinding::GetValue<float>(Value, GetNode());
  // Equal limits are tested first because they would divide by zero. With limits 10 and 20, a
  // value of 15 gives 0.5, and 5 gives -0.5, which is clamped to 0.
  const float fill = Min == Max ? 0 : std::clamp((v - Min) / (Max - Min), 0.0f, 1.0f);
  if (auto* image = _image.Get(this)) image->fillAmount = fill;
  // Value is a plain field without a setter, so each rebuild registers whatever path it holds by
  // then.
  DataBinding::Register(Value, this);
  return engine::CompletedTask();
}

engine::Task<void> ImageFillAmountBinder::ReleaseAsync() {
  _image.Reset();
  return DataBinder::ReleaseAsync();
}

// Registers straight away, because RebuildAsync makes no Register call of its own.
void SliderBinder::SetPath(std::string& field, std::string path) {
  field = std::move(path);
  DataBinding::Register(field, this);
  SetDirty(false);
}
void SliderBinder::SetMinValue(std::string path) { SetPath(_minValue, std::move(path)); }
void SliderBinder::SetMaxValue(std::string path) { SetPath(_maxValue, std::move(path)); }
void SliderBinder::SetValue(std::string path) { SetPath(_value, std::move(path)); }
void SliderBinder::SetScale(std::string path) { SetPath(_scale, std::move(path)); }

void SliderBinder::Awake() {
  if (auto* slider = _slider.Get(this)) {
    // The slider can outlive this binder; WhileAlive keeps the listener from running on a
    // destroyed one.
    slider->onValueChanged.AddListener(engine::WhileAlive(this, &SliderBinder::OnSliderChanged));
  }
  // Paths written directly to the fields have not gone through SetPath, so they are registered
  // here.
  for (const std::string* path : {&_minValue, &_maxValue, &_value, &_scale}) {
    if (!path->empty()) DataBinding::Register(*path, this);
  }
}

void SliderBinder::OnSliderChanged(float value) {
  // Without this check the value set by a rebuild would come back as a user move and be written to
  // the store.
  if (_settingSlider) return;
  float written = value;
  if (!_scale.empty()) {
    const float scale = DataBinding::GetValue<float>(_scale, GetNode());
    // A zero scale cannot be undone by division, so the move is dropped. With scale 10, a slider
    // at 8 writes 0.8.
    if (scale == 0) return;
    written = value / scale;
  }
  DataBinding::SetValue(_value, Value(written), GetNode());
}

engine::Task<void> SliderBinder::RebuildAsync() {
  auto* slider = _slider.Get(this);
  if (!slider) return engine::CompletedTask();
  _settingSlider = true;
  // Clears the flag on each way out, including a read that throws; left set, it would silence
  // later user moves.
  base::Cleanup settled([this] { _settingSlider = false; });
  const engine::Node* node = GetNode();
  // Limits go in before the value, so that a slider that clamps does so against the new range.
  if (!_minValue.empty()) slider->SetMinValue(DataBinding::GetValue<float>(_minValue, node));
  if (!_maxValue.empty()) slider->SetMaxValue(DataBinding::GetValue<float>(_maxValue, node));
  if (!_value.empty()) {
    float v = DataBinding::GetValue<float>(_value, node);
    if (!_scale.empty()) v *= DataBinding::GetValue<float>(_scale, node);
    slider->SetValue(v);
  }
  return engine::CompletedTask();
}

engine::Task<void> SliderBinder::ReleaseAsync() {
  _slider.Reset();
  return DataBinder::ReleaseAsync();
}

void InputFieldBinder::SetText(std::string path) {
  _text = std::move(path);
  DataBinding::Register(_text, this);
  SetDirty(false);
}

void InputFieldBinder::Awake() {
  if (auto* input = _input.Get(this)) {
    // The path is read at the time of the edit, so a changed `_text` redirects later edits without
    // a new listener. A failed conversion throws out to whoever changed the text.
    input->onValueChanged.AddListener(engine::WhileAlive(this, [](InputFieldBinder* binder, const std::string& text) {
      DataBinding::SetValue(binder->_text, Value(text), binder->GetNode());
    }));
  }
}

engine::Task<void> InputFieldBinder::RebuildAsync() {
  if (_text.empty()) return engine::CompletedTask();
  Value v = DataBinding::GetValue(_text, GetNode());
  // A null value leaves the field's current text in place.
  if (auto* input = _input.Get(this); input && !v.IsNull()) input->SetText(v.ToText());
  return engine::CompletedTask();
}

engine::Task<void> InputFieldBinder::ReleaseAsync() {
  _input.Reset();
  return DataBinder::ReleaseAsync();
}

void SelectBinder::OnPointerClick() {
  if (SelectItems.empty()) return;
  // Advances before choosing: with three items the clicks pick 1, 2, then 0. The >= also brings
  // the index back if the list has become shorter.
  if (++_selectIndex >= static_cast<int>(SelectItems.size())) _selectIndex = 0;
  const Select& item = SelectItems[static_cast<size_t>(_selectIndex)];
  // The label is optional; the value is written without it too.
  if (auto* text = Text.Get()) text->text = item.Label;
  DataBinding::SetValue(BindItem, Value(item.Value));
}

// --- conditions ---

void ActiveBinder::SetCondition(std::string path) {
  _condition = std::move(path);
  DataBinding::Register(_condition, this);
  SetDirty(false);
}

void ActiveBinder::Awake() {
  if (_condition.empty()) {
    Debug::LogError("[ActiveBinder] Condition is empty!: " + Name());
    SetEnabled(false);
  }
}

engine::Task<void> ActiveBinder::LoadAsync() {
  co_await DataBinder::LoadAsync();
  // Hidden before the rebuild is requested, so a condition that holds is seen as a change and
  // takes the branch that requeues the subtree.
  GetNode()->SetActive(false);
  SetDirty(true);
}

engine::Task<void> ActiveBinder::UnloadAsync() {
  GetNode()->SetActive(false);
  return DataBinder::UnloadAsync();
}

engine::Task<void> ActiveBinder::RebuildAsync() {
  engine::Node* node = GetNode();
  // An empty condition counts as shown.
  bool shown = true;
  if (!_condition.empty()) {
    DataBinding::Register(_condition, this);
    shown = Condition(_condition, _inverse, node);
  }
  // Turning visible clears what was queued for the subtree and queues it anew; staying visible
  // only queues it. A node that is or becomes hidden queues nothing.
  if (node->ActiveSelf() != shown) {
    node->SetActive(shown);
    if (shown) {
      DataBinding::ClearLateRebuild(node);
      DataBinding::LateRebuild(node, this, false);
    }
  } else if (shown) {
    DataBinding::LateRebuild(node, this, false);
  }
  return engine::CompletedTask();
}

void CanvasGroupAlphaBinder::SetCondition(std::string path) {
  _condition = std::move(path);
  DataBinding::Register(_condition, this);
  SetDirty(false);
}

engine::Task<void> CanvasGroupAlphaBinder::RebuildAsync() {
  if (!_condition.empty()) {
    DataBinding::Register(_condition, this);
    // A false condition sets alpha to 1, not to the value the group had before. An empty condition
    // never touches the group.
    if (auto* group = _group.Get(this)) group->alpha = Condition(_condition, _inverse, GetNode()) ? _alpha : 1;
  }
  return engine::CompletedTask();
}

engine::Task<void> CanvasGroupAlphaBinder::ReleaseAsync() {
  _group.Reset();
  return DataBinder::ReleaseAsync();
}

void InteractableBinder::SetCondition(std::string path) {
  _condition = std::move(path);
  DataBinding::Register(_condition, this);
  SetDirty(false);
}

engine::Task<void> InteractableBinder::RebuildAsync() {
  if (!_condition.empty()) {
    DataBinding::Register(_condition, this);
    if (auto* button = _button.Get(this)) button->interactable = Condition(_condition, _inverse, GetNode());
  }
  return engine::CompletedTask();
}

engine::Task<void> InteractableBinder::ReleaseAsync() {
  _button.Reset();
  return DataBinder::ReleaseAsync();
}

void ImageColorChangeBinder::SetCondition(std::string path) {
  _condition = std::move(path);
  DataBinding::Register(_condition, this);
  SetDirty(false);
}

void ImageColorChangeBinder::SetInverse(bool inverse) {
  _inverse = inverse;
  SetDirty(false);
}

engine::Task<void> ImageColorChangeBinder::RebuildAsync() {
  if (!_condition.empty()) {
    DataBinding::Register(_condition, this);
    if (auto* image = _image.Get(this)) {
      // White is the fallback, so a colour the image had before is not restored.
      image->color = Condition(_condition, _inverse, GetNode()) ? _color : engine::ui::kWhite;
    }
  }
  return engine::CompletedTask();
}

engine::Task<void> ImageColorChangeBinder::ReleaseAsync() {
  _image.Reset();
  return DataBinder::ReleaseAsync();
}

TextBinder::TextBinder() = default;
TextBinder::TextBinder(const TextBinder&) = default;
TextBinder::~TextBinder() = default;

ActiveBinder::ActiveBinder() = default;
ActiveBinder::ActiveBinder(const ActiveBinder&) = default;
ActiveBinder::~ActiveBinder() = default;

}  // namespace core::binder
