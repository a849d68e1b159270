// The admiral dismissal screen: the player's admirals as cards, up to 100 selected for
// dismissal with a preview of what they yield, a warning before the yield passes a holding
// limit, and a second tap mode that locks and unlocks admirals; lock changes are sent before a
// dismissal and when the screen is left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "binding/selector.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/controls.h"
#include "screens/screen_skeleton.h"
#include "screens/training/training_rules.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::trainingroom::dismiss {

class DismissScene;

// One card: its id is the admiral's.
class AdmiralItem : public engine::CloneableComponent<AdmiralItem, core::selector::SelectItem> {
 public:
  DismissScene* Scene();
  // The listed admiral of the card's id, or null.
  training::UserAdmiralPtr GetAdmiral();
  // After every tap: the preview follows the selection.
  void DisplayContent();
  void OnPointerClick() override;
  void OnLongTap() override;
  void OnDestroy() override;

 private:
  engine::Task<void> Click();
  engine::Task<void> LongTap();
  engine::Ref<DismissScene> _dismissScene;

 public:
  using RefFields = engine::RefFields<&AdmiralItem::_dismissScene>;
};

class DismissScene : public ScreenSkeleton {
 public:
  enum class TapMode { Select = 0, Lock = 1 };
  using DialogBox = controls::dialogbox::DialogBox;

  static constexpr const char* kSceneName = "Dismiss";
  static constexpr int MAX_COUNT = 100;

  DismissScene();

  int32_t OrderBy = 0;
  int32_t OrderDirection = 0;
  int32_t FilterBy = 0;
  // Deep copies of the player's admirals, taken at every load, in store order.
  std::vector<training::UserAdmiralPtr> Admirals;
  std::vector<int64_t> DisableIds;
  std::vector<training::UserAdmiralPtr> ChangeAdmirals;

  // --- layout
  engine::Ref<core::selector::Selector> Selector;
  engine::Ref<core::selector::Selector> ModeSelector;
  engine::Ref<core::selector::Selector> FilterSelector;
  engine::Ref<DialogBox> FilterDialog;
  engine::Ref<engine::RectTransform> ViewPort;
  engine::Ref<engine::ui::ScrollRect> ScrollView;
  // The card copied once per listed admiral into the list's content.
  engine::Ref<AdmiralItem> CardTemplate;

  TapMode Mode() const;
  void ModeChange();
  void AllRelease();
  void SaleConfirmation();
  void AdmiralFilter(std::string bindItem);
  void LoadviewPortPosition(float posY);
  void DisplayContentUpdate();
  void DisplayContentInitialize();
  // "0" and texts shorter than 8 get grey leading zeros.
  static std::string DisplayPaddingValue(const std::string& text);

  engine::Task<void> Initialize(core::SceneState& state);
  engine::Task<void> AdmiralLimitCheck();
  engine::Task<void> SaleAdmirals();
  engine::Task<void> UnloadAsync() override;
  void Start() override;

  int SelectCount() const { return _selectCount; }
  const std::vector<int64_t>& BaseDisableIds() const { return _backupDisableIds; }
  const core::ShellDialogPtr& LastMessageBox() const { return _messageBox; }
  // The card of an admiral, or null.
  AdmiralItem* Card(int64_t id) const;

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  friend class AdmiralItem;
  void DisableAdmiral(const core::SceneData& data);
  void BuildCards();
  void ApplyDisabled(const std::vector<int64_t>& ids);
  void Publish();
  // Both lock calls; null when the batch failed.
  engine::Task<std::shared_ptr<api::types::RpcResult>> SendLockChanges();
  void OpenBox(const std::string& message, std::vector<core::ButtonActionPtr> buttons);

  int _selectCount = 0;
  std::string _adp;
  std::string _green, _blue, _red;
  core::ShellDialogPtr _messageBox;
  std::vector<int64_t> _backupDisableIds;
  std::vector<int64_t> _tmpDisableIds;
  std::string _defaultValue = "<color=#808080>00000000</color>";
  std::vector<engine::Ref<AdmiralItem>> _cards;

 public:
  using RefFields = engine::RefFields<&DismissScene::Selector, &DismissScene::ModeSelector, &DismissScene::FilterSelector,
                                      &DismissScene::FilterDialog, &DismissScene::ViewPort, &DismissScene::ScrollView,
                                      &DismissScene::CardTemplate, &DismissScene::_cards>;
};

}  // namespace kavro::scenes::trainingroom::dismiss
