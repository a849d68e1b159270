// The admiral lounge: one of three hosts, chosen at random on each entry, talks to the player
// with lines picked by the Japan server time; the special favourite admiral is set and released
// here, and the daily tarot starts here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "binding/repeat_item.h"
#include "binding/selector.h"
#include "engine/media/audio_clip.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/dialog_box.h"
#include "ui/widgets/message_window.h"

namespace kavro::scenes::home::admiral_lounge {

class AdmiralLoungeScene : public ScreenSkeleton {
 public:
  using Window = ::kavro::controls::messagewindow::MessageWindow;
  using WindowMessage = Window::WindowMessage;
  static constexpr const char* kSceneName = "AdmiralLounge";
  // The lines of one host: 23 slots.
  static constexpr int kSlots = 23;

  AdmiralLoungeScene();

  engine::Ref<Window> MessageWindow;
  std::vector<engine::media::AudioClipPtr> KavroVoiceClip;
  std::vector<engine::media::AudioClipPtr> CainVoiceClip;
  std::vector<engine::media::AudioClipPtr> EmzaraVoiceClip;
  engine::Ref<::kavro::controls::dialogbox::DialogBox> FavoriteDialog;
  engine::Ref<core::selector::Selector> FavoriteSelector;
  // The picture gallery dialog: the layout alone drives it.
  engine::Ref<engine::Node> CgDialog;
  engine::Ref<engine::Node> CgModeTitle;
  engine::Ref<engine::Node> CharacterSelectList;
  engine::Ref<engine::Node> CgSelectList;
  engine::Ref<engine::Node> CgBackButton;
  engine::Ref<engine::Node> SelectCharacterName;
  engine::Ref<engine::media::Animator> CgModeDialogAnimator;

  // --- bound to the layout
  void FavoriteDialogOpen();
  void FavoriteDialogClose();
  void FavoriteAdmiralSettingConfirm();
  void FavoriteAdmiralReleaseConfirm();
  void ChangeScene(std::string address);
  void ChangeTarotScene();

  // --- lines
  std::vector<WindowMessage> AddVoice();
  std::vector<WindowMessage> CreateKavroVoice(const base::DateTime& serverTime);
  std::vector<WindowMessage> CreateCainVoice(const base::DateTime& serverTime);
  std::vector<WindowMessage> CreateEmzaraVoice(const base::DateTime& serverTime);
  // The clip slots of the lines for time t (Japan time) and the profile's birthday, in order.
  static std::vector<int> LineSlots(const base::DateTime& t, std::optional<base::DateTime> birthdayUtc);

  engine::Task<void> FavoriteAdmiralSetting();
  engine::Task<void> FavoriteAdmiralRelease();

  const std::string& Admiral() const { return _admiral; }
  // The slots of the lines the last AddVoice built.
  const std::vector<int>& Slots() const { return _slots; }
  // The host's name as the window shows it.
  static std::string JapanName(const std::string& admiral);

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  std::vector<WindowMessage> Lines(const std::string& admiral, const base::DateTime& t);
  engine::Task<void> Move();
  engine::Task<void> SendFavorite(int32_t id, const char* done);
  engine::Task<void> ChangeSceneAsync(std::string address);
  engine::Task<void> ChangeTarotSceneAsync();

  const std::array<std::string, 3> _admirals = {"Kavro", "Cain", "Emzara"};
  std::string _admiral;
  std::vector<int> _slots;

 public:
  using RefFields = engine::RefFields<&AdmiralLoungeScene::MessageWindow, &AdmiralLoungeScene::FavoriteDialog,
                                      &AdmiralLoungeScene::FavoriteSelector, &AdmiralLoungeScene::CgDialog,
                                      &AdmiralLoungeScene::CgModeTitle, &AdmiralLoungeScene::CharacterSelectList,
                                      &AdmiralLoungeScene::CgSelectList, &AdmiralLoungeScene::CgBackButton,
                                      &AdmiralLoungeScene::SelectCharacterName,
                                      &AdmiralLoungeScene::CgModeDialogAnimator>;
};

// An item of the picture gallery's character list.
class CharacterSelectItem : public engine::CloneableComponent<CharacterSelectItem, core::repeater::RepeatItem> {};


}  // namespace kavro::scenes::home::admiral_lounge
