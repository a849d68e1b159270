/*
 * Runs the birthday dialog, from filling the three rolls to sending the chosen date and gender.
 * OpenDialog sets each roll's Value from the profile or from defaults, publishes the lists and
 * waits for their entries before it scrolls to them. After a drag, Snap turns the scroll position
 * back into Value, and a new year or month rebuilds the day list. CloseDialog reads the profile
 * again to choose between asking, saving at once and just closing. Value is what the confirmation
 * text and Save read, so it must be right before either runs.
 */
#include "screens/home/admiral_room/birthday_controller.h"

#include "framework/message_box.h"
#include "screens/home/admiral_room/admiral_room_common.h"
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "api/data_manager.h"
#include "base/date_time.h"
#include "base/round.h"
#include "engine/ui/layout.h"
#include "binding/data_binder.h"
#include "binding/data_binding.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::admiral_room::admiral_room {

namespace {

using core::binding::DataBinding;


// The stored birthday's UTC date, or none.
std::optional<base::DateTime> StoredBirthday() {
  auto profile = OwnProfile();
  auto birthday = profile ? profile->Birthday() : nullptr;
  if (!birthday) return std::nullopt;
  // Nanos are clamped into one second first. Seconds outside the date range throw, and such a
  // birthday counts as none, which leaves the rolls open for input.
  try {
    return base::FromTimestamp({birthday->Seconds(), std::clamp(birthday->Nanos(), 0, 999999999)});
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

// The blanks let the first and last values reach the middle of the roll, and they shift the index:
// value v stands at v - first + 1. Entries(1, 12) gives 14 strings with "4" at index 4; in the
// year list 1990 stands at index 91.
std::vector<std::string> Entries(int32_t first, int32_t last) {
  std::vector<std::string> out{""};
  for (int32_t v = first; v <= last; ++v) out.push_back(std::to_string(v));
  out.push_back("");
  return out;
}

// The roll's entries built from its list, their texts filled.
engine::Task<void> BuildEntries(engine::Ref<engine::Node> list) {
  if (!list) co_return;
  // The list's own binders go first, since they make the entries whose binders the second pass
  // rebuilds.
  for (auto* binder : list->GetComponents<core::binding::DataBinder>()) co_await binder->RebuildAsync();
  // The list may be destroyed during the wait, so the reference is tested again before its
  // children are read.
  if (!list) co_return;
  for (engine::Node* entry : list->Children())
    for (auto* binder : entry->GetComponentsInChildren<core::binding::DataBinder>(true)) co_await binder->RebuildAsync();
}

}  // namespace

// ---- a roll -----------------------------------------------------------------------------------

BirthdayController* BirthdayRoll::Controller() {
  // Looked up on first use and then kept. It stays null without a controller above the roll, so
  // callers test it.
  if (!_controller) _controller = GetComponentInParent<BirthdayController>(true);
  return _controller.Get();
}

engine::ui::ScrollRect* BirthdayRoll::Scroll() {
  if (!_scrollRect) _scrollRect = GetComponent<engine::ui::ScrollRect>();
  return _scrollRect.Get();
}

void BirthdayRoll::OnDestroy() {
  _controller.Reset();
  _scrollRect.Reset();
}

// Sets the number and the touch mask but moves nothing; the roll reaches the value when Initialize
// runs. A stored birthday comes in as not changeable, which turns the mask on.
void BirthdayRoll::SetInitValue(int32_t value, bool changeable) {
  Value = value;
  if (InputMask) InputMask->SetEnabled(!changeable);
}

// The engine call takes the opposite flag, whether to include inactive texts, hence the negation.
std::vector<engine::ui::Text*> BirthdayRoll::Texts(bool activeOnly) const {
  return GetNode()->GetComponentsInChildren<engine::ui::Text>(!activeOnly);
}

// A roll with neither the year nor the month flag reads the day list.
const std::vector<std::string>* BirthdayRoll::List() {
  BirthdayController* c = Controller();
  if (!c) return nullptr;
  if (IsYear) return &c->YearList;
  if (IsMonth) return &c->MonthList;
  return &c->DayList;
}

void BirthdayRoll::Initialize() {
  auto* scroll = Scroll();
  // The entries just built: their column takes its height first, or the position has no range.
  if (DateList && DateList->GetRectTransform()) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(DateList->GetRectTransform());
  const auto texts = Texts(true);
  const std::string wanted = std::to_string(Value);
  // The entry is found by its text, so the blanks can't match, and a Value outside the list ends
  // in the branch below.
  auto found = std::find_if(texts.begin(), texts.end(), [&](engine::ui::Text* t) { return t->text == wanted; });
  const int c = static_cast<int>(texts.size());
  // Missing entries, or too few to move between: the roll stands at its top.
  if (found == texts.end() || c <= 3) {
    if (scroll) scroll->SetVerticalNormalizedPosition(1);
    if (found != texts.end()) (*found)->color = kBaseColor;
    return;
  }
  // Position 1 is the top and 0 the bottom. Of c texts two are blanks, which leaves c - 2 values
  // and c - 3 steps between them. Month 4 of 14 texts has i = 4 and stands at 1 - 3/11, about
  // 0.73; month 12 stands at 0. The c <= 3 test above also keeps the divisor from being zero.
  const int i = static_cast<int>(found - texts.begin());
  if (scroll) scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(i - 1) / static_cast<float>(c - 3));
  (*found)->color = kBaseColor;
}

void BirthdayRoll::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  (void)eventData;
  // The whole roll is dimmed while it moves; Snap colours the entry it lands on.
  for (auto* text : Texts(true)) text->color = kDisableColor;
}

void BirthdayRoll::OnEndDrag(engine::ui::PointerEventData& eventData) {
  (void)eventData;
  Snap();
}

void BirthdayRoll::Snap() {
  const auto* list = List();
  auto* scroll = Scroll();
  if (!list || !scroll) return;
  // The steps between values: the list's size less two blanks, less one. The 14 month strings give
  // 11.
  const int n = static_cast<int>(list->size()) - 3;
  const int32_t first = IsYear ? BirthdayController::YEAR_MIN : 1;
  // This branch also keeps a zero n out of the division further down.
  if (n <= 0) {
    // A list too short to move in: the one entry, at the top.
    Value = first;
    scroll->SetVerticalNormalizedPosition(1);
  } else {
    const double q = std::clamp(static_cast<double>(scroll->VerticalNormalizedPosition()), 0.0, 1.0);
    // Turns the position into a step count from the top. With n = 11 and q = 0.70, 11 - 7.7 = 3.3
    // rounds to k = 3, so the month is 4. The roll then goes to 8/11, the same place Initialize
    // gives month 4.
    const int k = static_cast<int>(base::RoundHalfToEven(n - n * q));
    const auto texts = Texts(false);
    // The + 1 steps over the leading blank.
    if (k + 1 >= 0 && k + 1 < static_cast<int>(texts.size())) texts[k + 1]->color = kBaseColor;
    Value = first + k;
    // Speed left from the drag would carry the roll off its entry, so it is stopped before the
    // position is set.
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(static_cast<float>(base::RoundHalfToEven(n * q) / n));
  }
  // The length of the month depends on both rolls, so either one rebuilds the days. The drag does
  // not wait for that rebuild.
  if (IsYear || IsMonth)
    if (BirthdayController* c = Controller()) engine::Forget(c->DayValueChange());
}

void BirthdayRoll::FixedDayValue() {
  if (!IsDay) return;
  BirthdayController* c = Controller();
  if (!c) return;
  const int length = static_cast<int>(c->DayList.size());
  // The day list starts at 1 every time, so an equal length means the same days and nothing needs
  // correcting. The count starts at 0, which lets the first built list through.
  if (length == _dayListCount) return;
  _dayListCount = length;
  for (auto* text : Texts(true)) text->color = kDisableColor;
  // length - 2 is the last day of the month. Going from 31 January to February 2019 gives 28 days
  // and a length of 30, so 31 becomes 28 and Initialize scrolls there.
  if (Value > length - 2) {
    Value = length - 2;
    Initialize();
    return;
  }
  // With one blank ahead and days counted from 1, the day is also the index of its text.
  const auto texts = Texts(false);
  if (Value >= 0 && Value < static_cast<int>(texts.size())) texts[Value]->color = kBaseColor;
}

// ---- the dialog -------------------------------------------------------------------------------

void BirthdayController::RegisterReflection() {
  // The static's initializer runs once, so repeated calls register nothing twice. The field names
  // must match the last part of the paths given to Notify.
  static const bool once = [] {
    engine::reflect::Register<BirthdayController>("Kavro.Scenes.AdmiralRoom.AdmiralRoom.BirthdayController")
        .Field("YearList", &BirthdayController::YearList)
        .Field("MonthList", &BirthdayController::MonthList)
        .Field("DayList", &BirthdayController::DayList)
        .Field("DayMax", &BirthdayController::DayMax);
    return true;
  }();
  (void)once;
}

void BirthdayController::OnDestroy() {
  YearRoll.Reset();
  MonthRoll.Reset();
  DayRoll.Reset();
}

engine::Task<void> BirthdayController::OpenDialog() {
  const auto stored = StoredBirthday();
  // A birthday can be entered once: as soon as one is stored, the rolls are masked and just the
  // gender can change.
  const bool changeable = !stored;
  if (YearRoll) YearRoll->SetInitValue(stored ? stored->Year() : 1990, changeable);
  if (MonthRoll) MonthRoll->SetInitValue(stored ? stored->Month() : 1, changeable);
  if (DayRoll) DayRoll->SetInitValue(stored ? stored->Day() : 1, changeable);
  if (stored && ButtonText) ButtonText->SetText("閉じる");
  YearList = Entries(YEAR_MIN, YEAR_MAX);
  MonthList = Entries(MONTH_MIN, MONTH_MAX);
  DataBinding::Notify("BirthdayList.YearList");
  DataBinding::Notify("BirthdayList.MonthList");
  if (GenderSelector) {
    // The old choice is cleared first. Without a profile sex is 0, and if no item has that id,
    // nothing is selected.
    for (const auto& item : GenderItems)
      if (item) GenderSelector->NonSelect(item.Get());
    auto profile = OwnProfile();
    const int64_t sex = profile ? static_cast<int64_t>(profile->Sex()) : 0;
    for (const auto& item : GenderItems)
      if (item && item->GetId() == sex) {
        GenderSelector->Select(item.Get(), false);
        break;
      }
  }
  // The pointer is built on an empty owner, so the binding refers to this component without
  // keeping it alive or deleting it.
  DataBinding::Set("BirthdayList", engine::reflect::MakeObject(std::shared_ptr<BirthdayController>(std::shared_ptr<void>(), this)));
  if (BirthdayDialog) BirthdayDialog->Open();
  // The entries come in with the lists; then each roll stands on its value.
  for (BirthdayRoll* roll : {YearRoll.Get(), MonthRoll.Get()}) {
    if (!roll || !roll->DateList) continue;
    // Held across the wait, then tested, because the roll may be destroyed while its entries are
    // built.
    engine::Ref<BirthdayRoll> held = roll;
    co_await BuildEntries(roll->DateList);
    if (held) held->Initialize();
  }
  // The days come last because their number follows from the year and month values.
  co_await DayValueChange();
  // FixedDayValue scrolls just when the day had to be lowered, so the first placement is made
  // here.
  if (DayRoll) DayRoll->Initialize();
}

engine::Task<void> BirthdayController::DayValueChange() {
  const int32_t year = YearRoll ? YearRoll->Value : 1990;
  const int32_t month = MonthRoll ? MonthRoll->Value : 1;
  // The clamps keep the arguments in the calendar's range. February 2016 gives 29, and so a list
  // of 31 strings.
  DayMax = base::DateTime::DaysInMonth(std::clamp(year, 1, 9999), std::clamp(month, 1, 12));
  DayList = Entries(DAY_MIN, DayMax);
  DataBinding::Notify("BirthdayList.DayList");
  engine::Ref<BirthdayRoll> day = DayRoll;
  if (!day || !day->DateList) co_return;
  co_await BuildEntries(day->DateList);
  if (day) day->FixedDayValue();
}

bool BirthdayController::IsGenderChanged() const {
  auto profile = OwnProfile();
  const int64_t stored = profile ? static_cast<int64_t>(profile->Sex()) : 0;
  const std::vector<int64_t> selected = GenderSelector ? GenderSelector->SelectedIds : std::vector<int64_t>{};
  // Whether some item stands for the stored value. If none does, as with a stored 0 and items 1
  // and 2, any selection is a change. If one does, the choice is unchanged while that id is among
  // the selected.
  const bool carried = std::any_of(GenderItems.begin(), GenderItems.end(), [&](const auto& item) {
    return item && const_cast<CheckboxItem*>(item.Get())->GetId() == stored;
  });
  if (!carried) return !selected.empty();
  return selected.empty() || std::find(selected.begin(), selected.end(), stored) == selected.end();
}

std::string BirthdayController::ConfirmationText() const {
  const int32_t year = YearRoll ? YearRoll->Value : 0;
  const int32_t month = MonthRoll ? MonthRoll->Value : 0;
  const int32_t day = DayRoll ? DayRoll->Value : 0;
  // With the opening defaults the date reads 1990年1月1日 between the brackets.
  return "入力した誕生日でよろしいですか？\n\n《\u3000" + std::to_string(year) + "年" + std::to_string(month) + "月" +
         std::to_string(day) + "日\u3000》";
}

// Without a stored birthday the player must confirm the date first. With one, a changed gender is
// saved without asking, and otherwise the dialog just closes.
void BirthdayController::CloseDialog() {
  if (!StoredBirthday()) {
    // The sound plays even when the controller is gone by then; the save does not.
    auto save = engine::WhileAlive(this, [](BirthdayController* c) { engine::Forget(c->Save()); });
    std::function<void()> set = [save] {
      // The guarded call is passed as a parameter because the coroutine copies parameters into its
      // frame. A capture would die with this temporary lambda while the sound is still awaited.
      engine::Forget([](decltype(save) saveNow) -> engine::Task<void> {
        co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav");
        saveNow();
      }(save));
    };
    // The confirm button mutes the box's closing sound, since its action plays one of its own.
    core::OpenMessageBox(ConfirmationText(),
                         {core::MakeButton("入力へ戻る"), core::MakeButton("設定", set, {.muteCloseSE = true})});
    return;
  }
  if (IsGenderChanged()) {
    engine::Forget(Save());
    return;
  }
  if (BirthdayDialog) BirthdayDialog->Close(true);
}

engine::Task<void> BirthdayController::Save() {
  // One save at a time, and none while a batch or a screen change runs.
  auto locked = _gate.TakeForRequest();
  if (!locked) co_return;
  const int32_t year = YearRoll ? YearRoll->Value : 1990;
  const int32_t month = MonthRoll ? MonthRoll->Value : 1;
  const int32_t day = DayRoll ? DayRoll->Value : 1;
  auto request = std::make_shared<api::types::user::Profile>();
  // Midnight UTC, matching StoredBirthday, which reads the date back in UTC; a local time here
  // could come back as the day before or after.
  const base::Timestamp at = base::ToTimestamp(base::DateTime(year, month, day, base::DateTimeKind::kUtc));
  auto birthday = std::make_shared<::kavro::wkt::Timestamp>();
  birthday->SetSeconds(at.seconds);
  birthday->SetNanos(at.nanos);
  // The date goes along even when just the gender changed; the masked rolls still hold the stored
  // one.
  request->SetBirthday(birthday);
  const std::vector<int64_t> selected = GenderSelector ? GenderSelector->SelectedIds : std::vector<int64_t>{};
  // With nothing selected, 1 is sent.
  request->SetSex(static_cast<api::types::user::Sex>(selected.empty() ? 1 : selected.front()));
  // The lambda shares ownership of the request, so it lives as long as the batch may call it.
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionSetProfileAsync(*request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  // On failure the dialog stays open with its values, and the player can try again.
  if (!result) {
    core::OpenMessageBox("エラーが発生しました。", {core::MakeButton("閉じる")});
    co_return;
  }
  // The user properties read the saved birthday.
  core::Analytics::UpdateUserProperties();
  if (BirthdayDialog) BirthdayDialog->Close();
}

}  // namespace kavro::scenes::admiral_room::admiral_room
