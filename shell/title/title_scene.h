// The title screen "Title": splash, the player's id and the version, the start button, the
// first-registration flow (terms and privacy agreement, then the prologue choice), account
// transfer, two cache clears, the support and analytics pages, and the start-up routing.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/action_gate.h"
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/media/audio_clip.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "framework/game_shell.h"
#include "framework/scene_data.h"
#include "kavro/types/master.msg_fwd.h"
#include "framework/scene_behaviour.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::title {

class TitleScene : public core::SceneBehaviour {
 public:
  using DialogBox = controls::dialogbox::DialogBox;
  using TextButton = controls::button::TextButton;

  static constexpr const char* kSceneName = "Title";
  // Message texts and captions of the screen's own boxes.
  static constexpr const char* kRestoreSucceeded = "引き継ぎに成功しました。\nアプリを終了します。";
  static constexpr const char* kRestoreFailed = "引き継ぎに失敗しました。";
  static constexpr const char* kCacheCleared = "キャッシュをクリアしました";
  static constexpr const char* kCacheClearedAll = "全てのキャッシュをクリアしました。\nもう一度アプリを起動してください。";
  static constexpr const char* kClose = "閉じる";
  static constexpr const char* kQuitApp = "アプリを終了する";
  static constexpr const char* kPrologueStage = "stageA0-0-0";
  static constexpr const char* kPrologueStage2 = "stageA0-0-1";

  // Set by the layout.
  engine::Ref<DialogBox> TermsDialog;
  engine::Ref<DialogBox> CacheClearDialog;
  engine::Ref<DialogBox> InheritDialog;
  engine::Ref<DialogBox> PrologueSkipConfirmDialog;
  engine::Ref<DialogBox> PrologueSkipConfirm;
  engine::Ref<engine::ui::InputField> BackupId;
  engine::Ref<engine::ui::InputField> BackupPassword;
  engine::Ref<TextButton> InheritButton;
  engine::Ref<engine::Node> Background;
  engine::Ref<engine::Node> UI;
  engine::Ref<engine::Node> Splash;
  engine::media::AudioClipPtr Bgm;
  std::vector<engine::media::AudioClipPtr> titlecallAudioClips;
  engine::Ref<engine::ui::Scrollbar> TermsOfServiceScrollBar;
  engine::Ref<engine::ui::Scrollbar> PrivacyScrollBar;
  engine::Ref<TextButton> TermsOfServiceAgreeButton;
  engine::Ref<TextButton> PrivacyAgreeButton;
  engine::Ref<engine::Node> TermsButtonFrame;
  engine::Ref<engine::Node> TermsConfirmButtonFrame;
  engine::Ref<engine::Node> PrivacyGrayButton;
  engine::Ref<engine::Node> PrivacyButtons;
  engine::Ref<engine::Node> PrivacyButtonFrame;
  engine::Ref<engine::Node> PrivacyConfirmButtonFrame;
  engine::Ref<TextButton> TermsAgreeButton;

  // Registers the layout under "Title" (replacing an earlier one).
  static void Register();

  // Starts the content system and waits for it; the result is not used.
  void Start() override;
  // Hides the title behind the splash, hides the header, stops every sound and publishes the
  // user id under "UserId".
  engine::Task<void> InitializeAsync() override;

  void PlayBGM();
  void PlayTitleCall();

  // The handlers a tap runs complete when their work is done; the layout forgets them.
  engine::Task<void> StartGame();
  // The start-up routing of a registered device.
  engine::Task<void> LogIn();
  void TermsOfServiceRead();
  void PrivacyRead();
  void TermsAgree();
  void PrivacyAgree();
  engine::Task<void> OpenTutorialDialog();
  engine::Task<void> CreateUser();
  engine::Task<void> PrologueStart();
  engine::Task<void> PrologueSkip();
  void InheritanceInputConfirmation();
  engine::Task<void> Inheritance();
  engine::Task<void> ClearCache();
  engine::Task<void> ClearCacheAll();
  void CloseDialog();
  void OpenAnalytics();
  void OpenSupportPage();

  // The user id text; notifies "UserId" first.
  std::string GetUserId();

  // One of its own handlers holds a pass of its gate (the game's input lock aside).
  bool Busy() const { return _gate.Held(); }
  // The message box open now, or null.
  const core::ShellDialogPtr& MessageBox() const { return _messageBox; }

 private:
  // Whether a handler may start: neither the global nor the screen's lock is set.
  bool Unlocked() const;
  engine::Task<void> Route();
  // Opens a message box whose one button (also its close button) runs CloseDialog.
  core::ShellDialogPtr OpenCloseBox(const char* message, const char* caption);
  // The clears' common steps, up to the answer of their box; false when the screen was busy.
  // `all` also has the next start clear everything.
  engine::Task<bool> ClearCacheAndConfirm(bool all);
  // The first master stage of that address, or null (logged as an error).
  static std::shared_ptr<api::types::master::Stage> FindStage(std::string_view address);
  // The story parameters of a prologue stage; without the stage, its script by name only.
  static std::shared_ptr<core::SceneData> PrologueSceneData(const std::shared_ptr<api::types::master::Stage>& stage,
                                                            std::string_view script, bool loadSave);

  core::ShellDialogPtr _messageBox;
  core::ActionGate _gate;
  bool _inheriting = false;
};

}  // namespace kavro::scenes::title
