// The unit boxes: the player's admirals ("AdmiralBox") and battlearks ("BattlearkBox") as a
// sorted, filtered list of cards, opened to browse, to pick one or to pick several for another
// screen, with a lock mode whose edits go to the server when the box is left, a material
// preview and, for admirals, the favourite setting.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/action_gate.h"
#include "api/data_manager.h"
#include "binding/selector.h"
#include "binding/sortable_repeater.h"
#include "engine/core/rect_transform.h"
#include "engine/task/task.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "screens/formation/box_request.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::formation::box {

class UnitBoxScene;

// A card of a box: its id is the record's; taps follow the box's mode, a long tap opens the
// record's detail screen.
class BoxItem : public engine::CloneableComponent<BoxItem, core::selector::SelectItem> {
 public:
  UnitBoxScene* Box() const { return _box.Get(); }
  void Awake() override;
  void OnDestroy() override;
  void OnPointerClick() override;
  void OnLongTap() override;
  // The selection hook: the preview follows the card's selection.
  void DisplayContent();

 protected:
  // The card was just selected (or deselected): the box's own lists follow.
  virtual void Toggled(int64_t id, bool selected) {
    (void)id;
    (void)selected;
  }
  engine::Task<void> Click();
  engine::Task<void> LongTap();

  engine::Ref<UnitBoxScene> _box;
  core::ActionGate _gate;

 public:
  using RefFields = engine::RefFields<&BoxItem::_box>;
};

class AdmiralItem : public engine::CloneableComponent<AdmiralItem, BoxItem> {
 public:
  AdmiralPtr GetAdmiral();

 protected:
  void Toggled(int64_t id, bool selected) override;
};

class BattlearkItem : public engine::CloneableComponent<BattlearkItem, BoxItem> {
 public:
  BattlearkPtr GetBattleark();
};

// What both boxes share.
class UnitBoxScene : public ScreenSkeleton {
 public:
  enum class TapMode { Select = 0, Lock = 1 };
  using DialogBox = controls::dialogbox::DialogBox;

  int32_t OrderBy = 0;
  int32_t OrderDirection = 0;
  int32_t FilterBy = 0;
  int64_t BaseId = 0;
  std::vector<int64_t> AheadIds;
  std::vector<int64_t> BehindIds;
  bool ExpFirst = false;

  // --- layout
  engine::Ref<core::selector::Selector> Selector;
  engine::Ref<engine::Node> SelectObject;
  engine::Ref<core::selector::Selector> ModeSelector;
  engine::Ref<core::selector::Selector> FilterSelector;
  engine::Ref<DialogBox> FilterDialog;
  engine::Ref<engine::RectTransform> ViewPort;
  engine::Ref<core::repeater::SortableScrollRepeater> SortableRepeater;

  bool IsTapSelect = false;
  // The card tapped in single pick.
  int64_t TapId = 0;
  // Every listed id except the selected ones.
  std::vector<int64_t> DisableIds;
  // The material preview is on ("IsPowerUp" / "IsBuildUp").
  bool IsPreview = false;
  int32_t GetExperiment = 0;

  TapMode Mode() const;
  void BackScene();
  void ModeChange();
  // The filter dialog's apply: `bindItem` is the bound path of FilterBy.
  void Filter(std::string bindItem);
  void LoadviewPortPosition(float posY);
  virtual void DisplayContentUpdate() = 0;

  engine::Task<void> UnloadAsync() override;
  void Start() override;

  // --- what the cards need of their box
  virtual const char* DetailScene() const = 0;
  virtual const char* IdKey() const = 0;
  virtual bool IsMaterial(int64_t id) const = 0;
  // Flips the lock of the listed copy and keeps the changed list; false without the record.
  virtual bool FlipLock(int64_t id) = 0;
  // The listed records' ids in their order.
  virtual std::vector<int64_t> ListedIds() const = 0;
  bool LockDisable() const { return _isLockDisable; }
  const std::vector<int64_t>& BaseDisableIds() const { return _backupDisableIds; }
  const std::vector<int64_t>& FallbackDisableIds() const { return _tmpDisableIds; }
  const std::shared_ptr<core::SceneData>& Request() const { return _request; }

 protected:
  explicit UnitBoxScene(ScreenValues values) : ScreenSkeleton(std::move(values)) {}

  // The changed records with their lock now.
  virtual std::vector<std::pair<int64_t, bool>> ChangedLocks() const = 0;
  virtual void DropChanges() = 0;
  // The batch of both lock calls: the ids now locked, then those now unlocked.
  virtual api::DataManager::BatchFunction LockBatch(std::shared_ptr<api::types::ChangeAttribute> locked,
                                                    std::shared_ptr<api::types::ChangeAttribute> unlocked) = 0;
  // The answer of a box that picks; null goes back with none.
  virtual engine::Task<void> EndAsync();
  // After a mode switch has emptied the selection.
  virtual void RebuildForEmptySelection();

  // The steps both loads share: the card selection cleared, the list set to take the records anew.
  void StartLoad();
  // The request kept, then StartLoad; false (logged) when the layout lacks a part.
  bool BeginLoad(const core::SceneState& state);
  // The last steps both loads share: the request's disabled ids kept, the preview's lists, the
  // scene bound, the box's tutorial and the first preview.
  engine::Task<void> FinishLoad(int32_t step, const char* story, int32_t next);
  // The disabled lists of the material preview for the current selection.
  virtual void BuildPreviewLists();
  // The header: `fixedMenu`, else the deck cost when the box returns to the formation, else
  // `ownMenu`; the request's title or `title`.
  engine::Task<void> ShowHeaderAsync(const core::SceneData& data, std::optional<int> fixedMenu, int ownMenu,
                                     const char* title, const char* subTitle);
  // Selector.Count, the disabled records and the behind ids.
  void ApplyDisabled(const Disabled& disabled, int32_t count);
  // "FilterIds" of the box's own state.
  void RestoreFilters(const core::SceneData& data);
  // IsTapSelect and the confirm object by the capacity.
  void ShowPickMode(int32_t count);
  // Selector.DisableIds = ids, and the cards re-apply them.
  void SetDisabled(const std::vector<int64_t>& ids);
  engine::Task<void> Tutorial(int32_t step, const char* story, int32_t next);

  std::shared_ptr<core::SceneData> _request;
  bool _isEnableBehindIds = false;
  bool _isLockDisable = false;
  std::vector<int64_t> _backupDisableIds;
  std::vector<int64_t> _tmpDisableIds;

 private:
  engine::Task<void> BackAsync();

 public:
  using RefFields = engine::RefFields<&UnitBoxScene::Selector, &UnitBoxScene::SelectObject, &UnitBoxScene::ModeSelector,
                                      &UnitBoxScene::FilterSelector, &UnitBoxScene::FilterDialog, &UnitBoxScene::ViewPort,
                                      &UnitBoxScene::SortableRepeater>;
};

// The members a box gives of its own records: `Self::kListed` names its listed copies, in their
// order, and `Self::kChanged` those whose lock was flipped.
template <class Self, class Record>
class UnitBoxOf : public UnitBoxScene {
 public:
  using RecordPtr = std::shared_ptr<Record>;

  bool IsMaterial(int64_t id) const override {
    auto r = Listed(id);
    return r && r->Master()->IsExpItem();
  }
  std::vector<int64_t> ListedIds() const override {
    std::vector<int64_t> ids;
    ids.reserve(Records().size());
    for (const auto& r : Records()) ids.push_back(r->Id());
    return ids;
  }
  RecordPtr Listed(int64_t id) const {
    for (const auto& r : Records())
      if (r->Id() == id) return r;
    return nullptr;
  }
  // A record flipped back is no change.
  bool FlipLock(int64_t id) override {
    auto r = Listed(id);
    if (!r) return false;
    r->SetLock(r->Locked() ? api::types::user::LockStatus::Unlocked : api::types::user::LockStatus::Locked);
    auto& changed = Changes();
    if (auto it = std::find(changed.begin(), changed.end(), r); it != changed.end()) {
      changed.erase(it);
    } else {
      changed.push_back(r);
    }
    return true;
  }

 protected:
  using UnitBoxScene::UnitBoxScene;
  std::vector<std::pair<int64_t, bool>> ChangedLocks() const override {
    std::vector<std::pair<int64_t, bool>> out;
    for (const auto& r : Changes()) out.emplace_back(r->Id(), r->Locked());
    return out;
  }
  void DropChanges() override { Changes().clear(); }

 private:
  const std::vector<RecordPtr>& Records() const { return static_cast<const Self*>(this)->*Self::kListed; }
  std::vector<RecordPtr>& Changes() { return static_cast<Self*>(this)->*Self::kChanged; }
  const std::vector<RecordPtr>& Changes() const { return static_cast<const Self*>(this)->*Self::kChanged; }
};

class AdmiralBoxScene : public UnitBoxOf<AdmiralBoxScene, api::types::user::Admiral> {
 public:
  static constexpr const char* kSceneName = "AdmiralBox";

  AdmiralBoxScene();

  AdmiralPtr BaseAdmiral;
  std::vector<AdmiralPtr> Admirals;
  engine::Ref<DialogBox> FavoriteConfirmation;
  std::string FavoritePlace;
  std::vector<int64_t> SameAdmiralIds;
  std::vector<int64_t> DisableDifferentSameGroupIds;
  int32_t GetLuk = 0;
  std::vector<AdmiralPtr> ChangeAdmirals;
  static constexpr auto kListed = &AdmiralBoxScene::Admirals;
  static constexpr auto kChanged = &AdmiralBoxScene::ChangeAdmirals;

  bool IsFavoriteSelect() const { return _isFavoriteSelect; }
  engine::Task<void> InitializeAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  void DisplayContentUpdate() override;
  void FavoriteAdmiralSetting();

  const char* DetailScene() const override { return "AdmiralDetail"; }
  const char* IdKey() const override { return "AdmiralId"; }
  // DisableIds, SameAdmiralIds and DisableDifferentSameGroupIds for the current selection.
  void BuildPreviewLists() override;

  static void RegisterReflection();

 protected:
  api::DataManager::BatchFunction LockBatch(std::shared_ptr<api::types::ChangeAttribute> locked,
                                            std::shared_ptr<api::types::ChangeAttribute> unlocked) override;
  engine::Task<void> EndAsync() override;
  void RebuildForEmptySelection() override;

 private:
  engine::Task<void> FavoriteSettingAsync();
  engine::Task<void> FavoriteAsync();
  bool _isFavoriteSelect = false;

 public:
  using RefFields = engine::RefFields<&AdmiralBoxScene::FavoriteConfirmation>;
};

class BattlearkBoxScene : public UnitBoxOf<BattlearkBoxScene, api::types::user::Battleark> {
 public:
  static constexpr const char* kSceneName = "BattlearkBox";

  BattlearkBoxScene();

  std::vector<BattlearkPtr> Battleark;
  std::vector<BattlearkPtr> ChangeBattlearks;
  static constexpr auto kListed = &BattlearkBoxScene::Battleark;
  static constexpr auto kChanged = &BattlearkBoxScene::ChangeBattlearks;

  engine::Task<void> InitializeAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  void DisplayContentUpdate() override;

  const char* DetailScene() const override { return "BattlearkDetail"; }
  const char* IdKey() const override { return "BattlearkId"; }

  static void RegisterReflection();

 protected:
  api::DataManager::BatchFunction LockBatch(std::shared_ptr<api::types::ChangeAttribute> locked,
                                            std::shared_ptr<api::types::ChangeAttribute> unlocked) override;
};

}  // namespace kavro::scenes::formation::box
