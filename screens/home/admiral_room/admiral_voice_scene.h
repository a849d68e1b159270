// The voice gallery: the collected admirals with unlocked lines in four tabs, and the chosen
// admiral's lines, played one at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "binding/repeat_item.h"
#include "binding/selector.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/user.msg_fwd.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/scroll_view.h"

namespace kavro::scenes::admiral_room::admiral_voice {

using AdmiralVoicePtr = std::shared_ptr<api::types::master::AdmiralVoice>;

class AdmiralVoiceScene : public ScreenSkeleton {
 public:
  using ScrollRectEx = ::kavro::controls::scrollview::ScrollRectEx;
  static constexpr const char* kSceneName = "AdmiralVoice";
  // Where the voice list's items are made, below the screen's node.
  static constexpr const char* kVoiceContents = "UI/VoiceSelect/ScrollView/Viewport/Contents";

  AdmiralVoiceScene();

  engine::Ref<engine::media::Animator> AdmiralVoiceAnimator;
  std::shared_ptr<api::types::master::Admiral> SelectAdmiral;
  // The listed lines; empty when the player has no voice record of the admiral.
  std::vector<AdmiralVoicePtr> SelectedAdmiralVoice;
  engine::Ref<core::selector::Selector> ListSelector;
  engine::Ref<ScrollRectEx> AllScrollRect;
  engine::Ref<ScrollRectEx> FactionAllScrollRect;
  engine::Ref<ScrollRectEx> FactionElectScrollRect;
  engine::Ref<ScrollRectEx> FactionEndScrollRect;

  engine::Task<void> ReleaseAsync() override;
  engine::Task<bool> PrepareChangeScene(core::ChangeSceneType type, std::string address) override;

  engine::Task<void> Select(std::shared_ptr<api::types::user::UnlockAdmiral> admiral);
  engine::Task<void> ChangeAdmiral(std::shared_ptr<api::types::master::Admiral> admiral);
  void VoiceErrorDialogOpen();
  void AllListChange();
  void FactionAllListChange();
  void FactionElectListChange();
  void FactionEndListChange();
  void Release();

  bool IsSelect() const { return _isSelect; }
  // The clips the gallery holds a counted reference of.
  const std::vector<engine::media::AudioClipPtr>& HeldClips() const { return _heldClips; }

  static void RegisterReflection();

 private:
  void ListChange(int32_t tab, const char* trigger, ScrollRectEx* scroll);
  void ReleaseClips();

  bool _isSelect = false;
  std::vector<engine::media::AudioClipPtr> _heldClips;

 public:
  using RefFields = engine::RefFields<&AdmiralVoiceScene::AdmiralVoiceAnimator, &AdmiralVoiceScene::ListSelector, &AdmiralVoiceScene::AllScrollRect,
                                      &AdmiralVoiceScene::FactionAllScrollRect, &AdmiralVoiceScene::FactionElectScrollRect,
                                      &AdmiralVoiceScene::FactionEndScrollRect>;
};

// One admiral of a tab; a tap lists its lines.
class AdmiralListItem : public engine::CloneableComponent<AdmiralListItem, core::repeater::RepeatItem> {
 public:
  void Start() override;
  void OnDestroy() override;
  engine::Task<void> Select();

 private:
  AdmiralVoiceScene* Scene();
  engine::Ref<AdmiralVoiceScene> _admiralVoiceScene;

 public:
  using RefFields = engine::RefFields<&AdmiralListItem::_admiralVoiceScene>;
};

// One line of the voice list.
class VoiceListItem : public engine::CloneableComponent<VoiceListItem, core::repeater::RepeatItem> {
 public:
  engine::Ref<engine::Node> PlayIcon;
  engine::Ref<engine::Node> StopIcon;
  engine::Ref<engine::Node> PlayingIcon;

  void Start() override;
  void OnDestroy() override;
  engine::Task<void> Play();
  void Stop();

  // The item whose line plays now, or null.
  static VoiceListItem* LastPlayItem() { return _lastPlayItem.Get(); }

 private:
  AdmiralVoiceScene* Scene();
  AdmiralVoicePtr Bound();

  engine::media::AudioClipPtr _audioClip;
  static inline engine::Ref<VoiceListItem> _lastPlayItem;
  engine::Ref<AdmiralVoiceScene> _admiralVoiceScene;

 public:
  using RefFields = engine::RefFields<&VoiceListItem::PlayIcon, &VoiceListItem::StopIcon, &VoiceListItem::PlayingIcon,
                                      &VoiceListItem::_admiralVoiceScene>;
};

void RegisterAdmiralVoiceScene();

}  // namespace kavro::scenes::admiral_room::admiral_voice
