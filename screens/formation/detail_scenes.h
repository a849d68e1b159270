// The unit detail screens: one admiral ("AdmiralDetail") or one battleark ("BattlearkDetail") in
// full, held, a support unit's or a preview built from its master row, with the lock (and for
// admirals the favourite) sent to the server at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "binding/repeat_item.h"
#include "binding/selector.h"
#include "data/user/unit.h"
#include "engine/task/task.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "kavro/types/user.msg_fwd.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::formation::detail {

class AdmiralDetailScene : public ScreenSkeleton {
 public:
  using DialogBox = controls::dialogbox::DialogBox;
  static constexpr const char* kSceneName = "AdmiralDetail";

  AdmiralDetailScene();

  // --- layout
  engine::Ref<DialogBox> LeaderBadgeDialog;
  engine::Ref<DialogBox> PersonalBadgeDialog;
  engine::Ref<DialogBox> NormalBadgeDialog;
  engine::Ref<core::selector::Selector> PersonalSelector;
  engine::Ref<core::selector::Selector> NormalSelector;
  engine::Ref<engine::ui::Text> profileText;

  bool IsHasLeader = false;
  bool IsHasSpecial = false;
  bool IsHasPersonal = false;
  bool IsHasEnhance = false;
  bool IsGachaResult = false;
  bool IsFavoriteDisable = false;
  bool IsUseMultifunctional = false;
  bool IsHasCharacterVoice = false;
  // False for a support unit's admiral, which is not the player's to lock or favour.
  bool IsNotSupport = true;

  int64_t PersonalSelectId() const;
  int64_t NormalSelectId() const;
  const std::shared_ptr<api::types::user::Admiral>& Shown() const { return _admiral; }

  engine::Task<void> InitializeAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  virtual void Lock();
  void FavoriteAdmiral();
  void LeaderOpen();
  void BackScene();

  static void RegisterReflection();

 private:
  void UpdateAdmiral(int64_t id, std::shared_ptr<api::types::user::Admiral> given = nullptr);
  void CreateAdmiral(int32_t masterId);
  void ShowTexts(const api::types::master::Admiral& row);
  // The shown record when the player holds it; otherwise the refusal is shown or logged.
  std::shared_ptr<api::types::user::Admiral> Actionable(const char* tutorialMessage);
  engine::Task<void> LockAsync();
  engine::Task<void> FavoriteAsync();
  engine::Task<void> LeaderOpenAsync();
  void Message(const std::string& text);

  std::shared_ptr<api::types::user::Admiral> _admiral;

 public:
  using RefFields = engine::RefFields<&AdmiralDetailScene::LeaderBadgeDialog, &AdmiralDetailScene::PersonalBadgeDialog,
                                      &AdmiralDetailScene::NormalBadgeDialog, &AdmiralDetailScene::PersonalSelector,
                                      &AdmiralDetailScene::NormalSelector, &AdmiralDetailScene::profileText>;
};

// A badge of the admiral detail's lists; its index is its element's position.
class BadgeRepeatItem : public engine::CloneableComponent<BadgeRepeatItem, core::repeater::RepeatItem> {
 public:
  void PersonalDialogOpen();
  void NormalDialogOpen();
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task<void> Open(bool personal);
  engine::Ref<AdmiralDetailScene> _scene;

 public:
  using RefFields = engine::RefFields<&BadgeRepeatItem::_scene>;
};

class BattlearkDetailScene : public ScreenSkeleton {
 public:
  static constexpr const char* kSceneName = "BattlearkDetail";

  BattlearkDetailScene();

  engine::Ref<engine::ui::Text> profileText;
  bool IsGachaResult = false;
  bool IsUseMultifunctional = false;
  bool IsNotSupport = true;
  const std::shared_ptr<api::types::user::Battleark>& Shown() const { return _battleark; }

  engine::Task<void> InitializeAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  virtual void Lock();
  void BackScene();
  void MoveScene(std::string address);

  static void RegisterReflection();

 private:
  void UpdateBattleark(int64_t id, std::shared_ptr<api::types::user::Battleark> given = nullptr);
  engine::Task<void> LockAsync();
  engine::Task<void> BackAsync();
  engine::Task<void> MoveAsync(std::string address);
  static void Message(const std::string& text);

  std::shared_ptr<api::types::user::Battleark> _battleark;

 public:
  using RefFields = engine::RefFields<&BattlearkDetailScene::profileText>;
};

}  // namespace kavro::scenes::formation::detail
