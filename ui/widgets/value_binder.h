#pragma once

#include <string>

#include "binding/data_binder.h"
#include "binding/data_binding.h"
#include "engine/core/component.h"

namespace kavro::controls {

// What the binders of the value displays share: the paths of the minimum, the maximum and the
// value (a path set later registers at once; the same path again does nothing), and the display
// on their own object, found on first use. A display without a minimum ignores its path.
template <class Display>
class ValueBinderOf : public core::binding::DataBinder {
 public:
  void SetMinValue(std::string path) { ChangePath(_minValue, std::move(path)); }
  void SetMaxValue(std::string path) { ChangePath(_maxValue, std::move(path)); }
  void SetValue(std::string path) { ChangePath(_value, std::move(path)); }
  void Awake() override {
    for (const std::string* p : {&_minValue, &_maxValue, &_value})
      if (!p->empty()) core::binding::DataBinding::Register(*p, this);
  }
  void OnDestroy() override {
    DataBinder::OnDestroy();
    _target.Reset();
  }

  std::string _minValue;
  std::string _maxValue;
  std::string _value;

 protected:
  Display* Target() {
    if (!_target) _target = GetComponent<Display>();
    return _target.Get();
  }
  float Read(const std::string& path) const { return core::binding::DataBinding::GetValue<float>(path, GetNode()); }

 private:
  void ChangePath(std::string& field, std::string path) {
    if (field == path) return;
    field = std::move(path);
    core::binding::DataBinding::Register(field, this);
    SetDirty(false);
  }

  engine::Ref<Display> _target;

 public:
  using RefFields = engine::RefFields<&ValueBinderOf::_target>;
};

}  // namespace kavro::controls
