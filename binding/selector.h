// Single or bounded multiple selection of list items by 64-bit id.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"
#include "engine/task/task.h"
#include "engine/ui/control.h"
#include "engine/ui/event_system.h"

namespace core::selector {

class SelectItem;

// The items play their sounds and read the first touch through the framework's services.
inline constexpr const char* kSelectSe = "SE/main_SE002.wav";
inline constexpr const char* kRefuseSe = "SE/main_SE008.wav";

class Selector : public engine::CloneableComponent<Selector> {
 public:
  Selector();
  Selector(const Selector&);
  ~Selector() override;
  std::vector<int64_t> SelectedIds;
  std::vector<int64_t> DisableIds;
  int32_t Count = 1;
  bool IsDeselect = false;

  void Select(SelectItem* item, bool isSelectInit);
  void NonSelect(SelectItem* item);
  void Initialize();
  SelectItem* FindSelectItem(int64_t id) const;
  void SelectId(int32_t id, bool isPlaySe);
  void DisableObjects();

  bool IsSelected(int64_t id) const;
};

class SelectItem : public engine::CloneableComponent<SelectItem>,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler,
                   public engine::ui::IPointerClickHandler,
                   public engine::ui::IControl {
 public:
  SelectItem();
  SelectItem(const SelectItem& other);
  ~SelectItem() override;

  engine::Ref<engine::Node> SelectedObject;
  engine::Ref<engine::Node> ActiveObject;
  engine::Ref<engine::Node> InactiveObject;
  engine::Ref<engine::Node> DisabledObject;
  std::string Id;
  bool IsSelectable = true;
  bool IsLongTap = false;

  Selector* GetSelector();
  int64_t GetId();
  // Start without being awaited; the returned task ends with them.
  engine::Task<void> Initialize();
  engine::Task<void> Select(bool isPlaySE);
  virtual void SetActive(bool active);
  void DisableObject();
  // Initializes the item when it starts.
  void Start() override;

  virtual void OnPointerDown();
  virtual void OnPointerUp();
  virtual void OnPointerClick();
  // Pointer events of the toolkit reach the handlers above.
  void OnPointerDown(engine::ui::PointerEventData&) override { OnPointerDown(); }
  void OnPointerUp(engine::ui::PointerEventData&) override { OnPointerUp(); }
  void OnPointerClick(engine::ui::PointerEventData&) override { OnPointerClick(); }
  virtual void OnTap() {}
  virtual void OnLongTap() {}

  bool IsPressing() const { return _pressing; }
  bool AcceptsPress() const override { return IsSelectable; }
  // Selecting is its action: it needs its selector above it.
  bool HasAction() const override;

 private:
  engine::Task<void> PressingRoutine(std::int64_t generation);

  engine::Ref<Selector> _selector;
  bool _pressing = false;
  std::int64_t _pressGeneration = 0;
  float _pos = 0;
 public:
  using RefFields = engine::RefFields<&SelectItem::SelectedObject,
                                      &SelectItem::ActiveObject,
                                      &SelectItem::InactiveObject,
                                      &SelectItem::DisabledObject,
                                      &SelectItem::_selector>;
};

}  // namespace core::selector
