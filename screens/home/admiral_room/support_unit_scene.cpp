/*
 * Loads the support unit screen in one of two modes, publishes the unit and its badges to the
 * bindings, and handles the taps. The chosen pair travels in the scene state's data: UnloadAsync
 * writes both ids there and LoadAsync reads them back, so a box that answers with one id replaces
 * just that half. Handlers that change scene or send the choice first take a pass from one shared
 * gate. The badge items find the screen among their parents and open its dialogs after publishing
 * which badge was tapped.
 */
#include "screens/home/admiral_room/support_unit_scene.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/scene_state.h"
#include "framework/sound_manager.h"
#include "kavro/types/user.msg.h"
#include "screens/home/admiral_room/support_unit_rules.h"
#include "shell/screen_skeleton.h"
#include "shell/menu.h"

namespace kavro::scenes::admiral_room::support_unit {

namespace {

using core::binding::DataBinding;

constexpr const char* kTapSound = "SE/main_SE002.wav";

// 0 stands for no selector as well as for nothing selected; of several selected ids just the first
// counts.
int64_t FirstSelected(const engine::Ref<core::selector::Selector>& selector) {
  return selector && !selector->SelectedIds.empty() ? selector->SelectedIds.front() : 0;
}

// Gives 0 for a missing or empty list, and also when the first entry is null, even if later
// entries are held.
template <class List>
int64_t FirstHeld(const std::shared_ptr<List>& list) {
  return list && !list->Items().empty() && list->Items().front() ? list->Items().front()->Id() : 0;
}

}  // namespace

void SupportUnitScene::RegisterReflection() {
  // The static's initialiser runs on the first call only, so calling this again registers nothing
  // twice.
  static const bool once = [] {
    engine::reflect::Register<SupportUnitScene>("Kavro.Scenes.AdmiralRoom.SupportUnit.SupportUnitScene")
        .Base<core::SceneBehaviour>()
        .Field("PersonalBadgeIds", &SupportUnitScene::PersonalBadgeIds)
        .Field("LeaderBadge", &SupportUnitScene::LeaderBadge)
        .Field("PersonalBadges", &SupportUnitScene::PersonalBadges)
        .Field("NormalBadges", &SupportUnitScene::NormalBadges)
        .Field("IsHasLeader", &SupportUnitScene::IsHasLeader)
        .Field("IsHasSpecial", &SupportUnitScene::IsHasSpecial)
        .Field("Unit", &SupportUnitScene::Unit)
        .Field("IsFriendSupport", &SupportUnitScene::IsFriendSupport)
        .Property("PersonalSelectId", &SupportUnitScene::PersonalSelectId)
        .Property("NormalSelectId", &SupportUnitScene::NormalSelectId);
    return true;
  }();
  (void)once;
}

int64_t SupportUnitScene::PersonalSelectId() const { return FirstSelected(PersonalSelector); }
int64_t SupportUnitScene::NormalSelectId() const { return FirstSelected(NormalSelector); }

engine::Task<void> SupportUnitScene::InitializeAsync() {
  // A NullReference from any step is logged and ends the initialisation there, with the remaining
  // steps skipped. Other exceptions reach the caller.
  try {
    co_await SceneBehaviour::InitializeAsync();
    co_await SyncWithProgress(*this, 10, 20, 30);
    core::Services().BindScene(this);
    co_await Process(40);
  } catch (const NullReference& e) {
    core::Debug::LogError(e.what());
  }
}

engine::Task<void> SupportUnitScene::LoadAsync(core::SceneState& state) {
  co_await SceneBehaviour::LoadAsync(state);
  auto clip = co_await SceneBehaviour::LoadBgmAudioClip("M03", true);
  core::SoundManager::PlayBGM(clip, 0, true, 0, -1, 1, 1);
  co_await Process(50);
  const core::SceneData empty;
  // A state without data is read as an empty one, so the defaults below apply.
  const core::SceneData& data = state.Data ? *state.Data : empty;
  auto user = api::DataManager::User();
  // An id in the scene data wins over the first held unit. With admirals 12 and 11 held in that
  // order and no id given, 12 is taken; after a box has answered 13, it is 13. Both ids are read
  // in the friend mode too, because UnloadAsync writes them in either mode.
  _admiralId = data.GetLong("AdmiralId", FirstHeld(user ? user->Admirals() : nullptr));
  _battlearkId = data.GetLong("BattlearkId", FirstHeld(user ? user->Battlearks() : nullptr));
  co_await Process(60);
  // Not awaited, so loading the sound does not hold up the screen.
  engine::Forget(core::SoundManager::PreloadSE(kTapSound));
  // The presence of the key decides the mode, whatever its value holds.
  IsFriendSupport = data.Exist("SupportUnit");
  ScreenSkeleton::SetHeader(IsFriendSupport ? "サポートユニット詳細" : "サポートユニット設定", "SUPPORT UNIT", 15);
  if (IsFriendSupport) {
    Unit = data.Get<std::shared_ptr<api::types::user::Unit>>("SupportUnit", nullptr);
  } else {
    Unit = std::make_shared<api::types::user::Unit>(_admiralId, _battlearkId, Deck);
  }
  // A friend's unit given as something else shows as an empty one.
  if (!Unit) Unit = std::make_shared<api::types::user::Unit>(-1, -1, nullptr);
  co_await game::Menu::SetEnableOnShell(true, false, false);
  // Published after the fallback above, so the bindings are given a unit in either mode.
  DataBinding::Set("Unit", Unit, false);
  auto master = Unit->Admiral ? Unit->Admiral->Master() : nullptr;
  // Tests the badge id, not the passive: this can be true while LeaderBadge is null because no
  // passive row has the id.
  IsHasLeader = master && master->LeaderBadge() != 0;
  IsHasSpecial = Unit->Admiral && Unit->Admiral->SpecialBadge() != api::types::SpecialBadge::Unknown;
  co_await Process(70);
  auto badges = BadgesOf(*Unit);
  LeaderBadge = badges.leader;
  co_await Process(80);
  // The lists are moved out, so badges.personalIds and badges.personal must not be read after
  // this.
  PersonalBadgeIds = std::move(badges.personalIds);
  PersonalBadges = std::move(badges.personal);
  co_await Process(90);
  NormalBadges = std::move(badges.normal);
  co_await Process(100);
}

engine::Task<void> SupportUnitScene::UnloadAsync() {
  // Done before the base class unloads. Coming back from a box or a detail screen, LoadAsync finds
  // the pair here; without a state or its data nothing is stored.
  if (auto state = core::GameManager::CurrentState(); state && state->Data) {
    state->Data->Set("AdmiralId", _admiralId);
    state->Data->Set("BattlearkId", _battlearkId);
  }
  co_await SceneBehaviour::UnloadAsync();
}

engine::Task<void> SupportUnitScene::OpenAdmiralDetail() {
  // The pass is a local and so lives until the coroutine ends, across the scene change. A tap that
  // gets no pass is dropped.
  auto pass = _gate.Take();
  if (!pass) co_return;
  auto data = std::make_shared<core::SceneData>();
  if (IsFriendSupport) {
    // The whole unit is handed over, since _admiralId still names the player's own admiral in this
    // mode.
    data->Set("SupportUnit", Unit);
  } else {
    data->Set("AdmiralId", _admiralId);
  }
  co_await core::GameManager::NextScene("AdmiralDetail", data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> SupportUnitScene::OpenBattlearkDetail() {
  auto pass = _gate.Take();
  if (!pass) co_return;
  auto data = std::make_shared<core::SceneData>();
  if (IsFriendSupport) {
    data->Set("SupportUnit", Unit);
  } else {
    // Own mode needs just the id; a friend's battleark goes along inside its unit, as above.
    data->Set("BattlearkId", _battlearkId);
  }
  co_await core::GameManager::NextScene("BattlearkDetail", data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> SupportUnitScene::OpenSelectAdmiral() {
  auto pass = _gate.Take();
  if (!pass) co_return;
  // The admirals are tested against the battleark now in Unit, so the list depends on the current
  // other half.
  auto data = BoxRequest(_admiralId, "DisableBaseSelectId", Unit ? UnsteerableAdmirals(*Unit) : std::vector<int64_t>{});
  co_await core::GameManager::NextScene("AdmiralBox", data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> SupportUnitScene::OpenSelectBattleark() {
  auto pass = _gate.Take();
  if (!pass) co_return;
  // The reverse of the admiral's case: the battlearks are tested against the unit's current
  // admiral.
  auto data = BoxRequest(_battlearkId, "DisableBaseSelectId", Unit ? UnsteerableBattlearks(*Unit) : std::vector<int64_t>{});
  co_await core::GameManager::NextScene("BattlearkBox", data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> SupportUnitScene::LeaderOpen() {
  // The dialog opens once the awaited sound call returns; without a dialog the tap just sounds.
  co_await core::SoundManager::PlaySystemSE(kTapSound, -1, 1);
  if (LeaderBadgeDialog) LeaderBadgeDialog->Open();
}

engine::Task<void> SupportUnitScene::ConfirmSupportUnit() {
  auto pass = _gate.TakeForRequest();
  if (!pass) co_return;
  auto result = co_await SendSupportUnit(_admiralId, _battlearkId);
  // After a failed batch neither the analytics nor the message box is reached, and the player can
  // confirm again.
  if (!result) co_return;
  core::Analytics::UpdateUserProperties();
  // The box is kept by a weak pointer only, so this screen does not prolong its life.
  _dialogBox = core::OpenMessageBox("サポートユニットを確定しました", {}, {.parent = Dialogs});
}

// ---- one badge --------------------------------------------------------------------------------

SupportUnitScene* BadgeRepeatItem::Scene() {
  // Searched for on first need and then kept. An empty result is not remembered, so a later call
  // searches again.
  if (!_supportUnitScene) _supportUnitScene = GetComponentInParent<SupportUnitScene>(true);
  return _supportUnitScene.Get();
}

void BadgeRepeatItem::Start() {
  Scene();
  engine::Forget(core::SoundManager::PreloadSE(kTapSound));
}

void BadgeRepeatItem::OnDestroy() {
  RepeatItem::OnDestroy();
  _supportUnitScene.Reset();
}

engine::Task<void> BadgeRepeatItem::PersonalDialogOpen() {
  co_await core::SoundManager::PlaySystemSE(kTapSound, -1, 1);
  // Publishes the badge's position in the list, not a passive id, and does so before the dialog
  // opens so that its contents can follow the tapped badge.
  DataBinding::Set("PersonalSelectId", static_cast<int32_t>(Index), false);
  if (auto* scene = Scene(); scene && scene->PersonalBadgeDialog) scene->PersonalBadgeDialog->Open();
}

engine::Task<void> BadgeRepeatItem::NormalDialogOpen() {
  co_await core::SoundManager::PlaySystemSE(kTapSound, -1, 1);
  // As for the personal badges: the index first, then the dialog.
  DataBinding::Set("NormalSelectId", static_cast<int32_t>(Index), false);
  if (auto* scene = Scene(); scene && scene->NormalBadgeDialog) scene->NormalBadgeDialog->Open();
}

}  // namespace kavro::scenes::admiral_room::support_unit
