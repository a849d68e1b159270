// What the admiral dismissal and the battleark dismantling screens share: the player's units as a
// sorted, filtered list of cards, up to 100 selected for sale with a preview of their yield, a
// warning before the yield passes a holding limit, and a second tap mode that locks and unlocks
// units; the lock changes are sent before a sale and when the screen is left. A screen gives its
// unit kind's reasons, texts, yield and server calls.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "binding/selector.h"
#include "binding/sortable_repeater.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/controls.h"
#include "kavro/api.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/types.msg.h"
#include "screens/formation/box_request.h"
#include "shell/screen_skeleton.h"
#include "screens/training/training_rules.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::training {

template <class Unit>
class SaleList;

// One card: its id is its unit's, read through its list element.
template <class Unit>
class SaleItem : public engine::CloneableComponent<SaleItem<Unit>, core::selector::SelectItem> {
 public:
  SaleList<Unit>* Scene();
  // The listed unit of the card's id, or null.
  std::shared_ptr<Unit> GetUnit();
  // After every tap: the preview follows the selection.
  void DisplayContent();
  void OnPointerClick() override;
  void OnLongTap() override;
  void OnDestroy() override;

 private:
  engine::Task<void> Click();
  engine::Task<void> LongTap();
  engine::Ref<SaleList<Unit>> _scene;

 public:
  using RefFields = engine::RefFields<&SaleItem::_scene>;
};

template <class Unit>
class SaleList : public ScreenSkeleton {
 public:
  using UnitPtr = std::shared_ptr<Unit>;
  using Card = SaleItem<Unit>;
  using DialogBox = controls::dialogbox::DialogBox;
  enum class TapMode { Select = 0, Lock = 1 };

  static constexpr int MAX_COUNT = 100;

  // Sort key, direction (0 reverses) and filter mask of the list, as the layout binds them.
  int32_t OrderBy = 0;
  int32_t OrderDirection = 1;
  int32_t FilterBy = 0;
  // The full-selection set: every listed id that is not selected.
  std::vector<int64_t> DisableIds;

  // --- layout
  engine::Ref<core::selector::Selector> Selector;
  engine::Ref<core::selector::Selector> ModeSelector;
  engine::Ref<core::selector::Selector> FilterSelector;
  engine::Ref<DialogBox> FilterDialog;
  engine::Ref<engine::RectTransform> ViewPort;
  engine::Ref<engine::ui::ScrollRect> ScrollView;
  engine::Ref<core::repeater::SortableScrollRepeater> SortableRepeater;

  TapMode Mode() const;
  void ModeChange();
  void AllRelease();
  void SaleConfirmation();
  // The filter dialog's confirmation: `bindItem` is the binding path of the list's mask.
  void Filter(std::string bindItem);
  void LoadviewPortPosition(float posY);
  void DisplayContentUpdate();
  void DisplayContentInitialize();

  engine::Task<void> LimitCheck();
  engine::Task<void> Sale();
  engine::Task<void> UnloadAsync() override;
  void Start() override;

  int SelectCount() const { return _selectCount; }
  const std::vector<int64_t>& BaseDisableIds() const { return _backupDisableIds; }
  const core::ShellDialogPtr& LastMessageBox() const { return _messageBox; }
  // The shown card of a unit, or null.
  Card* FindCard(int64_t id) const;
  // The listed unit of that id, or null.
  UnitPtr Listed(int64_t id);

  virtual std::vector<UnitPtr>& List() = 0;
  virtual std::vector<UnitPtr>& Changes() = 0;

  // How a screen differs: its texts, its unit kind's reasons and keys, its detail screen.
  struct Texts {
    std::string noSelection, confirm, act, overLimit, discarded, goOn, done;
  };
  struct Rules {
    Texts texts;
    // The player's units in store order, and the first held one with an id.
    const std::vector<UnitPtr>& (*held)();
    UnitPtr (*find)(int64_t);
    // The unit kind's disabling keys and reason tags, as its box reads them.
    const formation::box::TagKeys<Unit>* tags = nullptr;
    const char* detailScene;
    const char* detailKey;
  };

 protected:
  using ApiClient = api::Api::ApiClient;

  // The start-up both screens share, with their header.
  static ScreenValues Values(std::string title, std::string subTitle, int menu);
  SaleList(ScreenValues values, Rules rules);

  // The preview of the selected units (records of the store, in selection order); the empty
  // preview, as a load or an emptied selection shows it.
  virtual void Yield(const std::vector<UnitPtr>& selected) = 0;
  virtual void EmptyYield(bool atLoad) = 0;
  // The names of the items the sale of the selection would push past their limits, in order.
  virtual std::vector<std::string> OverLimit(const std::vector<UnitPtr>& selected) = 0;
  virtual void LogSale(const Unit& unit) = 0;
  virtual ApiClient::BatchCalls LockCalls(ApiClient& client, const api::types::ChangeAttribute& locked,
                                          const api::types::ChangeAttribute& unlocked) = 0;
  virtual ApiClient::BatchCalls SaleCalls(ApiClient& client, const api::types::IdList& ids) = 0;
  // The load again after a successful sale, the list taking the shorter array.
  virtual engine::Task<void> Reload() = 0;

  // Load steps shared by both screens: the copies, the count, the disabled set, the restored
  // selection and filter. `progress` reports after the copies, the disabled set and the
  // selection (the last after the filter when `filterFirst`).
  engine::Task<void> LoadList(core::SceneState& state, bool filterFirst);
  // The last load steps: the selection's count published, then the screen as "Scene".
  engine::Task<void> EndLoad();
  void ShowBox(const std::string& message, std::vector<core::ButtonActionPtr> buttons);

 private:
  friend class SaleItem<Unit>;
  void DisableUnits(const core::SceneData& data);
  void ApplyDisabled(const std::vector<int64_t>& ids);
  void AllListed();
  std::vector<UnitPtr> SelectedHeld() const;
  // Both lock calls; null when the batch failed.
  engine::Task<std::shared_ptr<api::types::RpcResult>> SendLockChanges();

  Rules _rules;
  int _selectCount = 0;
  core::ShellDialogPtr _messageBox;
  std::vector<int64_t> _backupDisableIds;
  std::vector<int64_t> _tmpDisableIds;

 public:
  using RefFields = engine::RefFields<&SaleList::Selector, &SaleList::ModeSelector, &SaleList::FilterSelector,
                                      &SaleList::FilterDialog, &SaleList::ViewPort, &SaleList::ScrollView,
                                      &SaleList::SortableRepeater>;
};

extern template class SaleItem<UserAdmiral>;
extern template class SaleItem<UserBattleark>;
extern template class SaleList<UserAdmiral>;
extern template class SaleList<UserBattleark>;

}  // namespace kavro::scenes::training
