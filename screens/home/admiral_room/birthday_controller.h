// The birthday dialog of the admiral room: three drum rolls (year, month, day) dragged and
// snapped to whole entries, the gender choice, and the save of both.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/action_gate.h"
#include "binding/selector.h"
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "ui/widgets/check_box.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::admiral_room::admiral_room {

class BirthdayController;

// One roll: its entries are the texts below it, a blank first and last.
class BirthdayRoll : public engine::CloneableComponent<BirthdayRoll>,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler {
 public:
  static constexpr engine::Color kBaseColor{0.2470588f, 0.6588235f, 0.7019608f, 1};
  static constexpr engine::Color kDisableColor{0.2470588f, 0.6588235f, 0.7019608f, 0.5f};

  int32_t Value = 0;
  bool IsYear = false;
  bool IsMonth = false;
  bool IsDay = false;
  // Blocks touches while enabled.
  engine::Ref<engine::ui::Image> InputMask;
  // The roll's content, whose entries a repeater builds.
  engine::Ref<engine::Node> DateList;

  void SetInitValue(int32_t value, bool changeable);
  // After the day list was rebuilt: keeps the day roll on a day of the month.
  void FixedDayValue();
  // Scrolls to the entry of Value and colours it; at the top while the entries are missing.
  void Initialize();
  BirthdayController* Controller();
  engine::ui::ScrollRect* Scroll();

  void OnEnable() override { Initialize(); }
  void OnDestroy() override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override { (void)eventData; }
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  // The end of a drag at the scroll position the roll stands on.
  void Snap();

 private:
  std::vector<engine::ui::Text*> Texts(bool activeOnly) const;
  const std::vector<std::string>* List();

  int32_t _dayListCount = 0;
  engine::Ref<engine::ui::ScrollRect> _scrollRect;
  engine::Ref<BirthdayController> _controller;

 public:
  using RefFields = engine::RefFields<&BirthdayRoll::InputMask, &BirthdayRoll::DateList, &BirthdayRoll::_scrollRect,
                                      &BirthdayRoll::_controller>;
};

class BirthdayController : public engine::CloneableComponent<BirthdayController> {
 public:
  using DialogBox = ::kavro::controls::dialogbox::DialogBox;
  using CheckboxItem = ::kavro::controls::button::checkbox::CheckboxItem;
  static constexpr int32_t YEAR_MIN = 1900;
  static constexpr int32_t YEAR_MAX = 2019;
  static constexpr int32_t MONTH_MIN = 1;
  static constexpr int32_t MONTH_MAX = 12;
  static constexpr int32_t DAY_MIN = 1;

  // --- layout
  engine::Ref<DialogBox> BirthdayDialog;
  engine::Ref<core::selector::Selector> GenderSelector;
  std::vector<engine::Ref<CheckboxItem>> GenderItems;
  engine::Ref<engine::ui::Text> ButtonText;
  engine::Ref<BirthdayRoll> YearRoll;
  engine::Ref<BirthdayRoll> MonthRoll;
  engine::Ref<BirthdayRoll> DayRoll;

  std::vector<std::string> YearList;
  std::vector<std::string> MonthList;
  std::vector<std::string> DayList;
  int32_t DayMax = 31;

  // Fills the rolls from the profile, publishes the lists and opens the dialog; done once the
  // rolls stand on their entries.
  engine::Task<void> OpenDialog();
  void CloseDialog();
  // The days of the rolls' month, rebuilt into the day roll, which then keeps a valid day.
  engine::Task<void> DayValueChange();
  // The gender choice differs from the stored one.
  bool IsGenderChanged() const;
  std::string ConfirmationText() const;
  engine::Task<void> Save();
  bool IsSaving() const { return _gate.Held(); }

  void OnDestroy() override;
  static void RegisterReflection();

 private:
  core::ActionGate _gate;

 public:
  using RefFields = engine::RefFields<&BirthdayController::BirthdayDialog, &BirthdayController::GenderSelector,
                                      &BirthdayController::GenderItems, &BirthdayController::ButtonText,
                                      &BirthdayController::YearRoll, &BirthdayController::MonthRoll,
                                      &BirthdayController::DayRoll>;
};

}  // namespace kavro::scenes::admiral_room::admiral_room
